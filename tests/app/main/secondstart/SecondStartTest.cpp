// Two starts of the real program on one work folder, as two double-clicks
// in a file manager make them: the second hands its files to the first,
// which opens them, and ends at once without working in the first's
// folder. A program that ended without cleaning up leaves nothing that
// keeps the next start from working.
#include "BuildPaths.h"
#include "TempDir.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

QString qs(const fs::path& p) {
    return QString::fromStdString(p.string());
}

class SecondStart : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* folder : {"home", "data", "config", "cache", "run", "files"})
            fs::create_directories(root.path() / folder);
        fs::permissions(root.path() / "run", fs::perms::owner_all, fs::perm_options::replace);
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), qs(root.path() / "home"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), qs(root.path() / "data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), qs(root.path() / "config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), qs(root.path() / "cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), qs(root.path() / "run"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // No Getting Started window waits for a click that never comes.
        fs::create_directories(work());
        testsupport::writeFileBytes(work() / "TAVREL7.ini", "[Tavrel Options]\r\nSuppressOpeningMsg=1\r\n");
    }

    void TearDown() override {
        for (auto& p : programs)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
    }

    // The per-user data folder: the work folder of a program started here.
    fs::path work() const { return root.path() / "data" / "Tavrel"; }
    fs::path files() const { return root.path() / "files"; }

    QProcess& launch(const QStringList& arguments) {
        programs.push_back(std::make_unique<QProcess>());
        QProcess& p = *programs.back();
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(qs(files()));
        p.setProgram(QString::fromLocal8Bit(TAVREL_PROGRAM_DIR) + QStringLiteral("/tavrel"));
        p.setArguments(arguments);
        p.start();
        EXPECT_TRUE(p.waitForStarted(10000)) << p.errorString().toStdString();
        return p;
    }

    // The program's meeting place appears once it works in its folder.
    bool waitForTheRunningProgram() const {
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            if (!QDir(qs(root.path() / "run"))
                     .entryList({QStringLiteral("tavrel-*.socket")}, QDir::System | QDir::Files)
                     .isEmpty())
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    // Ends a program as the desktop's log-out does; true when it ended.
    static bool terminate(QProcess& p) {
        ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
        return p.waitForFinished(30000);
    }

    testsupport::TempDir root;
    QProcessEnvironment env;
    std::vector<std::unique_ptr<QProcess>> programs;
};

// `tavrel proj2.7prj` while a program runs: the second start ends at once
// and the running program opens the project (its settings, written as it
// ends, name it), relative name and all.
TEST_F(SecondStart, HandsItsFilesToTheRunningProgram) {
    QProcess& first = launch({});
    ASSERT_TRUE(waitForTheRunningProgram());
    // The program has settled its work folder before the second start.
    QThread::msleep(1500);
    ASSERT_EQ(first.state(), QProcess::Running);
    const std::string before = testsupport::readFileBytes(work() / "TAVREL7.ini");

    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", files() / "Community.qel");
    testsupport::writeFileBytes(files() / "proj2.7prj",
                                "Tavrel 7\r\n[Main Window]\r\nFile=Community.qel\r\n");
    QProcess& second = launch({QStringLiteral("proj2.7prj")});
    ASSERT_TRUE(second.waitForFinished(30000)) << "the second start kept running";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(testsupport::readFileBytes(work() / "TAVREL7.ini"), before)
        << "the second start wrote the settings";
    EXPECT_EQ(first.state(), QProcess::Running);

    // The running program opens the project once it is handed over.
    QThread::msleep(2000);
    ASSERT_TRUE(terminate(first));
    const std::string settings = testsupport::readFileBytes(work() / "TAVREL7.ini");
    EXPECT_NE(settings.find("Project=" + (files() / "proj2.7prj").string() + "\r\n"), std::string::npos)
        << settings;
    EXPECT_NE(settings.find("File=" + (files() / "Community.qel").string() + "\r\n"), std::string::npos)
        << settings;
}

// A second start with no file only brings the running program forward and
// ends; once the running program is killed outright, the next start works
// in the folder itself.
TEST_F(SecondStart, ASecondStartWithoutFilesEndsAndAKilledProgramLeavesNoObstacle) {
    QProcess& first = launch({});
    ASSERT_TRUE(waitForTheRunningProgram());
    QProcess& second = launch({});
    ASSERT_TRUE(second.waitForFinished(30000)) << "the second start kept running";
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    ASSERT_TRUE(first.waitForFinished(10000));
    QProcess& third = launch({});
    EXPECT_FALSE(third.waitForFinished(3000)) << "the start after a killed program ended";
    EXPECT_EQ(third.state(), QProcess::Running);
    EXPECT_TRUE(terminate(third));
}

} // namespace
