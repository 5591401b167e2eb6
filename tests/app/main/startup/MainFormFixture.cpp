/*
 * Runs the real main window inside a private folder tree with its surroundings replaced. SetUp
 * puts a fake Ui, folder lookups and system answers in force and fills the tree; start() then
 * builds the window on it, and the menu helpers drive it through its own actions. Startup paths,
 * modal runner and association switch are program-wide, so TearDown sets them again for the next
 * test. Events the window posts wait until settle() or another event loop runs them.
 */
#include "MainFormFixture.h"

#include "QuietProgress.h"

#include "main/core/FileAssociations.h"
#include "base/core/ProgressSink.h"
#include "matrix/core/QelMatrixWriter.h"
#include "matrix/core/QelMemoryMatrix.h"
#include "help/HelpService.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include "BuildPaths.h"
#include "PathText.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {} // namespace

void MainFormFixture::installHelpPages(std::initializer_list<const char*> pages) {
    fs::create_directories(root.path() / "prog" / "help");
    for (const char* page : pages)
        testsupport::writeFileBytes(root.path() / "prog" / "help" / page,
                                    "<!DOCTYPE html>\n<title>t</title>\n");
}

QUrl MainFormFixture::helpPageUrl(const char* page) const {
    return QUrl(QStringLiteral("qthelp://org.tavrel.help/doc/") + QLatin1String(page));
}

void MainFormFixture::SetUp() {
    scopedUi = std::make_unique<platform::ScopedUi>(fakeUi);
    scopedFolders = std::make_unique<platform::ScopedSpecialFolders>();
    scopedSeams = std::make_unique<platform::ScopedSystemSeams>();
    const QString docsFolder = qs(docs()) + QStringLiteral("/");
    const QString workFolder = qs(work()) + QStringLiteral("/");
    const QString tmpFolder = qs(root.path() / "tmp") + QStringLiteral("/");
    fs::create_directories(root.path() / "tmp");
    // The callbacks outlive this function's locals, so each holds its folder string by value.
    platform::specialFolders().documents = [docsFolder] { return docsFolder; };
    platform::specialFolders().userData = [workFolder] { return workFolder; };
    platform::specialFolders().temporary = [tmpFolder] { return tmpFolder; };
    platform::systemSeams().driveKind = [](const std::string&) { return platform::DriveKind::Local; };
    platform::systemSeams().printerAvailable = [] { return false; };
    app::FileAssociationsEnabled() = false;
    // No event loop is entered here unless modalAnswer enters one. The title is noted before any
    // answer, and modalAnswer is looked up at each call, so a test may set it after SetUp.
    TMainForm::ModalRunner() = [this](QDialog& dialog) {
        shownModals << dialog.windowTitle();
        if (modalAnswer)
            return modalAnswer(dialog);
        dialog.reject();
        return dialog.result();
    };

    fs::create_directories(root.path() / "cwd");
    fs::create_directories(root.path() / "prog");
    fs::create_directories(examples());
    fs::create_directories(userFiles());
    writeMatrix(examples() / "Community.qel", 4, 3);
    writeMatrix(examples() / "Environment.qel", 4, 2);
    TMainForm::startupPaths() = {qs(root.path() / "cwd"), qs(root.path() / "prog") + QStringLiteral("/"),
                                 qs(examples()), QString()};
}

void MainFormFixture::TearDown() {
    // The window goes first, while the session, the fake Ui and the folder overrides still exist;
    // settle() then runs the deletions it deferred.
    form.reset();
    settle();
    help::HelpService::setProgramFolder(QString());
    TMainForm::startupPaths() = {};
    TMainForm::ModalRunner() = nullptr;
    app::FileAssociationsEnabled() = true;
    QDir::setCurrent(QDir::tempPath());
}

fs::path MainFormFixture::writeMatrix(const fs::path& file, int rows, int columns) {
    app::QelMemoryMatrix m(rows, columns);
    m.rowEntity = "Plot";
    m.columnEntity = "Species";
    for (int c = 0; c < columns; ++c)
        m.columnNames[c] = "C" + std::to_string(c + 1);
    for (int r = 0; r < rows; ++r) {
        m.rowNames[r] = "R" + std::to_string(r + 1);
        // Cells differ as long as there are at most ten columns: row 2, column 1 holds 21, but row
        // 0, column 10 would equal row 1, column 0.
        for (int c = 0; c < columns; ++c)
            m.at(r, c).setNumber(r * 10 + c);
    }
    QuietProgress progress;
    const app::QelWriteResult result = app::QelMatrixWriter::write(file, m, progress);
    EXPECT_TRUE(result.ok()) << result.message;
    return file;
}

// The path of the copy is queued before the trigger, so that the answer is ready when the command
// asks for a file. `file` must lie outside userFiles(), since copying a file onto itself throws.
void MainFormFixture::openFromFileMenu(TMainForm& f, const char* menuItem, const fs::path& file) {
    fs::create_directories(userFiles());
    const fs::path copy = userFiles() / file.filename();
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    fakeUi.fileAnswers.push_back(QString::fromStdString(copy.string()));
    f.action(QString::fromLatin1(menuItem))->trigger();
}

void MainFormFixture::triggerMenu(TMainForm& f, const char* name) {
    QAction* a = f.action(QString::fromLatin1(name));
    ASSERT_NE(a, nullptr) << name;
    f.UpdateMenus();
    ASSERT_TRUE(a->isEnabled()) << name;
    a->trigger();
    settle();
}

// Neither copy overwrites, so a second call in one test throws on the gauge that is already there.
void MainFormFixture::installLibraries(const fs::path& from, std::initializer_list<const char*> libraries) {
    const fs::path program = root.path() / "prog";
    for (const char* library : libraries)
        fs::copy_file(from / library, program / library);
    fs::copy_file(TAVREL_FAKE_GAUGE, program / "progressgauge7.so");
}

TMainForm& MainFormFixture::start() {
    return start(session);
}

TMainForm& MainFormFixture::start(tavrel::app::Session& on) {
    form.reset();
    settle();
    form = std::make_unique<TMainForm>(on);
    form->show();
    settle();
    return *form;
}

bool MainFormFixture::stop() {
    const bool closed = form->close();
    settle();
    return closed;
}

// processEvents() leaves deferred deletions alone when no event loop is running, so they are sent
// explicitly. The repeated rounds also run events that handlers and destructors post in turn.
void MainFormFixture::settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
