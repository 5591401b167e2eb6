// The files a project names, as the real main window opens them: a project
// moved with its files finds them at their new place, files found nowhere
// are named in one message, a file that is no project is refused, files
// named on the command line are opened or named with the reason, and the
// title says "Modified" whenever what is open is not what the project file
// records.
#include "MainFormFixture.h"

#include "matrix/core/TChildParams.h"

#include "TempDir.h"

#include <QAction>
#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include "PathText.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

using ProjectFiles = MainFormFixture;

void trigger(TMainForm& f, const char* name) {
    QAction* a = f.action(QString::fromLatin1(name));
    ASSERT_NE(a, nullptr) << name;
    f.UpdateMenus();
    ASSERT_TRUE(a->isEnabled()) << name;
    a->trigger();
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

app::TChildParams& slot(int k) {
    return tavrel::app::Session::current().slotTable().record(k);
}

// The messages whose text holds every one of `parts`.
int messagesWith(const testsupport::FakeUi& ui, std::initializer_list<QString> parts) {
    int n = 0;
    for (const auto& m : ui.messages) {
        bool all = true;
        for (const QString& p : parts)
            all = all && m.text.contains(p);
        n += all ? 1 : 0;
    }
    return n;
}

std::string allMessages(const testsupport::FakeUi& ui) {
    std::string text;
    for (const auto& m : ui.messages)
        text += m.text.toStdString() + "\n";
    return text;
}

// Opens `main` and `second` from the File menu and saves them as `project`.
void saveProject(TMainForm& f, testsupport::FakeUi& ui, const fs::path& main, const fs::path& second,
                 const fs::path& project) {
    ui.fileAnswers.push_back(qs(main));
    trigger(f, "OpenMain");
    ui.fileAnswers.push_back(qs(second));
    trigger(f, "OpenSecond");
    ASSERT_NE(slot(app::SecondSlot).window, nullptr);
    ui.fileAnswers.push_back(qs(project));
    trigger(f, "SaveAsProject");
    ASSERT_TRUE(fs::exists(project));
}

} // namespace

// The project saved with its matrices in mv1, the program ended and the
// folder renamed to mv2: File > Open > Project finds the files at the same
// places relative to the project (one beside it, one in a subfolder), says
// nothing is missing, and marks the project modified, as its file still
// names the old places; saving it names the new ones.
TEST_F(ProjectFiles, AMovedProjectFindsItsFilesAtTheSamePlacesRelativeToIt) {
    TMainForm& f = start();
    const fs::path mv1 = userFiles() / "mv1";
    fs::create_directories(mv1 / "data");
    saveProject(f, fakeUi, writeMatrix(mv1 / "m.qel", 4, 3), writeMatrix(mv1 / "data" / "e.qel", 4, 2),
                mv1 / "mvproj.7prj");
    trigger(f, "Exit");
    ASSERT_FALSE(f.isVisible());
    const fs::path mv2 = userFiles() / "mv2";
    fs::rename(mv1, mv2);

    TMainForm& g = start();
    fakeUi.messages.clear();
    fakeUi.fileAnswers.push_back(qs(mv2 / "mvproj.7prj"));
    trigger(g, "OpenProject");
    EXPECT_EQ(g.settings().project, (mv2 / "mvproj.7prj").string());
    ASSERT_NE(slot(app::MainSlot).window, nullptr);
    EXPECT_EQ(slot(app::MainSlot).path, (mv2 / "m.qel").string());
    ASSERT_NE(slot(app::SecondSlot).window, nullptr);
    EXPECT_EQ(slot(app::SecondSlot).path, (mv2 / "data" / "e.qel").string());
    EXPECT_EQ(messagesWith(fakeUi, {QStringLiteral("not found")}), 0) << allMessages(fakeUi);
    EXPECT_TRUE(g.projectModified());
    EXPECT_TRUE(g.windowTitle().endsWith(QStringLiteral("Project: mvproj - Modified")))
        << g.windowTitle().toStdString();

    trigger(g, "SaveProject");
    const std::string bytes = testsupport::readFileBytes(mv2 / "mvproj.7prj");
    EXPECT_NE(bytes.find("[Main Window]\r\nFile=" + (mv2 / "m.qel").string() + "\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("[Second Window]\r\nFile=" + (mv2 / "data" / "e.qel").string() + "\r\n"),
              std::string::npos);
    EXPECT_FALSE(g.projectModified());
}

// The project's main matrix renamed and its second matrix deleted: opening
// the project names both in one message, leaves their slots empty and marks
// the project modified.
TEST_F(ProjectFiles, FilesFoundNowhereAreNamedInOneMessageAndTheProjectIsModified) {
    TMainForm& f = start();
    const fs::path main = writeMatrix(userFiles() / "m.qel", 4, 3);
    const fs::path second = writeMatrix(userFiles() / "e.qel", 4, 2);
    const fs::path project = userFiles() / "p.7prj";
    saveProject(f, fakeUi, main, second, project);
    const std::string saved = testsupport::readFileBytes(project);
    fs::rename(main, userFiles() / "renamed.qel");
    fs::remove(second);

    fakeUi.messages.clear();
    fakeUi.fileAnswers.push_back(qs(project));
    trigger(f, "OpenProject");
    EXPECT_EQ(f.settings().project, project.string());
    EXPECT_EQ(slot(app::MainSlot).window, nullptr);
    EXPECT_EQ(slot(app::SecondSlot).window, nullptr);
    EXPECT_EQ(messagesWith(fakeUi, {QStringLiteral("not found"), qs(main), qs(second)}), 1)
        << allMessages(fakeUi);
    EXPECT_EQ(messagesWith(fakeUi, {QStringLiteral("not found")}), 1) << allMessages(fakeUi);
    EXPECT_TRUE(f.projectModified());
    EXPECT_TRUE(f.windowTitle().endsWith(QStringLiteral(" - Modified"))) << f.windowTitle().toStdString();
    EXPECT_EQ(testsupport::readFileBytes(project), saved);
}

// A plain text file given the project extension is refused with a message;
// the project and the files open before stay as they were.
TEST_F(ProjectFiles, AFileThatIsNoProjectIsRefused) {
    TMainForm& f = start();
    const fs::path project = userFiles() / "good.7prj";
    saveProject(f, fakeUi, writeMatrix(userFiles() / "m.qel", 4, 3), writeMatrix(userFiles() / "e.qel", 4, 2),
                project);
    const fs::path bad = userFiles() / "bad.7prj";
    testsupport::writeFileBytes(bad, "Some notes about the field work.\nNothing else.\n");

    fakeUi.messages.clear();
    fakeUi.fileAnswers.push_back(qs(bad));
    trigger(f, "OpenProject");
    EXPECT_EQ(messagesWith(fakeUi, {qs(bad), QStringLiteral("is not a project file")}), 1)
        << allMessages(fakeUi);
    EXPECT_EQ(f.settings().project, project.string());
    EXPECT_NE(slot(app::MainSlot).window, nullptr);
    EXPECT_NE(slot(app::SecondSlot).window, nullptr);
    EXPECT_FALSE(f.windowTitle().contains(QStringLiteral("bad"))) << f.windowTitle().toStdString();
    EXPECT_EQ(testsupport::readFileBytes(bad), "Some notes about the field work.\nNothing else.\n");
}

// Files named on the command line: each one that is not opened is named in
// a message that says why; what can be opened is.
TEST_F(ProjectFiles, EveryFileNamedOnTheCommandLineIsOpenedOrNamedWithTheReason) {
    TMainForm& f = start();
    const fs::path a = userFiles() / "a.7prj";
    saveProject(f, fakeUi, writeMatrix(userFiles() / "m.qel", 4, 3), writeMatrix(userFiles() / "e.qel", 4, 2),
                a);
    fakeUi.fileAnswers.push_back(qs(writeMatrix(userFiles() / "t.qel", 4, 2)));
    trigger(f, "OpenTraits");
    const fs::path b = userFiles() / "b.7prj";
    fakeUi.fileAnswers.push_back(qs(b));
    trigger(f, "SaveAsProject");
    ASSERT_TRUE(fs::exists(b));
    trigger(f, "Exit");
    ASSERT_FALSE(f.isVisible());
    const fs::path community = writeMatrix(userFiles() / "Community.qel", 5, 3);
    const fs::path notes = userFiles() / "notes.txt";
    testsupport::writeFileBytes(notes, "notes\n");

    const struct {
        std::vector<fs::path> named;
        fs::path notOpened;  // named in the message
        const char* why;     // and the reason given
        const char* project; // the project open afterwards, "" for the last one
    } cases[] = {
        {{a, b}, b, "Only one project is opened at a time", "a.7prj"},
        {{community, a}, community, "brings its own files", "a.7prj"},
        {{userFiles() / "nosuch.qel"}, userFiles() / "nosuch.qel", "The file was not found.", ""},
        {{userFiles() / "nosuch.7prj"}, userFiles() / "nosuch.7prj", "The file was not found.", ""},
        {{notes}, notes, "Only projects (.7prj, .prj) and matrix files (.qel)", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notOpened.string());
        QStringList named;
        for (const fs::path& p : c.named)
            named << qs(p);
        fakeUi.messages.clear();
        TMainForm::CommandLineFiles() = named;
        TMainForm& g = start();
        TMainForm::CommandLineFiles().reset();
        EXPECT_EQ(messagesWith(fakeUi, {qs(c.notOpened), QString::fromLatin1(c.why)}), 1)
            << allMessages(fakeUi);
        const fs::path expected = *c.project ? userFiles() / c.project : b;
        EXPECT_EQ(g.settings().project, expected.string());
    }
    // A matrix named alone goes into the last session's project, which is
    // then modified; nothing is said.
    fakeUi.messages.clear();
    TMainForm::CommandLineFiles() = QStringList{qs(community)};
    start();
    TMainForm::CommandLineFiles().reset();
    EXPECT_TRUE(fakeUi.messages.isEmpty()) << allMessages(fakeUi);
    EXPECT_EQ(slot(app::MainSlot).path, community.string());
}

// File > Exit with the project changed and No at its save question; the
// next start without a file brings back what was open, which is not what
// the project file records: the title says "Modified". A clean exit starts
// unmodified; a matrix named on the command line goes into the project,
// which is then modified too. The project file is never written.
TEST_F(ProjectFiles, ARestartShowsAChangedProjectAsModified) {
    TMainForm& f = start();
    const fs::path project = userFiles() / "Site1proj.7prj";
    saveProject(f, fakeUi, writeMatrix(userFiles() / "Community.qel", 4, 3),
                writeMatrix(userFiles() / "EnvClust.qel", 4, 2), project);
    const std::string saved = testsupport::readFileBytes(project);
    trigger(f, "Exit");
    ASSERT_FALSE(f.isVisible());

    TMainForm& clean = start();
    EXPECT_FALSE(clean.projectModified());
    EXPECT_TRUE(clean.windowTitle().endsWith(QStringLiteral("Project: Site1proj")))
        << clean.windowTitle().toStdString();
    fakeUi.fileAnswers.push_back(qs(writeMatrix(userFiles() / "Environment.qel", 4, 2)));
    trigger(clean, "OpenSecond");
    ASSERT_TRUE(clean.projectModified());
    fakeUi.messages.clear();
    fakeUi.buttonAnswers = {platform::No};
    trigger(clean, "Exit");
    ASSERT_FALSE(clean.isVisible());
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    EXPECT_TRUE(fakeUi.messages.front().text.contains(QStringLiteral("has been modified")));

    TMainForm& again = start();
    EXPECT_EQ(slot(app::SecondSlot).path, (userFiles() / "Environment.qel").string());
    EXPECT_TRUE(again.projectModified());
    EXPECT_TRUE(again.windowTitle().endsWith(QStringLiteral("Project: Site1proj - Modified")))
        << again.windowTitle().toStdString();
    // Opened again, the project is what its file records: not modified.
    fakeUi.buttonAnswers = {platform::No};
    fakeUi.fileAnswers.push_back(qs(project));
    trigger(again, "OpenProject");
    EXPECT_EQ(slot(app::SecondSlot).path, (userFiles() / "EnvClust.qel").string());
    EXPECT_FALSE(again.projectModified());
    trigger(again, "Exit");
    ASSERT_FALSE(again.isVisible());

    const fs::path plot = writeMatrix(userFiles() / "plot sité café.qel", 4, 3);
    TMainForm::CommandLineFiles() = QStringList{qs(plot)};
    TMainForm& named = start();
    TMainForm::CommandLineFiles().reset();
    EXPECT_EQ(slot(app::MainSlot).path, plot.string());
    EXPECT_TRUE(named.windowTitle().endsWith(QStringLiteral("Project: Site1proj - Modified")))
        << named.windowTitle().toStdString();
    EXPECT_EQ(testsupport::readFileBytes(project), saved);
}

// The open project handed over again by a second start (a second
// double-click on it): it is not read again over the changes made since,
// and the window says so, since a window brought forward is easily missed.
TEST_F(ProjectFiles, TheOpenProjectHandedOverAgainIsNotReopenedAndSaysSo) {
    TMainForm& f = start();
    const fs::path main = writeMatrix(userFiles() / "m.qel", 5, 3);
    const fs::path second = writeMatrix(userFiles() / "s.qel", 5, 2);
    const fs::path project = userFiles() / "p.7prj";
    saveProject(f, fakeUi, main, second, project);
    trigger(f, "CloseSecond");
    ASSERT_EQ(slot(app::SecondSlot).window, nullptr);
    ASSERT_TRUE(f.projectModified());

    fakeUi.messages.clear();
    f.OpenHandedFiles({qs(project)});
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_EQ(slot(app::SecondSlot).window, nullptr) << "the project was read again";
    EXPECT_TRUE(f.projectModified());
    EXPECT_EQ(messagesWith(fakeUi, {qs(project), QStringLiteral("is open in this window already")}), 1)
        << allMessages(fakeUi);
}
