// Writing an edited matrix and recoding categories: a save without edits
// gives the file back byte for byte, a typed cell changes that cell alone,
// and the whole-matrix writers read the file in one pass that agrees with
// the window's cell-by-cell reads.
#include "base/core/ProgressSink.h"
#include "session/core/Session.h"
#include "matrix/core/EditedMatrixWriter.h"
#include "matrix/core/MatrixCellInput.h"
#include "matrix/core/MatrixCellReader.h"
#include "matrix/core/QelScanner.h"
#include "matrix/core/RecodedMatrixWriter.h"
#include "matrix/core/SlotShapeFromScan.h"
#include "matrix/core/TChildParams.h"
#include "tavrel/QelFormat.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include "BuildPaths.h"

namespace qel = tavrel::qel;
using namespace tavrel::app;

namespace {

class QuietProgress final : public ProgressSink {
  public:
    bool start(const std::string&) override { return true; }
    bool step(int) override { return true; }
    void finish() override {}
};

// A matrix file opened as a window opens it: scan, slot values, reader.
struct Opened {
    QelScanResult scan;
    TChildParams slot;
    MatrixCellReader reader;
    std::map<std::pair<std::int64_t, std::int64_t>, std::string> edits;

    explicit Opened(const std::filesystem::path& file) {
        scan = QelScanner::scanFile(file);
        SetSlotShapeFromScan(slot, scan);
        EXPECT_TRUE(reader.open(file.string()));
        reader.buildIndex(scan.rowOffsets, scan.dataEnd);
    }
    std::unique_ptr<MatrixCellInput> input() {
        auto cells = std::make_unique<MatrixCellInput>(
            reader, [this](std::int64_t c) { return scan.categoriesOf(static_cast<std::uint32_t>(c)); },
            tavrel::app::Session::current().cellNumberFormat(), '.');
        cells->setEditedTexts([this](std::int64_t r, std::int64_t c, std::string& text) {
            const auto it = edits.find({r, c});
            if (it == edits.end())
                return false;
            text = it->second;
            return true;
        });
        return cells;
    }
};

std::string community() {
    return testsupport::readFileBytes(std::filesystem::path(TAVREL_EXAMPLES_DIR) / "Community.qel");
}

// Plots by trees: a quantitative column and a categorical one; row names
// that read as numbers; one row whose records come out of column order
// and a stray record of an earlier row after a later one.
std::string forest() {
    std::string b;
    qel::appendBof(b);
    qel::appendNumber(b, 0, 0, 4);
    qel::appendLabel(b, 1, 0, "plot");
    qel::appendNumber(b, 0, 1, 2);
    qel::appendLabel(b, 1, 1, "tree");
    qel::appendLabel(b, 1, 2, "Q");
    qel::appendLabel(b, 2, 2, "C");
    qel::appendLabel(b, 1, 3, "height");
    qel::appendLabel(b, 2, 3, "genus");
    qel::appendLabel(b, 0, 4, "101");
    qel::appendNumber(b, 1, 4, 12.3456789012345);
    qel::appendNumber(b, 2, 4, 1);
    qel::appendNumber(b, 2, 5, 2); // out of column order
    qel::appendLabel(b, 0, 5, "102");
    qel::appendNumber(b, 1, 5, 7);
    qel::appendLabel(b, 0, 6, "103");
    qel::appendNumber(b, 1, 6, 8);
    qel::appendNumber(b, 2, 6, 1);
    qel::appendNumber(b, 1, 5, 99); // an earlier row again: not part of the grid
    qel::appendLabel(b, 0, 7, "104");
    qel::appendNumber(b, 1, 7, 9);
    qel::appendNumber(b, 2, 7, 3);
    qel::appendCategory(b, 2, 1, "oak");
    qel::appendCategory(b, 2, 2, "pine");
    qel::appendCategory(b, 2, 3, "Oak");
    qel::appendEof(b);
    return b;
}

} // namespace

TEST(EditedMatrix, SequentialReadsAgreeWithCellReads) {
    testsupport::TempDir dir;
    for (const std::string& bytes : {community(), forest()}) {
        const auto file = dir.file("m.qel");
        testsupport::writeFileBytes(file, bytes);
        Opened a(file);
        auto byCell = a.input();
        auto byRow = a.input();
        byRow->setSequential(a.slot.dataColumns);
        MatrixInputCell x, y;
        // Row by row, then once more from the middle: a pass that starts again.
        for (std::int64_t start : {std::int64_t{0}, std::int64_t{5}}) {
            for (std::int64_t r = start; r <= a.slot.dataRows + 3; ++r)
                for (std::int64_t c = 0; c <= a.slot.dataColumns; ++c) {
                    ASSERT_TRUE(byCell->read(r, c, x));
                    ASSERT_TRUE(byRow->read(r, c, y));
                    EXPECT_EQ(x.kind, y.kind) << r << "," << c;
                    EXPECT_EQ(x.text, y.text) << r << "," << c;
                    EXPECT_EQ(x.number, y.number) << r << "," << c;
                }
        }
    }
}

TEST(EditedMatrix, SavingWithoutEditsGivesTheFileBack) {
    testsupport::TempDir dir;
    const auto file = dir.file("Community.qel");
    const std::string original = community();
    ASSERT_FALSE(original.empty());
    testsupport::writeFileBytes(file, original);
    Opened a(file);
    auto cells = a.input();
    EditedMatrixWriter writer(a.slot.dataRows, a.slot.dataColumns, *cells);
    QuietProgress progress;
    ASSERT_TRUE(writer.write(dir.file("out.qel"), progress).ok());
    EXPECT_EQ(testsupport::readFileBytes(dir.file("out.qel")), original);
}

TEST(EditedMatrix, ATypedCellChangesThatCellAlone) {
    testsupport::TempDir dir;
    const auto file = dir.file("Community.qel");
    const std::string original = community();
    testsupport::writeFileBytes(file, original);
    Opened a(file);
    ASSERT_GE(a.slot.dataRows, 2);
    // The local decimal separator is a comma here; the file gets a point.
    a.edits[{5, 1}] = " 42,5 ";
    auto cells = std::make_unique<MatrixCellInput>(
        a.reader, [&a](std::int64_t c) { return a.scan.categoriesOf(static_cast<std::uint32_t>(c)); },
        tavrel::app::Session::current().cellNumberFormat(), ',');
    cells->setEditedTexts([&a](std::int64_t r, std::int64_t c, std::string& text) {
        const auto it = a.edits.find({r, c});
        if (it == a.edits.end())
            return false;
        text = it->second;
        return true;
    });
    EditedMatrixWriter writer(a.slot.dataRows, a.slot.dataColumns, *cells);
    QuietProgress progress;
    ASSERT_TRUE(writer.write(dir.file("out.qel"), progress).ok());
    const std::string saved = testsupport::readFileBytes(dir.file("out.qel"));
    ASSERT_EQ(saved.size(), original.size());
    std::size_t first = std::string::npos, last = 0;
    for (std::size_t i = 0; i < saved.size(); ++i)
        if (saved[i] != original[i]) {
            first = std::min(first, i);
            last = i;
        }
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(last - first, 8u); // the 8 bytes of one number
    const QelScanResult back = QelScanner::scanBytes(saved);
    MatrixCellReader reader;
    ASSERT_TRUE(reader.open(dir.file("out.qel").string()));
    reader.buildIndex(back.rowOffsets, back.dataEnd);
    MatrixCellRecord rec;
    ASSERT_TRUE(reader.readCell(5, 1, rec));
    EXPECT_EQ(rec.kind, MatrixCellRecord::Kind::Number);
    EXPECT_EQ(rec.number, 42.5);
}

TEST(EditedMatrix, EmptiedCellsGoAndReducedCountsCutTheMatrix) {
    testsupport::TempDir dir;
    const auto file = dir.file("forest.qel");
    testsupport::writeFileBytes(file, forest());
    Opened a(file);
    a.edits[{4, 1}] = "  ";    // emptied: no record, not the file's value
    a.edits[{0, 0}] = "3";     // three rows declared
    a.edits[{6, 2}] = "cedar"; // a new category
    auto cells = a.input();
    EditedMatrixWriter writer(3, a.slot.dataColumns, *cells);
    QuietProgress progress;
    ASSERT_TRUE(writer.write(dir.file("out.qel"), progress).ok());
    const QelScanResult back = QelScanner::scanFile(dir.file("out.qel"));
    EXPECT_EQ(back.declaredRows, 3);
    EXPECT_EQ(back.rowNames, (std::vector<std::string>{"101", "102", "103"}));
    MatrixCellReader reader;
    ASSERT_TRUE(reader.open(dir.file("out.qel").string()));
    reader.buildIndex(back.rowOffsets, back.dataEnd);
    MatrixCellRecord rec;
    ASSERT_TRUE(reader.readCell(4, 1, rec));
    EXPECT_EQ(rec.kind, MatrixCellRecord::Kind::None);
    ASSERT_TRUE(reader.readCell(5, 1, rec));
    EXPECT_EQ(rec.number, 7); // the stray 99 of the file is not the grid's
    const auto* genus = back.categoriesOf(2);
    ASSERT_NE(genus, nullptr);
    std::vector<std::string> names;
    for (const QelCategory& c : *genus)
        names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"oak", "pine", "cedar"}));
}

TEST(RecodedMatrix, OakBecomesQuercusAndTheCategoriesAreRebuilt) {
    testsupport::TempDir dir;
    const auto file = dir.file("forest.qel");
    testsupport::writeFileBytes(file, forest());
    Opened a(file);
    {
        auto cells = a.input();
        const auto values = RecodedMatrixWriter::DistinctValues(a.slot, *cells, {2});
        // Sorted without regard to case; "Oak" is "oak" but for case.
        EXPECT_EQ(values.at(2), (std::vector<std::string>{"oak", "pine"}));
    }
    auto cells = a.input();
    RecodedMatrixWriter writer(a.slot, *cells, {{2, {{"oak", "  Quercus "}, {"pine", ""}}}});
    QuietProgress progress;
    ASSERT_TRUE(writer.write(dir.file("Recoded.qel"), progress).ok());
    EXPECT_EQ(writer.RecodedLines(),
              (std::set<std::string>{"genus        oak                  Quercus              "}));
    const QelScanResult back = QelScanner::scanFile(dir.file("Recoded.qel"));
    EXPECT_TRUE(back.errors.empty());
    // Row names that read as numbers stay names.
    EXPECT_EQ(back.rowNames, (std::vector<std::string>{"101", "102", "103", "104"}));
    const auto* genus = back.categoriesOf(2);
    ASSERT_NE(genus, nullptr);
    std::vector<std::string> names;
    for (const QelCategory& c : *genus)
        names.push_back(c.name);
    // "Oak" differs from "oak" exactly and stays.
    EXPECT_EQ(names, (std::vector<std::string>{"Quercus", "pine", "Oak"}));

    const std::string report =
        RecodedMatrixWriter::Report(writer.RecodedLines(), std::chrono::system_clock::time_point{});
    EXPECT_NE(report.find("Variable     Old Value            New Value            \r\n"
                          "genus        oak                  Quercus              \r\n"),
              std::string::npos);
    // Two empty lines, then the banner.
    EXPECT_EQ(report.rfind("\r\n\r\n", 0), 0u);
    EXPECT_NE(report[4], '\r');
    EXPECT_NE(report.find("Recoding Completed"), std::string::npos);
}
