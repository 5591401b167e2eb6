// A program killed with SIGKILL in the middle of a save, and the start after
// it. The running program is the built one, in a private home: it is told
// to end (as a desktop's log-out does) and killed in the middle of its
// replacing write of the settings, once that has made its hidden temporary
// file, the file a killed save leaves beside the user's file. The next start, in the same
// work folder, removes that file, and only that file, and says that the
// program had not ended normally and what it reopened.
#include "MainFormFixture.h"

#include "BuildPaths.h"
#include "TempDir.h"
#include "WaitUntil.h"

#include "base/DialogControls.h"
#include "base/core/IniFile.h"
#include "main/batch/TBatchForm.h"
#include "main/core/BatchCommandWriter.h"
#include "main/core/BatchSetFile.h"
#include "main/project/TModifiedForm.h"
#include "main/window/TOpenDialogForm.h"
#include "options/RadioGroup.h"
#include "options/TPCASetupForm.h"
#include "options/core/OptionsFileWriter.h"
#include "base/Locale.h"
#include "matrix/core/TChildParams.h"
#include "session/core/Session.h"

#include <QCheckBox>
#include <QPushButton>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <unistd.h>
#include "PathText.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

using testsupport::GuardMs;
using testsupport::waitUntil;

// The hidden temporary files of replacing writes of `name` in `folder`.
std::vector<fs::path> temporaryFilesOf(const fs::path& folder, const std::string& name) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        if (file.size() == name.size() + 8 && file.rfind("." + name + ".", 0) == 0)
            found.push_back(entry.path());
    }
    return found;
}

// Set in the environment of this test program started again as the program
// that is killed: the work folder it shares with the test that started it.
constexpr const char* PlayChildVariable = "TAVREL_TEST_KILLED_PLAY_WORK";

class AbnormalEnd : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        for (const char* folder : {"home", "xdg", "config", "cache", "run", "ptmp"})
            fs::create_directories(root.path() / folder);
        fs::permissions(root.path() / "run", fs::perms::owner_all, fs::perm_options::replace);
        // The program's work folder is its per-user data folder; the test's
        // own start below works in the same one.
        programWork = root.path() / "xdg" / "Tavrel";
        // The program a test starts as itself works in that test's folder.
        if (const QByteArray shared = qgetenv(PlayChildVariable); !shared.isEmpty())
            programWork = fs::path(shared.toStdString());
        fs::create_directories(programWork);
        const QString workFolder = qs(programWork) + QStringLiteral("/");
        platform::specialFolders().userData = [workFolder] { return workFolder; };
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), qs(root.path() / "home"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), qs(root.path() / "xdg"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), qs(root.path() / "config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), qs(root.path() / "cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), qs(root.path() / "run"));
        env.insert(QStringLiteral("TMPDIR"), qs(root.path() / "ptmp"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }
    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
        MainFormFixture::TearDown();
    }

    // The program's meeting place appears once it works in its folder.
    bool waitForTheRunningProgram() const {
        return waitUntil([this] {
            std::error_code ec;
            for (const auto& entry : fs::recursive_directory_iterator(root.path() / "run", ec))
                if (entry.is_socket(ec))
                    return true;
            return false;
        });
    }

    fs::path programWork;
    QProcessEnvironment env;
    QProcess program;
};

// Killed while it writes its settings as it ends: the hidden temporary file
// of that write is gone at the next start, a look-alike of another program
// beside it stays, and the start says what it reopened (the matrix of the
// last orderly end, not the one the killed program had open) and what it
// removed. A start after an orderly end says nothing of the kind.
TEST_F(AbnormalEnd, LeftoversOfAKilledSaveAreRemovedAndTheStartSaysWhatItRestored) {
    const fs::path before = writeMatrix(userFiles() / "Before.qel", 4, 3);
    const fs::path killed = writeMatrix(userFiles() / "Killed.qel", 5, 2);
    // The settings of the last orderly end name Before.qel; a long note
    // kept in them makes their write long enough to be caught in the act.
    std::string settings =
        "[Tavrel Options]\r\nSuppressOpeningMsg=1\r\n[Main Window]\r\nFile=" + before.string() +
        "\r\n[Notes]\r\n";
    const std::string filler(1000, 'x');
    for (int i = 0; i < 20000; ++i)
        settings += "Note" + std::to_string(i) + "=" + filler + "\r\n";
    testsupport::writeFileBytes(programWork / "TAVREL7.ini", settings);
    // Another program's save in progress looks the same but is not in this
    // work folder's record.
    const fs::path foreign = userFiles() / ".Before.qel.Ab12Cd";
    testsupport::writeFileBytes(foreign, "another program's save");

    program.setProcessEnvironment(env);
    program.setWorkingDirectory(qs(userFiles()));
    program.setProgram(QString::fromLocal8Bit(TAVREL_PROGRAM_DIR) + QStringLiteral("/tavrel"));
    program.setArguments({qs(killed)});
    program.start();
    ASSERT_TRUE(program.waitForStarted(GuardMs)) << program.errorString().toStdString();
    ASSERT_TRUE(waitForTheRunningProgram());
    EXPECT_TRUE(waitUntil([this] { return fs::exists(programWork / "PendingSaves.lst"); }));
    ASSERT_EQ(program.state(), QProcess::Running);
    // What the settings file holds before the end: the recent-file list the
    // opening of Killed.qel changed is kept in it already.
    waitUntil([&] {
        return testsupport::readFileBytes(programWork / "TAVREL7.ini").find(killed.string()) !=
               std::string::npos;
    });
    settings = testsupport::readFileBytes(programWork / "TAVREL7.ini");
    ASSERT_NE(settings.find("[Main History]\r\nFile0=" + killed.string()), std::string::npos);

    // Told to end, it writes its settings: the system ends it once that
    // write has gone past a megabyte (the file may grow no further), well
    // into the twenty the settings hold, whatever the pace of the program
    // and of the test.
    const rlimit small{1 << 20, 1 << 20}, none{0, 0};
    ASSERT_EQ(::prlimit(static_cast<pid_t>(program.processId()), RLIMIT_FSIZE, &small, nullptr), 0);
    // No core file of that end.
    ASSERT_EQ(::prlimit(static_cast<pid_t>(program.processId()), RLIMIT_CORE, &none, nullptr), 0);
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(GuardMs));
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
    const std::vector<fs::path> leftovers = temporaryFilesOf(programWork, "TAVREL7.ini");
    ASSERT_EQ(leftovers.size(), 1u) << "the program wrote no settings";
    EXPECT_EQ(testsupport::readFileBytes(programWork / "TAVREL7.ini"), settings);
    ASSERT_TRUE(fs::exists(programWork / "PendingSaves.lst"));

    // The next start in the same work folder.
    start();
    EXPECT_FALSE(fs::exists(leftovers.front())) << leftovers.front();
    EXPECT_TRUE(temporaryFilesOf(programWork, "TAVREL7.ini").empty());
    EXPECT_EQ(testsupport::readFileBytes(foreign), "another program's save");
    const app::TChildParams& main = tavrel::app::Session::current().slotTable().record(app::MainSlot);
    EXPECT_EQ(main.path, before.string());
    const QString expected =
        QStringLiteral("Tavrel did not end normally the last time it ran (it was stopped or it crashed), so "
                       "what was open then was not recorded.\r\rReopened as it was when Tavrel last ended "
                       "normally:\r    Main matrix: ") +
        qs(before) +
        QStringLiteral("\r\rRemoved what interrupted saves left behind (each file being saved keeps what "
                       "it held before that save):\r    ") +
        qs(leftovers.front());
    int told = 0;
    for (const auto& m : fakeUi.messages)
        if (m.text.startsWith(QStringLiteral("Tavrel did not end normally"))) {
            ++told;
            EXPECT_EQ(m.text, expected);
        }
    EXPECT_EQ(told, 1) << fakeUi.lastMessage().toStdString();

    // An orderly end leaves no record, and the start after it says nothing.
    ASSERT_TRUE(stop());
    EXPECT_FALSE(fs::exists(programWork / "PendingSaves.lst"));
    fakeUi.messages.clear();
    start();
    for (const auto& m : fakeUi.messages)
        EXPECT_FALSE(m.text.startsWith(QStringLiteral("Tavrel did not end normally")))
            << m.text.toStdString();
    EXPECT_EQ(testsupport::readFileBytes(foreign), "another program's save");
}

// The built program, started on a matrix and killed outright: the
// matrix tops the main matrix's recent-file list in the settings file from
// the moment it opened, without an orderly end, and the next start lists it
// under File > Reopen.
TEST_F(AbnormalEnd, ARecentFileListChangedBeforeAKillIsKept) {
    const fs::path opened = writeMatrix(userFiles() / "Opened.qel", 4, 3);
    testsupport::writeFileBytes(programWork / "TAVREL7.ini", "[Tavrel Options]\r\nSuppressOpeningMsg=1\r\n");
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(qs(userFiles()));
    program.setProgram(QString::fromLocal8Bit(TAVREL_PROGRAM_DIR) + QStringLiteral("/tavrel"));
    program.setArguments({qs(opened)});
    program.start();
    ASSERT_TRUE(program.waitForStarted(GuardMs)) << program.errorString().toStdString();
    ASSERT_TRUE(waitForTheRunningProgram());
    app::IniFile kept;
    waitUntil([&] {
        return kept.load((programWork / "TAVREL7.ini").string()) &&
               kept.readString("Main History", "File0") == opened.string();
    });
    ASSERT_EQ(program.state(), QProcess::Running);
    ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
    ASSERT_TRUE(program.waitForFinished(GuardMs));
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);

    ASSERT_TRUE(kept.load((programWork / "TAVREL7.ini").string()));
    EXPECT_EQ(kept.readString("Main History", "File0"), opened.string());
    EXPECT_TRUE(kept.readBool("Tavrel Options", "SuppressOpeningMsg", false));
    EXPECT_TRUE(temporaryFilesOf(programWork, "TAVREL7.ini").empty());

    start();
    const app::TChildParams& main = tavrel::app::Session::current().slotTable().record(app::MainSlot);
    ASSERT_FALSE(main.history.empty());
    EXPECT_EQ(main.history.front(), opened.string());
}

// "Don't show this message any more" ticked in Getting Started is in the
// settings file as soon as the program waits for the user again, not only
// after an orderly end.
TEST_F(AbnormalEnd, ADontShowTickIsWrittenWhenItIsGiven) {
    modalAnswer = [](QDialog& dialog) {
        if (auto* form = qobject_cast<TOpenDialogForm*>(&dialog))
            ControlOf<QCheckBox>(*form, "DontShowCheckBox")->setChecked(true);
        dialog.reject();
        return dialog.result();
    };
    start();
    ASSERT_TRUE(shownModals.contains(QStringLiteral("Getting Started")));
    // The program waits for the user (events run until the file has it).
    app::IniFile kept;
    const QDeadlineTimer deadline(GuardMs);
    while (!(kept.load((programWork / "TAVREL7.ini").string()) &&
             kept.readBool("Tavrel Options", "SuppressOpeningMsg", false)) &&
           !deadline.hasExpired()) {
        QEventLoop idle;
        QTimer::singleShot(50, &idle, &QEventLoop::quit);
        idle.exec();
    }
    ASSERT_TRUE(kept.load((programWork / "TAVREL7.ini").string()));
    EXPECT_TRUE(kept.readBool("Tavrel Options", "SuppressOpeningMsg", false));
    ASSERT_TRUE(stop());
}

// Killed outright in the middle of a batch play: the options file then holds
// the playing command's options, yet the next start gives back the options
// the user had set (a variance/covariance PCA that lists its cross-products
// matrix, not the command's correlation PCA) and says so. The program killed
// is the main window of this test program, started again in a process of its
// own that plays a long loop from File > Open Batch Set.
TEST_F(AbnormalEnd, AKillDuringABatchPlayGivesTheUsersOptionsBack) {
    const bool playing = !qgetenv(PlayChildVariable).isEmpty();
    if (playing) {
        // The program that is killed: the user's options set, then a
        // thousand correlation PCAs played until the kill comes.
        installLibraries(TAVREL_PROGRAM_DIR, {"princaxes7.so"});
        const fs::path plots = writeMatrix(userFiles() / "Plots.qel", 40, 12);
        modalAnswer = [](QDialog& dialog) {
            if (auto* window = qobject_cast<TBatchForm*>(&dialog)) {
                ControlOf<QPushButton>(*window, "RunButton")->click();
                return window->result();
            }
            if (auto* modified = qobject_cast<TModifiedForm*>(&dialog)) {
                ControlOf<QPushButton>(*modified, "DiscardButton")->click();
                return modified->result();
            }
            dialog.reject();
            return dialog.result();
        };
        start();
        const std::string batch = form->batchFolder().toStdString();
        app::OptionValues commandOptions = app::OptionValues::factory();
        commandOptions.PcaOptions.PCAOption = 0; // Correlation
        commandOptions.PcaOptions.PCAPrint = 0;
        app::BatchCommandRecord command;
        command.recordingType = app::BatchAnalysis;
        command.mainMatrix = plots.string();
        command.secondOption = 2;
        command.resultsFile = (userFiles() / "Loop results.txt").string();
        command.moduleKey = "PRINCAXES";
        ASSERT_TRUE(app::WriteBatchCommandFile(
                        batch + "/CorrPca.7bch",
                        app::formatOptionsFile(commandOptions, app::LocaleDecimalSeparator()), command, {})
                        .ok);
        app::BatchSet set;
        set.deleteResults = true;
        app::BatchSetRow row;
        row.command = "CorrPca";
        row.loopBegin = "Begin >";
        row.iterations = 1000;
        row.loopEnd = "< End";
        set.rows.push_back(row);
        ASSERT_TRUE(app::WriteBatchSetFile(batch + "/Loop.7set", set));
        tavrel::app::Session::current().options().PcaOptions.PCAOption = 1; // Variance/Covariance
        tavrel::app::Session::current().options().PcaOptions.PCAPrint = 1;
        fakeUi.fileAnswers.push_back(qs(fs::path(batch) / "Loop.7set"));
        fakeUi.buttonAnswers = {platform::Yes};
        triggerMenu(*form, "OpenBatchSet");
        ADD_FAILURE() << "the play ended before it was killed";
        return;
    }

    QProcess child;
    QProcessEnvironment childEnv = QProcessEnvironment::systemEnvironment();
    childEnv.insert(QString::fromLatin1(PlayChildVariable), qs(programWork));
    child.setProcessEnvironment(childEnv);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments(
        {QStringLiteral("--gtest_filter=AbnormalEnd.AKillDuringABatchPlayGivesTheUsersOptionsBack")});
    child.start();
    ASSERT_TRUE(child.waitForStarted(GuardMs)) << child.errorString().toStdString();
    // Killed once the play has written its commands' options and reports
    // are coming (the child's start and the play's first command take as
    // long as a busy machine makes them: the deadline is only the guard).
    bool killed = false;
    const QDeadlineTimer deadline(GuardMs);
    while (!deadline.hasExpired() && child.state() == QProcess::Running) {
        std::error_code ec;
        if (fs::exists(programWork / "TAVREL7.OPT", ec) &&
            fs::file_size(programWork / "RESULT.TXT", ec) > 0) {
            QThread::msleep(300);
            ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
            killed = true;
            break;
        }
        QThread::msleep(50);
    }
    ASSERT_TRUE(killed) << "the play never began";
    ASSERT_TRUE(child.waitForFinished(GuardMs));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    // The next start in the same work folder, and Ordination > PCA's dialog
    // as the user opens it.
    start();
    int told = 0;
    for (const auto& m : fakeUi.messages)
        told += m.text.contains(QStringLiteral("the analysis options in force before it were restored"));
    EXPECT_EQ(told, 1) << fakeUi.lastMessage().toStdString();
    form->ReOpenClick(app::MainSlot, qs(writeMatrix(userFiles() / "Plots.qel", 6, 4)));
    settle();
    int crossProducts = -1;
    bool listed = false;
    modalAnswer = [&](QDialog& dialog) {
        if (auto* pca = qobject_cast<TPCASetupForm*>(&dialog)) {
            crossProducts = ControlOf<RadioGroup>(*pca, "CrossProductsRadioGroup")->index();
            listed = ControlOf<QCheckBox>(*pca, "ListCrossProductsCheckBox")->isChecked();
        }
        dialog.reject();
        return dialog.result();
    };
    triggerMenu(*form, "PCA");
    EXPECT_EQ(crossProducts, 1) << "Variance/Covariance";
    EXPECT_TRUE(listed);
    EXPECT_FALSE(fs::exists(programWork / "BatchPlay7.opt"));
}

} // namespace
