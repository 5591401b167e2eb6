// `tavrel --help` and `tavrel --version` answer on the terminal and end the
// program; file names (and the options Qt reads) are left to the program.
#include "main/core/CommandLine.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include "BuildPaths.h"

namespace {

using tavrel::app::AnswerCommandLine;

TEST(CommandLine, HelpAndVersionAnswerAndExit) {
    const char* version[] = {"tavrel", "--version"};
    auto a = AnswerCommandLine(2, version, "7.04");
    EXPECT_TRUE(a.exit);
    EXPECT_EQ(a.text, "Tavrel 7.04\n");

    for (const char* option : {"--help", "-h"}) {
        const char* help[] = {"tavrel", "Community.qel", option};
        a = AnswerCommandLine(3, help, "7.04");
        EXPECT_TRUE(a.exit) << option;
        EXPECT_EQ(a.text.rfind("Usage: tavrel [FILE]...\n", 0), 0u) << a.text;
        EXPECT_NE(a.text.find("--version"), std::string::npos);
    }
}

TEST(CommandLine, FilesAndOtherOptionsGoToTheProgram) {
    const struct {
        std::vector<const char*> args;
    } cases[] = {
        {{"tavrel"}},
        {{"tavrel", "Community.qel", "Environment.qel"}},
        {{"tavrel", "study.7prj"}},
        {{"tavrel", "-platform", "offscreen"}},
        // After "--" every word is a file, even one spelt like an option.
        {{"tavrel", "--", "--version"}},
    };
    for (const auto& c : cases) {
        const auto a = AnswerCommandLine(static_cast<int>(c.args.size()), c.args.data(), "7.04");
        EXPECT_FALSE(a.exit) << c.args.back();
        EXPECT_TRUE(a.text.empty());
    }
}

#ifdef TAVREL_PROGRAM
// The built program on a terminal without a display.
std::string run(const std::string& command, int& status) {
    std::string out;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return out;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        out += buffer.data();
    status = ::pclose(pipe);
    return out;
}

TEST(CommandLine, TheProgramPrintsItsVersion) {
    int status = -1;
    const std::string out = run("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                                    std::string(TAVREL_PROGRAM) + "' --version",
                                status);
    EXPECT_EQ(out, "Tavrel 7.04\n");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const std::string help = run("env -u DISPLAY '" + std::string(TAVREL_PROGRAM) + "' --help", status);
    EXPECT_EQ(help.rfind("Usage: tavrel", 0), 0u) << help;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
#endif

} // namespace
