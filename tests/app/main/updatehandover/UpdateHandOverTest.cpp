// The update hand-over file as a start reads it, and which archive path it
// may delete.
#include "main/core/UpdateHandOver.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace tavrel::app;

namespace {

// Binary mode keeps "\r\n" in the test strings byte for byte. The stream's destructor closes the
// file on return, so a caller can read it straight away. An existing file is replaced, and the
// parent folder must already exist.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

class UpdateHandOverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The two folders are siblings under one temporary root, so "work/../elsewhere" leads to a
        // real file.
        fs::create_directories(work());
        fs::create_directories(outside());
    }
    fs::path work() const { return dir.path() / "work"; }
    fs::path outside() const { return dir.path() / "elsewhere"; }
    std::string workFolder() const { return work().string() + "/"; }
    testsupport::TempDir dir;
};

} // namespace

TEST_F(UpdateHandOverTest, ReadsTwoLinesWithEitherLineEnd) {
    // Both texts go to the same path in turn. The second has neither a third line nor a final line
    // end, so the archive path must also be accepted when the file stops right after it.
    for (const std::string text :
         {"7.04\r\n/w/tavrel7fixes.zip\r\n/opt/tavrel\r\n", "7.04\n/w/tavrel7fixes.zip"}) {
        writeBytes(work() / "QelUpdate.txt", text);
        const UpdateHandOver h = ReadUpdateHandOver((work() / "QelUpdate.txt").string());
        EXPECT_TRUE(h.opened);
        EXPECT_EQ(h.installedVersion, "7.04");
        EXPECT_EQ(h.archivePath, "/w/tavrel7fixes.zip");
    }
}

TEST_F(UpdateHandOverTest, AShortOrUnreadableFile) {
    writeBytes(work() / "QelUpdate.txt", "7.04");
    UpdateHandOver h = ReadUpdateHandOver((work() / "QelUpdate.txt").string());
    EXPECT_TRUE(h.opened);
    EXPECT_EQ(h.installedVersion, "7.04");
    EXPECT_TRUE(h.archivePath.empty());

    // A folder can sometimes be opened like a file and fail only when read, so it is tried as well
    // as a missing path.
    fs::create_directories(work() / "Folder.txt");
    EXPECT_FALSE(ReadUpdateHandOver((work() / "Folder.txt").string()).opened);
    EXPECT_FALSE(ReadUpdateHandOver((work() / "missing.txt").string()).opened);
}

TEST_F(UpdateHandOverTest, OnlyAFileDirectlyInTheWorkFolderMayBeDeleted) {
    writeBytes(work() / "tavrel7fixes.zip", "zip");
    writeBytes(outside() / "precious.txt", "keep");
    fs::create_directories(work() / "sub");
    writeBytes(work() / "sub" / "nested.zip", "zip");
    fs::create_symlink(outside() / "precious.txt", work() / "link.zip");
    struct Case {
        const char* what;
        std::string path;
        bool deletable;
    };
    // The path "work/../elsewhere/precious.txt" begins with the work folder's own text, so
    // comparing prefixes alone would give the wrong answer. The "sub/.." row needs the folder
    // "sub" created above. The link counts as deletable because removing a symbolic link leaves
    // its target alone.
    const Case cases[] = {
        {"the archive", (work() / "tavrel7fixes.zip").string(), true},
        {"the archive through '..'", (work() / "sub" / ".." / "tavrel7fixes.zip").string(), true},
        {"an empty line", "", false},
        {"a file elsewhere", (outside() / "precious.txt").string(), false},
        {"a way out through '..'", (work() / ".." / "elsewhere" / "precious.txt").string(), false},
        {"the work folder itself", work().string(), false},
        {"a folder in the work folder", (work() / "sub").string(), false},
        {"a file below the work folder", (work() / "sub" / "nested.zip").string(), false},
        {"a file that is not there", (work() / "gone.zip").string(), false},
        {"a link in the work folder (the link alone goes)", (work() / "link.zip").string(), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsUpdateArchiveDeletable(c.path, workFolder()), c.deletable) << c.what;
}

TEST_F(UpdateHandOverTest, RemovingDeletesTheHandOverAndTheArchiveOnly) {
    const fs::path handOver = work() / "QelUpdate.txt";
    writeBytes(work() / "tavrel7fixes.zip", "zip");
    writeBytes(outside() / "precious.txt", "keep");
    fs::create_symlink(outside() / "precious.txt", work() / "link.zip");

    writeBytes(handOver, "x");
    EXPECT_TRUE(RemoveUpdateFiles(handOver.string(), {true, "7.04", (work() / "tavrel7fixes.zip").string()},
                                  workFolder()));
    EXPECT_FALSE(fs::exists(handOver));
    EXPECT_FALSE(fs::exists(work() / "tavrel7fixes.zip"));

    // The previous call deleted the hand-over, so it is written again. Its content does not matter
    // here, since the parsed values are passed in directly. The result is true even though the
    // archive outside is left in place.
    writeBytes(handOver, "x");
    EXPECT_TRUE(RemoveUpdateFiles(handOver.string(), {true, "7.04", (outside() / "precious.txt").string()},
                                  workFolder()));
    EXPECT_FALSE(fs::exists(handOver));
    EXPECT_TRUE(fs::exists(outside() / "precious.txt"));

    writeBytes(handOver, "x");
    RemoveUpdateFiles(handOver.string(), {true, "7.04", (work() / "link.zip").string()}, workFolder());
    // is_symlink looks at the link itself, where exists would follow it to the target.
    EXPECT_FALSE(fs::is_symlink(work() / "link.zip"));
    EXPECT_TRUE(fs::exists(outside() / "precious.txt"));

    writeBytes(handOver, "x");
    // With an empty archive path the hand-over still goes, and the work folder must not be taken
    // for the archive.
    RemoveUpdateFiles(handOver.string(), {true, "7.04", ""}, workFolder());
    EXPECT_FALSE(fs::exists(handOver));
    EXPECT_TRUE(fs::is_directory(work()));
}
