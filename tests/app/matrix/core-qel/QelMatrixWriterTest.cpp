// The whole-matrix write: the exact bytes of a small matrix, the gauge, and
// that a failed or cancelled write leaves an existing file as it was.
#include "QelTestFiles.h"
#include "FileSizeLimit.h"
#include "TempDir.h"

#include "matrix/core/QelMatrixWriter.h"
#include "tavrel/QelFormat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sys/stat.h>

using tavrel::app::QelMatrixWriter;
using tavrel::app::QelWriter;
using tavrel::app::QelWriteResult;

namespace {

// Counts the direct entries of the folder, whatever their kind. A result of 1 after a write to an
// existing or new file means that only the target is there.
std::size_t filesIn(const std::filesystem::path& dir) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
        ++n;
    return n;
}

// GoogleTest builds a new fixture for each test, so the recorded steps and the cancelAtStep and
// refuseStart settings do not carry over.
class QelMatrixWriterTest : public ::testing::Test {
  protected:
    testsupport::TempDir dir;
    QelWriter writer;
    qeltest::RecordingProgress progress;
};

} // namespace

TEST_F(QelMatrixWriterTest, TwoByTwoMatrixEqualsHandWrittenBytes) {
    auto m = qeltest::twoByTwo();
    const auto file = dir.file("small.qel");
    const QelWriteResult r = QelMatrixWriter::write(file, m, progress, writer);
    ASSERT_TRUE(r.ok()) << r.message;
    const std::string expected = qeltest::hexFixture("two_by_two.hex");
    // The label records take the remaining 340 - 86 - 80 - 4 = 170 bytes.
    ASSERT_EQ(expected.size(), 340u); // 86 + 4 x 20 + label records + 4
    EXPECT_EQ(testsupport::readFileBytes(file), expected);

    ASSERT_EQ(progress.texts, std::vector<std::string>{"Saving small.qel"});
    // The grid has six rows, 0 to 5: four header rows and two data rows. Row 3, for example,
    // reports 3 x 1000 / 5 = 600.
    EXPECT_EQ(progress.steps, (std::vector<int>{0, 200, 400, 600, 800, 1000})); // row x 1000 div 5
    EXPECT_EQ(progress.finished, 1);
    EXPECT_EQ(filesIn(dir.path()), 1u); // no temporary file left behind
}

TEST_F(QelMatrixWriterTest, EmptyTypeCellWritesNoRecord) {
    auto m = qeltest::twoByTwo();
    m.columnTypes[1].clear();
    qeltest::MemorySink sink;
    ASSERT_TRUE(QelMatrixWriter::writeTo(sink, "m.qel", m, progress, writer).ok());
    const std::string expected = qeltest::hexFixture("two_by_two.hex");
    // The fixture without the (2,2) type label (14 bytes at offset 86+20+17+20+20+14).
    const std::size_t at = 86 + 20 + 17 + 20 + 20 + 14;
    // The offset adds up to 177, so bytes 177 to 190 are cut out and 326 remain. Everything after
    // the gap must match the fixture unchanged.
    EXPECT_EQ(sink.bytes, expected.substr(0, at) + expected.substr(at + 14));
}

TEST_F(QelMatrixWriterTest, CategoricalColumnEndsWithCategoryRecords) {
    tavrel::app::QelMemoryMatrix m(4, 1);
    m.columnTypes = {"C"};
    m.columnNames = {"Tree"};
    m.rowNames = {"a", "b", "c", "d"};
    // "OAK" differs from "oak" only in case, so it adds no category and the first spelling is
    // kept. The number 3 becomes the category text "3". Categories are numbered from 1 in order of
    // first appearance.
    m.at(0, 0).setText("oak");
    m.at(1, 0).setText("Pine");
    m.at(2, 0).setText("OAK");
    m.at(3, 0).setNumber(3);
    qeltest::MemorySink sink;
    ASSERT_TRUE(QelMatrixWriter::writeTo(sink, "c.qel", m, progress, writer).ok());
    std::string tail;
    tavrel::qel::appendCategory(tail, 1, 1, "oak");
    tavrel::qel::appendCategory(tail, 1, 2, "Pine");
    tavrel::qel::appendCategory(tail, 1, 3, "3");
    tavrel::qel::appendEof(tail);
    // Without this check a shorter output would make the unsigned subtraction below wrap round.
    ASSERT_GT(sink.bytes.size(), tail.size());
    EXPECT_EQ(sink.bytes.substr(sink.bytes.size() - tail.size()), tail);
}

TEST_F(QelMatrixWriterTest, CancelLeavesExistingFileIntact) {
    const auto file = dir.file("keep.qel");
    testsupport::writeFileBytes(file, "old contents");
    auto m = qeltest::twoByTwo();
    // Steps count from 0, so the fourth report cancels the write. That report is recorded too,
    // which gives four steps below.
    progress.cancelAtStep = 3;
    const QelWriteResult r = QelMatrixWriter::write(file, m, progress, writer);
    EXPECT_EQ(r.status, QelWriteResult::Status::Cancelled);
    EXPECT_FALSE(r.message.empty());
    EXPECT_EQ(progress.steps.size(), 4u);
    EXPECT_EQ(progress.finished, 1);
    EXPECT_EQ(testsupport::readFileBytes(file), "old contents");
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST_F(QelMatrixWriterTest, GaugeThatCannotStartFailsWithAMessage) {
    const auto file = dir.file("keep.qel");
    testsupport::writeFileBytes(file, "old contents");
    auto m = qeltest::twoByTwo();
    progress.refuseStart = true;
    const QelWriteResult r = QelMatrixWriter::write(file, m, progress, writer);
    EXPECT_EQ(r.status, QelWriteResult::Status::Failed);
    EXPECT_FALSE(r.message.empty());
    // A gauge that never started must not be finished, whereas a cancelled write still finishes it
    // once.
    EXPECT_EQ(progress.finished, 0);
    EXPECT_EQ(testsupport::readFileBytes(file), "old contents");
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST_F(QelMatrixWriterTest, FolderThatCannotBeWrittenGivesFileAccessError) {
    // The parent folder is never created, so the write has nowhere to put its output.
    const auto file = dir.path() / "no such folder" / "m.qel";
    auto m = qeltest::twoByTwo();
    const QelWriteResult r = QelMatrixWriter::write(file, m, progress, writer);
    EXPECT_EQ(r.status, QelWriteResult::Status::Failed);
    EXPECT_EQ(r.message, "File access error " + file.string());
}

TEST_F(QelMatrixWriterTest, SinkFailureMidWriteGivesFileAccessError) {
    tavrel::app::QelMemoryMatrix m(3000, 2); // 120 kB of numbers: several blocks
    for (int r = 0; r < 3000; ++r) {
        m.at(r, 0).setNumber(r);
        m.at(r, 1).setNumber(-r);
    }
    qeltest::MemorySink sink;
    // Calls count from 0: the first block is accepted and the second fails, so two sizes are
    // recorded. The matrix must fill more than one block for this to happen.
    sink.failFromCall = 1;
    const QelWriteResult r = QelMatrixWriter::writeTo(sink, "/data/m.qel", m, progress, writer);
    EXPECT_EQ(r.status, QelWriteResult::Status::Failed);
    EXPECT_EQ(r.message, "File access error /data/m.qel");
    EXPECT_EQ(sink.writeSizes.size(), 2u); // stopped at the first failed block
    EXPECT_EQ(progress.finished, 1);
}

// A real I/O failure: a file-size limit makes write() fail with EFBIG once
// the temporary file passes 64 kB, as a full disk would.
TEST_F(QelMatrixWriterTest, DiskFullLeavesExistingFileUnchanged) {
    const auto file = dir.file("big.qel");
    testsupport::writeFileBytes(file, "previous matrix");
    tavrel::app::QelMemoryMatrix m(2000, 10); // about 450 kB
    for (int r = 0; r < 2000; ++r)
        for (int c = 0; c < 10; ++c)
            m.at(r, c).setNumber(r + c);

    // The optional lets the limit end at a chosen point, so it covers the write but not the checks
    // that follow.
    std::optional<testsupport::FileSizeLimit> limit(std::in_place, 64 * 1024);
    // If the limit were not in force the write could succeed, and the test would not exercise a
    // failure at all.
    ASSERT_TRUE(limit->applied());
    const QelWriteResult r = QelMatrixWriter::write(file, m, progress, writer);
    limit.reset();

    EXPECT_EQ(r.status, QelWriteResult::Status::Failed);
    EXPECT_EQ(r.message, "File access error " + file.string());
    EXPECT_EQ(testsupport::readFileBytes(file), "previous matrix");
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST_F(QelMatrixWriterTest, ReplacedFileKeepsItsPermissions) {
    const auto file = dir.file("mode.qel");
    testsupport::writeFileBytes(file, "x");
    // Mode 0640 differs from the 0644 that a new file gets under the common umask 022, so a
    // replacement with default permissions would show up.
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    auto m = qeltest::twoByTwo();
    ASSERT_TRUE(QelMatrixWriter::write(file, m, progress, writer).ok());
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // The size proves that the one-byte file was really replaced; an untouched file would have
    // kept its mode as well.
    EXPECT_EQ(testsupport::readFileBytes(file).size(), 340u);
}
