// File > Exit with an open project that was changed since it was saved: the
// project's save question, asked as the program closes.
#include "MainFormFixture.h"

#include "main/project/TModifiedForm.h"
#include "matrix/core/TChildParams.h"

#include "TempDir.h"

#include <QAction>
#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

using ProjectExit = MainFormFixture;

QString qs(const fs::path& p) {
    return QString::fromStdString(p.string());
}

void settleEvents() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void trigger(TMainForm& f, const char* name) {
    QAction* a = f.action(QString::fromLatin1(name));
    ASSERT_NE(a, nullptr) << name;
    f.UpdateMenus();
    ASSERT_TRUE(a->isEnabled()) << name;
    a->trigger();
    settleEvents();
}

} // namespace

// The project saved, then a matrix opened into it: File > Exit asks to save
// it with Yes, No and Cancel. Cancel keeps the program open; No closes it
// and leaves the project file as it was saved.
TEST_F(ProjectExit, ExitWithAModifiedProjectOffersYesNoAndCancel) {
    TMainForm& f = start();
    const fs::path main = writeMatrix(userFiles() / "m.qel", 3, 2);
    const fs::path project = userFiles() / "exit.7prj";
    fakeUi.fileAnswers.push_back(qs(project));
    trigger(f, "SaveAsProject");
    ASSERT_TRUE(fs::exists(project));
    const std::string saved = testsupport::readFileBytes(project);
    fakeUi.fileAnswers.push_back(qs(main));
    trigger(f, "OpenMain");
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    ASSERT_TRUE(f.projectModified());

    for (const platform::MsgButton answer : {platform::Cancel, platform::No}) {
        SCOPED_TRACE(answer);
        fakeUi.messages.clear();
        fakeUi.buttonAnswers = {answer};
        trigger(f, "Exit");
        ASSERT_FALSE(fakeUi.messages.isEmpty());
        EXPECT_EQ(fakeUi.messages.front().text,
                  qs(project) + QStringLiteral(" has been modified.\rSave project?"));
        EXPECT_EQ(fakeUi.messages.front().buttons, unsigned(platform::Yes | platform::No | platform::Cancel));
        EXPECT_EQ(f.isVisible(), answer == platform::Cancel);
    }
    EXPECT_EQ(testsupport::readFileBytes(project), saved);
}

// File > Exit answered No at the project's question, then Cancel at the
// unsaved results that follow: the program stays open, and the project is
// still the modified one it was, so the next Exit asks about it again
// instead of leaving its changes behind without a word.
TEST_F(ProjectExit, ExitCancelledAfterTheProjectQuestionKeepsTheProjectModified) {
    installLibraries(TAVREL_PROGRAM_DIR, {"princaxes7.so"});
    TMainForm& f = start();
    const fs::path project = userFiles() / "kept.7prj";
    fakeUi.fileAnswers.push_back(qs(project));
    trigger(f, "SaveAsProject");
    ASSERT_TRUE(fs::exists(project));
    fakeUi.fileAnswers.push_back(qs(writeMatrix(userFiles() / "m.qel", 6, 3)));
    trigger(f, "OpenMain");
    ASSERT_TRUE(f.projectModified());
    modalAnswer = [](QDialog& dialog) {
        if (qobject_cast<TModifiedForm*>(&dialog)) {
            dialog.done(2); // Cancel
            return dialog.result();
        }
        dialog.accept();
        return dialog.result();
    };
    trigger(f, "PCA");
    ASSERT_TRUE(tavrel::app::Session::current().slotTable().record(app::ResultSlot).modified)
        << fakeUi.lastMessage().toStdString();

    const QString question = qs(project) + QStringLiteral(" has been modified.\rSave project?");
    fakeUi.messages.clear();
    fakeUi.buttonAnswers = {platform::No};
    trigger(f, "Exit");
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    EXPECT_EQ(fakeUi.messages.front().text, question);
    ASSERT_TRUE(f.isVisible()) << "Cancel at the results keeps the program open";
    EXPECT_TRUE(f.projectModified());

    fakeUi.messages.clear();
    fakeUi.buttonAnswers = {platform::Cancel};
    trigger(f, "Exit");
    ASSERT_FALSE(fakeUi.messages.isEmpty()) << "the project is asked about again";
    EXPECT_EQ(fakeUi.messages.front().text, question);
    EXPECT_EQ(fakeUi.messages.front().buttons, unsigned(platform::Yes | platform::No | platform::Cancel));
    EXPECT_TRUE(f.isVisible());
}

// A project of the older version, changed and then kept at File > Exit:
// Yes saves it as a project of this version under a name the user gives,
// as File > Save > Project does; the older file is not written over.
TEST_F(ProjectExit, YesAtExitSavesAnOlderProjectUnderANewName) {
    TMainForm& f = start();
    const fs::path first = userFiles() / "first.7prj";
    fakeUi.fileAnswers.push_back(qs(first));
    trigger(f, "SaveAsProject");
    const fs::path older = userFiles() / "older.prj";
    fs::copy_file(first, older);
    const std::string olderBytes = testsupport::readFileBytes(older);
    fakeUi.fileAnswers.push_back(qs(older));
    trigger(f, "OpenProject");
    ASSERT_EQ(f.settings().project, older.string());
    fakeUi.fileAnswers.push_back(qs(writeMatrix(userFiles() / "m.qel", 3, 2)));
    trigger(f, "OpenMain");
    ASSERT_TRUE(f.projectModified());

    const fs::path renewed = userFiles() / "renewed.7prj";
    fakeUi.messages.clear();
    fakeUi.buttonAnswers = {platform::Yes};
    fakeUi.fileAnswers = {qs(renewed)};
    trigger(f, "Exit");
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    EXPECT_EQ(fakeUi.messages.front().text, qs(older) + QStringLiteral(" has been modified.\rSave project?"));
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(testsupport::readFileBytes(older), olderBytes);
    ASSERT_TRUE(fs::exists(renewed));
    EXPECT_NE(testsupport::readFileBytes(renewed).find((userFiles() / "m.qel").string()), std::string::npos);
}

// A project file opened from the desktop starts the program with the
// project named on its command line. It opens as File > Open > Project
// opens it: no save question, an unmodified project, and File > Exit
// leaves the file exactly as it was.
TEST_F(ProjectExit, AProjectNamedOnTheCommandLineOpensUnmodifiedAndIsLeftAlone) {
    TMainForm& f = start();
    const fs::path main = writeMatrix(userFiles() / "m.qel", 4, 3);
    const fs::path second = writeMatrix(userFiles() / "e.qel", 4, 2);
    fakeUi.fileAnswers.push_back(qs(main));
    trigger(f, "OpenMain");
    fakeUi.fileAnswers.push_back(qs(second));
    trigger(f, "OpenSecond");
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::SecondSlot).window, nullptr);
    const fs::path project = userFiles() / "proj2.7prj";
    fakeUi.fileAnswers.push_back(qs(project));
    trigger(f, "SaveAsProject");
    ASSERT_TRUE(fs::exists(project));
    trigger(f, "Exit");
    ASSERT_FALSE(f.isVisible());
    const std::string saved = testsupport::readFileBytes(project);

    // The user answers Yes to whatever is asked, as a careless click would.
    fakeUi.messages.clear();
    fakeUi.buttonAnswers = {platform::Yes, platform::Yes, platform::Yes};
    TMainForm::CommandLineFiles() = QStringList{qs(project)};
    TMainForm& g = start();
    TMainForm::CommandLineFiles().reset();
    for (const auto& m : fakeUi.messages)
        EXPECT_FALSE(m.text.contains(QStringLiteral("has been modified"))) << m.text.toStdString();
    EXPECT_EQ(g.settings().project, project.string());
    EXPECT_NE(tavrel::app::Session::current().slotTable().record(app::SecondSlot).window, nullptr);
    EXPECT_FALSE(g.projectModified());
    EXPECT_FALSE(g.windowTitle().contains(QStringLiteral("Modified"))) << g.windowTitle().toStdString();
    EXPECT_TRUE(testsupport::readFileBytes(project) == saved) << "the project file was written";

    trigger(g, "Exit");
    EXPECT_FALSE(g.isVisible());
    for (const auto& m : fakeUi.messages)
        EXPECT_FALSE(m.text.contains(QStringLiteral("has been modified"))) << m.text.toStdString();
    EXPECT_TRUE(testsupport::readFileBytes(project) == saved) << "the project file was written";
}
