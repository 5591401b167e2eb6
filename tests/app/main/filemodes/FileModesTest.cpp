// Each writer of a user's file goes through the one write-beside-and-rename
// routine: a matrix, a workbook, an options file, a separator conversion, a
// settings file and a library's output saved over a 0644 file stay 0644,
// and new ones are 0666 less the umask, under umask 022 and 077 alike.
#include "QuietProgress.h"
#include "session/core/Session.h"

#include "calc/TextFile.h"
#include "base/core/FileUtils.h"
#include "matrix/core/QelMatrixWriter.h"
#include "matrix/core/QelMemoryMatrix.h"
#include "options/core/OptionsFileWriter.h"
#include "workbook/core/WorkbookWriter.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
namespace app = tavrel::app;

// Runs a table of file writers, each a callable from a path to a success flag, and checks the
// permission bits that stat reports afterwards. Two tests walk the table under both umasks, giving
// each writer its own temporary directory, once with no file there and once over an existing one.
// A third test drops a replacement before its commit and reads the old bytes back. The umask
// belongs to the whole process, so it is changed only through a scoped object that puts it back.
mode_t modeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

class ScopedUmask {
  public:
    // umask() can't be read without being set, so the one call both installs the new mask and
    // yields the old one to restore.
    explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous_); }

  private:
    mode_t previous_;
};

bool writeMatrix(const fs::path& file) {
    app::QelMemoryMatrix m(3, 2);
    m.rowEntity = "Plot";
    m.columnEntity = "Species";
    for (int c = 0; c < 2; ++c)
        m.columnNames[c] = "C" + std::to_string(c + 1);
    for (int r = 0; r < 3; ++r) {
        m.rowNames[r] = "R" + std::to_string(r + 1);
        for (int c = 0; c < 2; ++c)
            m.at(r, c).setNumber(r + c);
    }
    QuietProgress progress;
    return app::QelMatrixWriter::write(file, m, progress).ok();
}

bool writeWorkbook(const fs::path& file) {
    app::WorkbookWriter w;
    // The && chain stops at the first failure, so commit() is reached only after the open and both
    // cell writes succeeded.
    return w.open(file.string(), "Sheet") && w.writeText(0, 0, "Plot") && w.writeNumber(1, 0, 2.5) &&
           w.commit();
}

bool writeLibraryOutput(const fs::path& file) {
    calc::TextFile out;
    return out.open(file.string(), calc::TextFile::Mode::Replace) && out.writeLine("Plot,Sp1") &&
           out.commit();
}

bool convertSeparators(const fs::path& file) {
    // A file already there is left alone, so the conversion meets the content and the 0644 mode
    // that the replacement test gave it.
    if (!fs::exists(file))
        testsupport::writeFileBytes(file, "1.5;2.5\r\n");
    QuietProgress progress;
    return app::ConvertFileSeparators(file.string(), false, ',', ';', progress);
}

struct Writer {
    const char* name;
    const char* file;
    std::function<bool(const fs::path&)> write;
};

const std::vector<Writer>& writers() {
    // Built on the first call and kept, so the returned reference stays valid. The new-file test
    // picks out "separator conversion" by its name, so a rename here must be made there too.
    static const std::vector<Writer> list = {
        {"matrix", "m.qel", writeMatrix},
        {"workbook", "m.xlsx", writeWorkbook},
        {"options file", "a.opt",
         [](const fs::path& f) {
             return app::WriteOptionsFile(app::Session::current().options(), f.string(), '.').ok;
         }},
        {"settings file", "t.ini",
         [](const fs::path& f) { return app::WriteFileReplacing(f.string(), "[A]\r\n"); }},
        {"separator conversion", "c.csv", convertSeparators},
        {"library output", "out.csv", writeLibraryOutput},
    };
    return list;
}

TEST(FileModes, NewFilesGetTheUmasksMode) {
    for (const mode_t umask : {mode_t(022), mode_t(077)}) {
        for (const Writer& w : writers()) {
            if (std::string_view(w.name) == "separator conversion")
                continue; // converts files that exist
            testsupport::TempDir dir;
            // Declared after the directory and so destroyed first: the old umask is back before
            // the directory goes.
            ScopedUmask mask(umask);
            const fs::path file = dir.file(w.file);
            ASSERT_TRUE(w.write(file)) << w.name;
            // 0666 & ~022 is 0644, and 0666 & ~077 is 0600.
            EXPECT_EQ(modeOf(file), 0666 & ~umask) << w.name << " under " << std::oct << umask;
        }
    }
}

TEST(FileModes, ReplacedFilesKeepTheirMode) {
    for (const mode_t umask : {mode_t(022), mode_t(077)}) {
        for (const Writer& w : writers()) {
            testsupport::TempDir dir;
            const fs::path file = dir.file(w.file);
            testsupport::writeFileBytes(file, "1.5;2.5\r\n");
            // chmod ignores the umask, so the starting mode is exactly 0644 whatever mask the
            // process was started with.
            ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
            ScopedUmask mask(umask);
            ASSERT_TRUE(w.write(file)) << w.name;
            // The 077 round is the telling one: a file made afresh would be 0600 there, while
            // under 022 a fresh file is 0644 as well.
            EXPECT_EQ(modeOf(file), 0644u) << w.name << " under " << std::oct << umask;
            std::size_t files = 0;
            for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path()))
                ++files;
            EXPECT_EQ(files, 1u) << w.name << ": no temporary file left";
        }
    }
}

TEST(FileModes, LibraryOutputNotCommittedLeavesTheOldFile) {
    testsupport::TempDir dir;
    const fs::path file = dir.file("out.csv");
    testsupport::writeFileBytes(file, "old");
    {
        calc::TextFile out;
        ASSERT_TRUE(out.open(file.string(), calc::TextFile::Mode::Replace));
        ASSERT_TRUE(out.writeLine("new"));
    } // a failed run: closed without commit
    EXPECT_EQ(testsupport::readFileBytes(file), "old");
}

} // namespace
