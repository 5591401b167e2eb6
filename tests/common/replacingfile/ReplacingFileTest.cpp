// The one routine that writes a file beside its target and renames it into
// place: a new file gets 0666 less the umask, a replaced file keeps its mode,
// and a write that does not finish leaves the old file as it was.
#include "tavrel/ReplacingFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using tavrel::ReplacingFile;

mode_t modeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// Sets the umask for one scope.
class ScopedUmask {
  public:
    explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous_); }

  private:
    mode_t previous_;
};

std::size_t filesIn(const fs::path& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder))
        ++n;
    return n;
}

TEST(ReplacingFile, NewFileGetsTheUsualModeUnderTheUmask) {
    const struct {
        mode_t umask;
        mode_t expected;
    } cases[] = {{022, 0644}, {077, 0600}, {002, 0664}, {0, 0666}};
    for (const auto& c : cases) {
        testsupport::TempDir dir;
        ScopedUmask mask(c.umask);
        const fs::path target = dir.file("new.txt");
        ASSERT_TRUE(ReplacingFile::writeWhole(target, "abc"));
        EXPECT_EQ(modeOf(target), c.expected) << std::oct << c.umask;
        EXPECT_EQ(testsupport::readFileBytes(target), "abc");
        EXPECT_EQ(filesIn(dir.path()), 1u) << "no temporary file left";
    }
}

TEST(ReplacingFile, ReplacedFileKeepsItsOwnMode) {
    for (const mode_t umask : {mode_t(022), mode_t(077)}) {
        for (const mode_t own : {mode_t(0644), mode_t(0640), mode_t(0604), mode_t(0755)}) {
            testsupport::TempDir dir;
            const fs::path target = dir.file("figure.png");
            testsupport::writeFileBytes(target, "old");
            ASSERT_EQ(::chmod(target.c_str(), own), 0);
            ScopedUmask mask(umask);
            ASSERT_TRUE(ReplacingFile::writeWhole(target, "new bytes"));
            EXPECT_EQ(modeOf(target), own) << std::oct << own << " under " << umask;
            EXPECT_EQ(testsupport::readFileBytes(target), "new bytes");
        }
    }
}

TEST(ReplacingFile, UnfinishedWriteLeavesTheOldFile) {
    testsupport::TempDir dir;
    const fs::path target = dir.file("matrix.qel");
    testsupport::writeFileBytes(target, "old");
    {
        ReplacingFile file(target);
        ASSERT_TRUE(file.open());
        // Bytes larger than the buffer reach the temporary file.
        ASSERT_TRUE(file.write(std::string(200000, 'x')));
        EXPECT_TRUE(fs::exists(file.temporary()));
        EXPECT_EQ(file.temporary().parent_path(), target.parent_path()) << "beside its target";
    } // dropped without commit
    EXPECT_EQ(testsupport::readFileBytes(target), "old");
    EXPECT_EQ(filesIn(dir.path()), 1u);

    // Into a folder that does not exist: nothing written, the reason told.
    std::string error;
    EXPECT_FALSE(ReplacingFile::writeWhole(dir.file("missing/x.txt"), "abc", &error));
    EXPECT_NE(error.find("Cannot write"), std::string::npos) << error;
    EXPECT_NE(error.find("missing/x.txt"), std::string::npos) << error;
}

TEST(ReplacingFile, LargeWritesInPiecesArriveWhole) {
    testsupport::TempDir dir;
    const fs::path target = dir.file("big.bin");
    std::string expected;
    ReplacingFile file(target);
    ASSERT_TRUE(file.open());
    for (int i = 0; i < 5000; ++i) {
        const std::string piece(static_cast<std::size_t>(i % 97) + 1, static_cast<char>('a' + i % 26));
        expected += piece;
        ASSERT_TRUE(file.write(piece));
    }
    const std::string large(150000, 'z');
    expected += large;
    ASSERT_TRUE(file.write(large));
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(testsupport::readFileBytes(target), expected);
}

TEST(ReplacingFile, WritersByNameKeepTheMode) {
    testsupport::TempDir dir;
    ScopedUmask mask(077);
    const fs::path target = dir.file("picture.tif");
    testsupport::writeFileBytes(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
    ReplacingFile file(target);
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.closeForWriterByName());
    // An image library reopens the temporary file by name and truncates it.
    testsupport::writeFileBytes(file.temporary(), "image");
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(modeOf(target), 0644u);
    EXPECT_EQ(testsupport::readFileBytes(target), "image");
}

} // namespace
