// The heat-map coding of the two-way dendrogram and the ordered matrix, the
// two-way model (outlines, shifts, saving), and the layout's collapse of
// the scales, checked against hand-worked values.
#include "graphs/common/core/TDendrogramOptions.h"
#include "graphs/dendrogram/core/MatrixCoding.h"
#include "graphs/dendrogram/core/TwoWayDendrogram.h"
#include "graphs/dendrogram/core/TwoWayLayout.h"
#include "tavrel/DendrogramFiles.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

using namespace graphs;
namespace dd = tavrel::dendro;

namespace {

// The colour tables the cell codes read: the factory ones.
const ColorTables tables = ColorTables::factory();

// One column with as many rows as the vector has values. The callback reads the parameter by
// reference, so it is good only until this function returns; the checks later need nothing but
// what build has worked out.
MatrixCoding fourRows(std::vector<float> column) {
    MatrixCoding m;
    m.build(static_cast<int>(column.size()), 1,
            [&](int r, int) { return column[static_cast<std::size_t>(r)]; });
    return m;
}

// Shades run from 255 for the lowest rank down to 55, rounded to the nearest whole: 255 - 133.3 =
// 121.7 reads 122.
TEST(MatrixCodingTest, PercentilesOfFourRowsDifferBetweenTheWindows) {
    // Percentiles by columns, ranks 0..3: the ordered matrix divides by n
    // (255 - 0, 50, 100, 150), the two-way window by n - 1 (0, 66.7, 133.3, 200).
    const MatrixCoding m = fourRows({7.0f, 1.0f, 3.0f, 5.0f});
    // Ascending, while the matrix was filled as 7, 1, 3, 5: the rank has to come from the value
    // and not from the row it stands in.
    const float values[] = {1, 3, 5, 7};
    const int ordered[] = {255, 205, 155, 105};
    const int twoWay[] = {255, 188, 122, 55};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m.shadeLevel(values[i], 0, 1, CodingVariant::OrderedMatrix), ordered[i]) << values[i];
        EXPECT_EQ(m.shadeLevel(values[i], 0, 1, CodingVariant::TwoWay), twoWay[i]) << values[i];
        // A single column: the whole matrix ranks the same.
        EXPECT_EQ(m.shadeLevel(values[i], 0, 2, CodingVariant::TwoWay), twoWay[i]) << values[i];
    }
}

// The rank of a value is the number of cells below it, so equal cells get the same shade. With n =
// 4, rank 1 gives 1 / 4 * 200 = 50 and 255 - 50 = 205.
TEST(MatrixCodingTest, TiesShareTheLowestRankAndEqualColumnsAreWhite) {
    const MatrixCoding m = fourRows({2.0f, 2.0f, 0.0f, 4.0f});
    // Sorted 0 2 2 4: both 2s take rank 1.
    EXPECT_EQ(m.shadeLevel(2.0, 0, 1, CodingVariant::OrderedMatrix), 205);
    // Relative: (2 - 0) / 4 * 200 = 100.
    EXPECT_EQ(m.shadeLevel(2.0, 0, 3, CodingVariant::TwoWay), 155);
    // Relative codings measure against the range and not the count, so the maximum reaches 200 and
    // shade 55 in the ordered matrix too, where percentiles of four rows end at 105.
    EXPECT_EQ(m.shadeLevel(4.0, 0, 4, CodingVariant::OrderedMatrix), 55);
    // All cells equal: the range is 0 and there is no share to take. The expected result is the
    // light end, white with code 0, rather than a division by zero.
    const MatrixCoding flat = fourRows({3, 3, 3, 3});
    TDendrogramOptions o;
    o.MatrixCoding = 3;
    o.MatrixCodingValue = 2;
    const CellCode c = flat.code(tables, 3.0, 0, o, CodingVariant::TwoWay, false);
    EXPECT_EQ(c.shade, 255);
    EXPECT_EQ(c.fill, rgbColour(255, 255, 255));
    EXPECT_EQ(c.number, 0);
}

TEST(MatrixCodingTest, NumericCodesFollowEachWindowsRule) {
    struct Case {
        int v, numeric;
        CodingVariant variant;
        int code;
    } cases[] = {
        {200, 0, CodingVariant::TwoWay, 9},         {200, 1, CodingVariant::TwoWay, 99},
        {200, 0, CodingVariant::OrderedMatrix, 9},  {200, 1, CodingVariant::OrderedMatrix, 99},
        {190, 0, CodingVariant::OrderedMatrix, 9},  {190, 0, CodingVariant::TwoWay, 8},
        {190, 1, CodingVariant::OrderedMatrix, 95}, {190, 1, CodingVariant::TwoWay, 94},
        {0, 0, CodingVariant::TwoWay, 0},           {22, 0, CodingVariant::TwoWay, 0},
        {23, 0, CodingVariant::TwoWay, 1},
    };
    // The message repeats the inputs, since a failure inside the loop would otherwise not tell
    // which case it came from.
    for (const Case& c : cases)
        EXPECT_EQ(MatrixCoding::numericCode(c.v, c.numeric, c.variant), c.code)
            << c.v << " " << c.numeric << " " << static_cast<int>(c.variant);
}

// One options record is changed step by step, so each block builds on the settings above it. The
// last argument of code() switches to output without colour: presence turns black and the red
// gradient turns grey.
TEST(MatrixCodingTest, FillAndTextColoursByCodingGradientAndOutput) {
    const MatrixCoding m = fourRows({0, 1, 2, 3});
    TDendrogramOptions o;
    // Coding 0 is presence-absence: a cell of 1 takes the presence colour and code 1, a cell of 0
    // stays white with code 0.
    o.MatrixCoding = 0;
    o.MatrixCodingValue = 2;
    o.PresenceColor = static_cast<std::int32_t>(rgbColour(0, 255, 0));
    CellCode present = m.code(tables, 1, 0, o, CodingVariant::TwoWay, false);
    EXPECT_EQ(present.fill, rgbColour(0, 255, 0));
    EXPECT_EQ(present.number, 1);
    EXPECT_EQ(present.textColour, rgbColour(0, 0, 0)); // green fill: black text
    EXPECT_EQ(m.code(tables, 1, 0, o, CodingVariant::TwoWay, true).fill, rgbColour(0, 0, 0));
    const CellCode absent = m.code(tables, 0, 0, o, CodingVariant::TwoWay, false);
    EXPECT_EQ(absent.fill, rgbColour(255, 255, 255));
    EXPECT_EQ(absent.number, 0);

    o.MatrixCoding = 3; // relative by columns; 3 is the maximum: shade 55
    // Gradient 1 keeps red at 255 and puts the shade into green and blue, hence 255, 55, 55 for
    // the maximum. Without colour the shade fills all three channels.
    o.MatrixCodingColor = 1;
    EXPECT_EQ(m.code(tables, 3, 0, o, CodingVariant::TwoWay, false).fill, rgbColour(255, 55, 55));
    EXPECT_EQ(m.code(tables, 3, 0, o, CodingVariant::TwoWay, true).fill, rgbColour(55, 55, 55));
    // The text colour follows the fill: white on this dark red, black on the green above and on
    // the white below.
    EXPECT_EQ(m.code(tables, 3, 0, o, CodingVariant::TwoWay, false).textColour, rgbColour(255, 255, 255));
    o.MatrixCodingColor = 3;
    // The lowest cell has shade 255 and is white under this gradient as well, so it needs black
    // text.
    EXPECT_EQ(m.code(tables, 0, 0, o, CodingVariant::TwoWay, false).fill, rgbColour(255, 255, 255));
    EXPECT_EQ(m.code(tables, 0, 0, o, CodingVariant::TwoWay, false).textColour, rgbColour(0, 0, 0));
    // Numbers alone: the background fill and the foreground text.
    o.MatrixCodingValue = 1;
    // GraphColor picks the entry of the colour tables that both the background and the foreground
    // are read from. The maximum still gets its one-digit code 9, as numbers do not depend on the
    // fill.
    o.GraphColor = 3;
    const CellCode numbers = m.code(tables, 3, 0, o, CodingVariant::TwoWay, false);
    EXPECT_EQ(numbers.fill, backgroundColor(tables, 3, false));
    EXPECT_EQ(numbers.textColour, foregroundColor(tables, 3));
    EXPECT_EQ(numbers.number, 9);
}

TEST(MatrixCodingTest, NegativeCellsAreNotedAndTheWholeMatrixIsRankedTogether) {
    MatrixCoding m;
    const float cells[2][3] = {{-1, 4, 2}, {5, 0, 3}};
    // Codings 2 and 4 pool all six cells; the column passed to shadeLevel below does not narrow
    // the ranking as it does under codings 1 and 3.
    m.build(2, 3, [&](int r, int c) { return cells[r][c]; });
    EXPECT_TRUE(m.hasNegativeCell());
    EXPECT_EQ(m.cellCount(), 6);
    // Sorted -1 0 2 3 4 5: 3 has rank 3; two-way divides by 5 -> 120 -> 135.
    EXPECT_EQ(m.shadeLevel(3, 2, 2, CodingVariant::TwoWay), 135);
    // Ordered matrix divides by 6: 100 -> 155.
    EXPECT_EQ(m.shadeLevel(3, 2, 2, CodingVariant::OrderedMatrix), 155);
    // Relative by matrix: (3 + 1) / 6 * 200 = 133.3 -> 122.
    EXPECT_EQ(m.shadeLevel(3, 2, 4, CodingVariant::TwoWay), 122);
    // An infinite cell makes no share of the range: it reads as the lowest.
    const MatrixCoding inf = fourRows({0, 1, 2, std::numeric_limits<float>::infinity()});
    // Infinity over an infinite range is not a number, so the expected 255 pins the fallback.
    // Ranks need no division by the range: 1 is still rank 1 of 0..3, which gives 188.
    EXPECT_EQ(inf.shadeLevel(std::numeric_limits<double>::infinity(), 0, 3, CodingVariant::TwoWay), 255);
    EXPECT_EQ(inf.shadeLevel(1, 0, 1, CodingVariant::TwoWay), 188);
}

// Builds a file of three rows and two columns by hand. Three rows need two fusions; the second
// line is left to the caller, and an empty string still writes its line break. The lists after the
// fusions hold one number for each item, 2, 3, -1 for the rows, and close on -1.
std::string twoWayText(const std::string& fusionLine2) {
    using namespace tavrel::dendro;
    std::string s = "Dendtwowayprep\r\n123\r\nTitle\r\n";
    s += intField(3) + "\r\nR1\r\nR2\r\nR3\r\n";
    s += intField(1) + intField(2) + windowValueField(0.5) + "\r\n" + fusionLine2 + "\r\n";
    s += intField(2) + "\r\n" + intField(3) + "\r\n" + intField(-1) + "\r\n";
    s += "Columns\r\n" + intField(2) + "\r\nC1\r\nC2\r\n";
    s += intField(1) + intField(2) + windowValueField(1.0) + "\r\n";
    s += intField(2) + "\r\n" + intField(-1) + "\r\n";
    return s;
}

// Two fusion lines are written but one is empty, so the reader reports a single fusion. The text
// is compared byte for byte, which also pins the field widths and the CRLF line ends.
TEST(TwoWayModelTest, AFileWithAnEmptyFusionLineRoundTrips) {
    const std::string text = twoWayText("");
    const dd::DendrogramReadResult r = dd::parseDendrogram(text, dd::DendrogramKind::TwoWay);
    ASSERT_TRUE(r.ok) << r.error << " line " << r.errorLine;
    EXPECT_EQ(r.file.rows.fusions.size(), 1u);
    TwoWayDendrogram model;
    model.assign(r.file);
    const std::string again = dd::formatTwoWayForWindow(model.toFile());
    // The count is the number of items, and the empty line keeps its place.
    EXPECT_EQ(again, text);
    EXPECT_TRUE(dd::parseDendrogram(again, dd::DendrogramKind::TwoWay).ok);
}

// Changes both trees and the outlines, writes the model to text and reads it into a second model,
// so nothing checked at the end can come from the first model's memory.
TEST(TwoWayModelTest, SavingKeepsFlipsNamesAndOutlinesWithTheirColour) {
    const dd::DendrogramReadResult r =
        dd::parseDendrogram(twoWayText(dd::intField(1) + dd::intField(3) + dd::windowValueField(2.0)),
                            dd::DendrogramKind::TwoWay);
    ASSERT_TRUE(r.ok) << r.error;
    TwoWayDendrogram model;
    model.assign(r.file);
    // The fusions lie at 0.5 and 2.0, so the range is 2.0 - 0.5 = 1.5. Part 0 holds the rows and
    // part 1 the columns.
    EXPECT_FLOAT_EQ(model.parts[0].minDistance, 0.5f);
    EXPECT_FLOAT_EQ(model.parts[0].range, 1.5f);
    ASSERT_TRUE(model.parts[1].tree.flip(0)); // two single columns exchange places
    model.parts[0].tree.setRowName(2, "Third");
    // Corners are given as column, row, column, row, then colour and weight. These run backwards
    // on purpose: they must come back ordered as 0, 0, 1, 2.
    model.addOutline(1, 2, 0, 0, rgbColour(0x12, 0x34, 0x56), 3);
    // White sets all 24 colour bits; it has to survive the file as a colour of its own.
    model.addOutline(0, 1, 1, 1, 0x00ffffffu, 1);
    const dd::DendrogramReadResult back =
        dd::parseDendrogram(dd::formatTwoWayForWindow(model.toFile()), dd::DendrogramKind::TwoWay);
    ASSERT_TRUE(back.ok) << back.error;
    // Orders are counted from 0, so the flipped columns C2, C1 read 1, 0.
    EXPECT_EQ(back.file.columns.order, (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(back.file.rows.names[2], "Third");
    TwoWayDendrogram reread;
    reread.assign(back.file);
    ASSERT_EQ(reread.outlines.size(), 2u);
    const OutlineRecord& o = reread.outlines[0];
    EXPECT_EQ((std::vector<int>{o.StartColumn, o.StartRow, o.EndColumn, o.EndRow, o.Weight}),
              (std::vector<int>{0, 0, 1, 2, 3}));
    // Red sits in the low byte: 0x12, 0x34, 0x56 pack to 0x563412.
    EXPECT_EQ(o.Color, 0x563412u);
    EXPECT_EQ(reread.outlines[1].Color, 0x00ffffffu);
    EXPECT_EQ(reread.parts[1].itemAt(0), 1);
}

// Cell (2, 2) lies in the first two outlines and the one added later wins. Edges belong to an
// outline, as (0, 3) shows, and -1 means none. Corners are put in order when the outline is added,
// so the second starts at column 1.
TEST(TwoWayModelTest, ARightClickSelectsTheLaterOfOverlappingOutlines) {
    TwoWayDendrogram m;
    m.addOutline(0, 0, 3, 3, 1, 1);
    m.addOutline(2, 2, 1, 1, 2, 1); // given bottom-right first
    m.addOutline(5, 5, 6, 6, 3, 1);
    EXPECT_EQ(m.outlineAt(2, 2), 1);
    EXPECT_EQ(m.outlineAt(0, 3), 0);
    EXPECT_EQ(m.outlineAt(4, 4), -1);
    EXPECT_EQ(m.outlines[1].StartColumn, 1);
}

// The drag keeps the height it has already used up in start. Of 100 - 70 = 30 pixels it takes two
// spacings of 12, which puts start at 76 and leaves 6 over; without that remainder slow drags
// would lose pixels.
TEST(TwoWayModelTest, DraggingTwoAndAHalfSpacingsShiftsTwoAndKeepsTheRest) {
    NameDrag drag{100};
    int first = 0;
    EXPECT_TRUE(drag.moveTo(70, 12, first, 10)); // 30 pixels up: 2 rows, 6 pending
    EXPECT_EQ(first, 2);
    EXPECT_EQ(drag.start, 76);
    // Counted from start, 76 - 72 = 4 pixels are pending here, less than a spacing, so nothing
    // moves. At 64 it is exactly 12, which is enough for one row.
    EXPECT_FALSE(drag.moveTo(72, 12, first, 10)); // 4 more: 10 pending, nothing yet
    EXPECT_EQ(first, 2);
    EXPECT_TRUE(drag.moveTo(64, 12, first, 10)); // 12 pending: one more
    EXPECT_EQ(first, 3);
    // Down beyond the top: stays at 0.
    NameDrag back{0};
    int f2 = 0;
    EXPECT_FALSE(back.moveTo(40, 12, f2, 10));
    EXPECT_EQ(f2, 0);
    // Never past the last row.
    NameDrag far{1000};
    int f3 = 0;
    // 1000 pixels are 83 spacings, far more than ten rows. The move is refused as a whole and not
    // cut to the last row: the first row stays 0.
    EXPECT_FALSE(far.moveTo(0, 12, f3, 10));
    EXPECT_EQ(f3, 0);
}

// The 300 in the expected places is the default dendrogram length, which the test leaves alone.
// The columns start by the same sum as the rows, with the row name width in it: 6 + 40 + 6 - 1 =
// 51.
TEST(TwoWayLayoutTest, WithBothScalesOffTheRowsFollowTheColumnNames) {
    TDendrogramOptions o;
    o.DistanceScaleTwoWay = false;
    o.InformationScaleTwoWay = false;
    o.ClusterTitle = false;
    o.LineSpacing = 12;
    TwoWayMetrics m;
    m.maxLabelHeight = 14;
    m.maxRowNameWidth = 40;
    m.maxColumnNameWidth = 30;
    const TwoWayLayout g = TwoWayLayout::compute(o, m, 5, 4, 0, 0);
    EXPECT_EQ(g.c, 0);
    EXPECT_EQ(g.d, 0);
    // gy = 6 + 30 + 6 + (6 - 7) = 41 below the column leaves at 6 + 300.
    EXPECT_EQ(g.columnLeavesY, 306);
    EXPECT_EQ(g.rowRegionTop, 347);
    EXPECT_EQ(g.rowScaleTop, g.rowRegionTop);
    EXPECT_EQ(g.columnRegionLeft, 6 + 300 + 51);
    // Shifting two rows moves the first row up by two spacings and shrinks the drawing.
    const TwoWayLayout s = TwoWayLayout::compute(o, m, 5, 4, 2, 0);
    // Two hidden rows take 2 * 12 = 24 pixels off both the top of the first row and the height;
    // the region where the rows are shown does not depend on the shift.
    EXPECT_EQ(s.rowTop, g.rowTop - 24);
    EXPECT_EQ(s.height, g.height - 24);
    EXPECT_EQ(g.height, 12 * 4 + 347 + 14 + 6); // L < label height: e = 14
}

// Replacing a file goes through a temporary file next to it and a rename, so a write that fails
// midway cannot leave half a file behind under the real name.
TEST(TwoWayModelTest, AFailedWriteLeavesTheOldFileWhole) {
    testsupport::TempDir dir;
    const std::string path = (dir.path() / "kept.twd").string();
    ASSERT_TRUE(writeFileReplacing(path, "first"));
    // A folder in the way of the replacement: the rename fails.
    const std::string blocked = (dir.path() / "folder").string();
    // The folder is given content because some platforms let a rename replace an empty one.
    std::filesystem::create_directories(std::filesystem::path(blocked) / "inside");
    EXPECT_FALSE(writeFileReplacing(blocked, "second"));
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    // Here the parent folder does not exist, so the write fails before there is anything to
    // rename.
    EXPECT_FALSE(writeFileReplacing((dir.path() / "missing" / "x.twd").string(), "x"));
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "first");
    // The temporary file of the successful first write must be gone as well.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp~"));
}

} // namespace

// The steps form one walk: each starts from the shift the one before left. The return value tells
// whether anything moved, and at least one row and one column stay in view, so three rows stop at
// 2 and two columns at 1.
TEST(TwoWayModelTest, CtrlKeysShiftRowsAndColumnsOutOfViewWithinTheirCounts) {
    const dd::DendrogramReadResult r = dd::parseDendrogram(twoWayText(""), dd::DendrogramKind::TwoWay);
    ASSERT_TRUE(r.ok) << r.error;
    TwoWayDendrogram model;
    model.assign(r.file); // 3 rows, 2 columns
    using Shift = TwoWayDendrogram::ViewShift;
    struct Step {
        Shift shift;
        bool changed;
        int firstRow, firstColumn;
    };
    const Step steps[] = {
        {Shift::ShowAll, false, 0, 0}, {Shift::ColumnOut, true, 0, 1}, {Shift::ColumnOut, false, 0, 1},
        {Shift::ColumnIn, true, 0, 0}, {Shift::ColumnIn, false, 0, 0}, {Shift::RowOut, true, 1, 0},
        {Shift::RowOut, true, 2, 0},   {Shift::RowOut, false, 2, 0},   {Shift::RowIn, true, 1, 0},
        {Shift::ShowLast, true, 2, 1}, {Shift::ShowLast, false, 2, 1}, {Shift::ShowAll, true, 0, 0},
    };
    int i = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(model.shiftView(s.shift), s.changed) << "step " << i;
        EXPECT_EQ(model.firstVisible[0], s.firstRow) << "step " << i;
        EXPECT_EQ(model.firstVisible[1], s.firstColumn) << "step " << i;
        ++i;
    }
}

// The file's date may equal either of the two dates given; an empty one matches nothing, and a
// single second apart is a mismatch. For the sizes an empty text means they agree, and otherwise
// the text names the matrix's count.
TEST(TwoWayModelTest, TheMatrixMustMatchTheFileInDateAndSize) {
    const std::string file = "3/4/2026 1:02:03 PM";
    EXPECT_TRUE(matrixDateMatches(file, file, ""));
    EXPECT_TRUE(matrixDateMatches(file, "other", file));
    EXPECT_FALSE(matrixDateMatches(file, "other", ""));
    EXPECT_FALSE(matrixDateMatches(file, "other", "3/4/2026 1:02:04 PM"));
    EXPECT_EQ(matrixSizeMismatch(3, 2, 3, 2), "");
    EXPECT_EQ(matrixSizeMismatch(4, 2, 3, 2),
              "Rows of main matrix of 4 does not match rows of dendrogram graph file.");
    EXPECT_EQ(matrixSizeMismatch(3, 5, 3, 2),
              "Columns of main matrix of 5 does not match columns of dendrogram graph file.");
    // Rows are checked first.
    EXPECT_EQ(matrixSizeMismatch(1, 1, 3, 2),
              "Rows of main matrix of 1 does not match rows of dendrogram graph file.");
}
