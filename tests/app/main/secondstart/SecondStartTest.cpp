// Two starts of the real program on one work folder, as two double-clicks
// in a file manager make them: the second hands its files to the first,
// which opens them, and ends at once without working in the first's
// folder. A program that ended without cleaning up leaves nothing that
// keeps the next start from working.
#include "BuildPaths.h"
#include "TempDir.h"
#include "WaitUntil.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include <pwd.h>
#include <unistd.h>
#include "PathText.h"

namespace fs = std::filesystem;

namespace {

using testsupport::GuardMs;
using testsupport::waitUntil;

using IniEntries = std::map<std::pair<std::string, std::string>, std::string>;

// The entries of a settings file by section and key.
IniEntries entries(const std::string& text) {
    IniEntries all;
    std::istringstream in(text);
    std::string line, section;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '[' && line.back() == ']')
            section = line.substr(1, line.size() - 2);
        else if (const std::size_t eq = line.find('='); eq != std::string::npos)
            all[{section, line.substr(0, eq)}] = line.substr(eq + 1);
    }
    return all;
}

// The entries that differ between two states of the settings file, but for
// those a running program writes itself whenever it waits for the user
// after a change: the message switches and the lists of recent files. A
// program that works in the folder writes much more (its windows' places,
// its folders, every option).
std::string changedBesidesTheKeptEntries(const std::string& before, const std::string& after) {
    const IniEntries was = entries(before), is = entries(after);
    const auto kept = [](const std::pair<std::string, std::string>& entry) {
        const std::string& section = entry.first;
        const std::string history = " History";
        return (section.size() > history.size() &&
                section.compare(section.size() - history.size(), history.size(), history) == 0) ||
               (section == "Tavrel Options" && entry.second.rfind("Suppress", 0) == 0);
    };
    std::string changed;
    const auto note = [&](const IniEntries& from, const IniEntries& to) {
        for (const auto& [entry, value] : from) {
            const auto other = to.find(entry);
            if (!kept(entry) && (other == to.end() || other->second != value) &&
                changed.find("[" + entry.first + "] " + entry.second + "\n") == std::string::npos)
                changed += "[" + entry.first + "] " + entry.second + "\n";
        }
    };
    note(was, is);
    note(is, was);
    return changed;
}

class SecondStart : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* folder : {"home", "data", "config", "cache", "run", "files", "tmp"})
            fs::create_directories(root.path() / folder);
        fs::permissions(root.path() / "run", fs::perms::owner_all, fs::perm_options::replace);
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), qs(root.path() / "home"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), qs(root.path() / "data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), qs(root.path() / "config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), qs(root.path() / "cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), qs(root.path() / "run"));
        env.insert(QStringLiteral("TMPDIR"), qs(root.path() / "tmp"));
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
        EXPECT_TRUE(p.waitForStarted(GuardMs)) << p.errorString().toStdString();
        return p;
    }

    // The program's meeting place: in the runtime folder or wherever else
    // the program chose; empty while there is none.
    fs::path meetingPlace() const {
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(root.path(), ec))
            if (entry.is_socket(ec) && entry.path().extension() == ".socket")
                return entry.path();
        return {};
    }

    // The meeting place appears once the program works in its folder.
    bool waitForTheRunningProgram() const {
        return waitUntil([this] { return !meetingPlace().empty(); });
    }

    // The settings file names `file` (the running program has written it
    // down as a recent file, once it opened it).
    bool waitForTheSettingsToName(const fs::path& file) const {
        return waitUntil([&] {
            return testsupport::readFileBytes(work() / "TAVREL7.ini").find(file.string()) !=
                   std::string::npos;
        });
    }

    // Asks the running program as a second start does, with no file (which
    // a program that is not ending takes as "come forward") until it
    // answers that it is ending; false when it ended or never answered so.
    bool waitUntilTheRunningProgramIsEnding(const QProcess& running) const {
        return waitUntil([&] {
                   if (running.state() == QProcess::NotRunning)
                       return true;
                   QLocalSocket socket;
                   socket.connectToServer(QString::fromStdString(meetingPlace().string()));
                   if (!socket.waitForConnected(5000))
                       return false;
                   socket.write("open\n\n");
                   QByteArray answer;
                   while (!answer.contains('\n') && socket.waitForReadyRead(5000))
                       answer += socket.readAll();
                   return answer.startsWith("ENDING\n");
               }) &&
               running.state() != QProcess::NotRunning;
    }

    // The project `proj2.7prj` naming Community.qel, in the user's files.
    void writeProject() const {
        fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", files() / "Community.qel",
                      fs::copy_options::overwrite_existing);
        testsupport::writeFileBytes(files() / "proj2.7prj",
                                    "Tavrel 7\r\n[Main Window]\r\nFile=Community.qel\r\n");
    }

    // Ends a program as the desktop's log-out does; true when it ended.
    static bool terminate(QProcess& p) {
        ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
        return p.waitForFinished(GuardMs);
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

    writeProject();
    QProcess& second = launch({QStringLiteral("proj2.7prj")});
    ASSERT_TRUE(second.waitForFinished(GuardMs)) << "the second start kept running";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    // The running program opens the project once it is handed over, and
    // writes it down among its recent projects; nothing else changed.
    EXPECT_TRUE(waitForTheSettingsToName(files() / "proj2.7prj"));
    EXPECT_EQ(changedBesidesTheKeptEntries(before, testsupport::readFileBytes(work() / "TAVREL7.ini")), "")
        << "the second start wrote the settings";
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
    ASSERT_TRUE(second.waitForFinished(GuardMs)) << "the second start kept running";
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    ASSERT_TRUE(first.waitForFinished(GuardMs));
    QProcess& third = launch({});
    EXPECT_FALSE(third.waitForFinished(3000)) << "the start after a killed program ended";
    EXPECT_EQ(third.state(), QProcess::Running);
    EXPECT_TRUE(terminate(third));
}

// The user's runtime folder open to others (mode 0755) or not set at
// all, and the temporary folder's "runtime-<user>" no better: the programs
// still meet, in a private folder of their own, and a second start hands
// its project over instead of working in the same folder.
TEST_F(SecondStart, ProgramsMeetWhateverTheRuntimeFolder) {
    const passwd* user = ::getpwuid(::geteuid());
    ASSERT_NE(user, nullptr);
    const fs::path qtFallback = root.path() / "tmp" / (std::string("runtime-") + user->pw_name);
    fs::create_directories(qtFallback);
    fs::permissions(qtFallback,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::replace);
    fs::permissions(root.path() / "run",
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::replace);
    writeProject();
    for (const bool runtimeSet : {true, false}) {
        SCOPED_TRACE(runtimeSet ? "runtime folder of mode 0755" : "no runtime folder");
        if (!runtimeSet)
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        QProcess& first = launch({});
        ASSERT_TRUE(waitForTheRunningProgram()) << "the program made no meeting place";
        QThread::msleep(1500);
        ASSERT_EQ(first.state(), QProcess::Running);
        const std::string before = testsupport::readFileBytes(work() / "TAVREL7.ini");

        QProcess& second = launch({QStringLiteral("proj2.7prj")});
        ASSERT_TRUE(second.waitForFinished(GuardMs)) << "the second start works beside the first";
        EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
        EXPECT_EQ(first.state(), QProcess::Running);
        // The meeting folder is the user's alone.
        const fs::path own = root.path() / "tmp" / ("tavrel-meeting-" + std::to_string(::geteuid()));
        EXPECT_EQ(fs::status(own).permissions() & fs::perms::all, fs::perms::owner_all);

        EXPECT_TRUE(waitForTheSettingsToName(files() / "proj2.7prj"));
        EXPECT_EQ(changedBesidesTheKeptEntries(before, testsupport::readFileBytes(work() / "TAVREL7.ini")),
                  "")
            << "the second start wrote the settings";
        ASSERT_TRUE(terminate(first));
        const std::string settings = testsupport::readFileBytes(work() / "TAVREL7.ini");
        EXPECT_NE(settings.find("Project=" + (files() / "proj2.7prj").string() + "\r\n"), std::string::npos)
            << settings;
        testsupport::writeFileBytes(work() / "TAVREL7.ini", "[Tavrel Options]\r\nSuppressOpeningMsg=1\r\n");
    }
}

// `tavrel Traits.qel` while the running program asks Exit's "… has been
// modified. Save project?": the ending program takes no files. The second
// start waits for it and, once it has ended, starts as the only program
// with its own file.
TEST_F(SecondStart, AProgramThatIsEndingTakesNoFiles) {
    writeProject();
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", files() / "Traits.qel");
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", files() / "Other.qel");
    QProcess& first = launch({QStringLiteral("proj2.7prj")});
    ASSERT_TRUE(waitForTheRunningProgram());
    QThread::msleep(1500);
    // A matrix handed over changes the project: Exit asks to save it.
    QProcess& changer = launch({QStringLiteral("Other.qel")});
    ASSERT_TRUE(changer.waitForFinished(GuardMs));
    ASSERT_EQ(changer.exitCode(), 0);
    ASSERT_TRUE(waitForTheSettingsToName(files() / "Other.qel"));
    // The desktop asks it to end: the project's question waits for a click.
    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    ASSERT_TRUE(waitUntilTheRunningProgramIsEnding(first)) << "no question kept the program open";

    QProcess& second = launch({QStringLiteral("Traits.qel")});
    EXPECT_FALSE(second.waitForFinished(4000)) << "the second start handed its file to an ending program";
    // The first program ends (here: killed while it asks).
    first.kill();
    ASSERT_TRUE(first.waitForFinished(GuardMs));
    // The second start now works alone, with its file open.
    EXPECT_FALSE(second.waitForFinished(3000)) << second.readAllStandardError().toStdString();
    ASSERT_EQ(second.state(), QProcess::Running);
    EXPECT_TRUE(waitForTheSettingsToName(files() / "Traits.qel"));
    ASSERT_TRUE(terminate(second));
    const std::string settings = testsupport::readFileBytes(work() / "TAVREL7.ini");
    EXPECT_NE(settings.find("File=" + (files() / "Traits.qel").string() + "\r\n"), std::string::npos)
        << settings;
}

} // namespace
