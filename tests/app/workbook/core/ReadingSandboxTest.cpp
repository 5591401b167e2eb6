// The .xls reader's sandbox: the child that runs libfreexl may read and
// answer and nothing else. Each case puts one action in the sandboxed child
// before libfreexl runs, as a crafted file could make the library do.
#include "workbook/core/XlsReader.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <iconv.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include "BuildPaths.h"

namespace app = tavrel::app;
namespace fs = std::filesystem;
using End = app::ReadingSandbox::End;

namespace {

std::string fixture(const char* name) {
    return std::string(TAVREL_TEST_DATA_DIR) + "/" + name;
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const std::vector<std::string> Sheets = {"Plots", "Other"};

} // namespace

TEST(ReadingSandbox, ChildThatTriesMoreThanReadingIsKilledAndTheWorkbookReportedDamaged) {
    testsupport::TempDir dir;
    const fs::path kept = dir.path() / "kept.txt";
    const fs::path made = dir.path() / "made.txt";
    const fs::path held = dir.path() / "held.txt";
    std::ofstream(kept) << "kept";
    std::ofstream(held) << "";
    // A descriptor the program holds open for writing when it reads (well
    // above the few the child keeps).
    const int opened = ::open(held.c_str(), O_WRONLY | O_APPEND);
    const int heldFd = ::fcntl(opened, F_DUPFD_CLOEXEC, 100);
    ::close(opened);
    ASSERT_GE(heldFd, 100);
    struct Case {
        const char* name;
        std::function<void()> action;
    };
    const std::vector<Case> cases = {
        {"opens a new file for writing",
         [&] {
             const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT, 0600);
             (void)!::write(fd, "x", 1);
         }},
        {"creates a file while opening it for reading",
         [&] { ::open(made.c_str(), O_RDONLY | O_CREAT, 0600); }},
        {"truncates a file while opening it for reading", [&] { ::open(kept.c_str(), O_RDONLY | O_TRUNC); }},
        {"opens a file for reading and writing",
         [&] {
             const int fd = ::openat(AT_FDCWD, kept.c_str(), O_RDWR);
             (void)!::write(fd, "gone", 4);
         }},
        {"writes to the standard error", [] { (void)!::write(2, "x", 1); }},
        {"writes to a descriptor of the program", [&] { (void)!::write(heldFd, "x", 1); }},
        {"starts a program",
         [&] {
             const std::string command = "echo > '" + made.string() + "'";
             ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
         }},
        {"starts a process",
         [] {
             if (::fork() == 0)
                 ::_exit(0);
         }},
        {"opens a socket", [] { ::socket(AF_INET, SOCK_STREAM, 0); }},
        {"removes a file", [&] { ::unlink(kept.c_str()); }},
        {"makes a folder", [&] { ::mkdir(made.c_str(), 0700); }},
    };
    for (const Case& c : cases) {
        app::XlsReader reader(c.action);
        EXPECT_FALSE(reader.openFile(fixture("biff8.xls"))) << c.name;
        EXPECT_EQ(reader.error(), "the workbook is damaged") << c.name;
        EXPECT_EQ(reader.childEnd(), End::Killed) << c.name;
        EXPECT_TRUE(reader.sheetNames().empty()) << c.name;
        EXPECT_FALSE(fs::exists(made)) << c.name;
        EXPECT_EQ(contents(kept), "kept") << c.name;
        EXPECT_EQ(contents(held), "") << c.name;
    }
    ::close(heldFd);
}

// A crash is damage too, but not the sandbox's doing: the two ends are told
// apart.
TEST(ReadingSandbox, ChildThatCrashesIsReportedDamagedAndNotAsKilled) {
    app::XlsReader reader([] { std::abort(); });
    EXPECT_FALSE(reader.openFile(fixture("biff8.xls")));
    EXPECT_EQ(reader.error(), "the workbook is damaged");
    EXPECT_EQ(reader.childEnd(), End::Died);
}

// What reading needs stays allowed: files opened for reading, their
// contents and state, memory, and the character conversions libfreexl
// loads on its first use. The workbook then reads as it does without.
TEST(ReadingSandbox, ChildThatOnlyReadsAnswersInFull) {
    const std::string book = fixture("biff8.xls");
    app::XlsReader reader([&] {
        const int fd = ::open(book.c_str(), O_RDONLY | O_CLOEXEC);
        char head[8];
        struct stat state {};
        if (fd < 0 || ::read(fd, head, sizeof head) != 8 || ::lseek(fd, 0, SEEK_SET) != 0 ||
            ::fstat(fd, &state) != 0 || ::stat(book.c_str(), &state) != 0)
            std::abort();
        void* mapped = ::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped == MAP_FAILED || std::memcmp(mapped, head, sizeof head) != 0)
            std::abort();
        ::munmap(mapped, 4096);
        ::close(fd);
        std::vector<char> memory(16 << 20, 'x');
        const iconv_t convert = ::iconv_open("UTF-8", "CP1252");
        if (convert == reinterpret_cast<iconv_t>(-1) || memory.back() != 'x')
            std::abort();
        ::iconv_close(convert);
    });
    ASSERT_TRUE(reader.openFile(book)) << reader.error();
    EXPECT_EQ(reader.childEnd(), End::Answered);
    EXPECT_EQ(reader.sheetNames(), Sheets);
    app::SheetGrid sheet;
    ASSERT_TRUE(reader.readSheet(0, sheet)) << reader.error();
    EXPECT_EQ(sheet.text(4, 0), "P1");
    EXPECT_EQ(sheet.text(5, 2), "0.25");
}

// The child keeps no descriptor of the program's: one open for reading and
// writing could otherwise be written through a shared mapping, which no
// call the filter sees would show.
TEST(ReadingSandbox, ChildHoldsNoDescriptorOfTheProgram) {
    testsupport::TempDir dir;
    const fs::path held = dir.path() / "held.txt";
    std::ofstream(held) << "kept";
    const int opened = ::open(held.c_str(), O_RDWR);
    const int heldFd = ::fcntl(opened, F_DUPFD_CLOEXEC, 100);
    ::close(opened);
    ASSERT_GE(heldFd, 100);
    app::XlsReader reader([&] {
        void* mapped = ::mmap(nullptr, 4, PROT_READ | PROT_WRITE, MAP_SHARED, heldFd, 0);
        if (mapped != MAP_FAILED)
            std::memcpy(mapped, "gone", 4);
    });
    EXPECT_TRUE(reader.openFile(fixture("biff8.xls"))) << reader.error();
    ::close(heldFd);
    EXPECT_EQ(contents(held), "kept");
}
