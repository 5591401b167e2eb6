/*
 * Checks the score exports from end to end: the number formats, the text file, the sheet as CSV
 * and as a workbook, and the columns added to an existing matrix file. Tests that need many points
 * take them from makePoints, whose coordinates follow a simple rule, so a value expected far down
 * a file can be worked out by hand. Files go into a temporary folder and are compared as lines,
 * bytes or cells read back. Two progress sinks take the place of a gauge: one records what it is
 * told and can cancel, the other lets the writer run on.
 */
#include "graphs/common/core/ScoreExport.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/ScoresToMatrixWriter.h"
#include "base/core/ProgressSink.h"
#include "matrix/core/MatrixCellReader.h"
#include "matrix/core/QelMatrixWriter.h"
#include "matrix/core/QelMemoryMatrix.h"
#include "matrix/core/QelScanner.h"
#include "workbook/core/SheetGrid.h"
#include "workbook/core/XlsxReader.h"

#include "TempDir.h"
#include "Tolerance.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace graphs;
namespace app = tavrel::app;

namespace {

// Counts its steps and asks to cancel at the given one (0: never).
class CountingProgress : public app::ProgressSink {
  public:
    explicit CountingProgress(int cancelAt = 0) : cancelAt_(cancelAt) {}
    bool start(const std::string& text) override {
        started = text;
        return true;
    }
    bool step(int permille) override {
        last = permille;
        // The test for zero comes first and short-circuits, so steps stays 0 when no cancel is
        // wanted. With cancelAt 3 the first two calls count 1 and 2 and return true; the third
        // gives 3 < 3, which is false and asks the writer to stop.
        return cancelAt_ == 0 || ++steps < cancelAt_;
    }
    void finish() override { finished = true; }
    std::string started;
    // Stays -1 until the first step call, so no progress at all differs from progress at 0.
    int last = -1;
    int steps = 0;
    bool finished = false;

  private:
    int cancelAt_;
};

// Point i, from 0, is named "sp" plus i + 1, and its axes hold i + 1 times 0.5, -0.25 and 2.5; the
// 40th is 20, -10, 100. The factors are multiples of a quarter, so floats hold the products
// exactly at the sizes used here and expected texts need no rounding. With 2 axes the third
// coordinate stays as the record was created.
std::vector<TGraphRec> makePoints(int n, int axes) {
    std::vector<TGraphRec> points(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        TGraphRec& p = points[static_cast<std::size_t>(i)];
        p.Name = "sp" + std::to_string(i + 1);
        for (int a = 0; a < axes; ++a)
            p.Coordinates[static_cast<std::size_t>(a)] =
                static_cast<float>((i + 1) * (a == 1 ? -0.25 : 0.5 + a));
    }
    return points;
}

// Splits at line feeds and drops a carriage return before them. A line break at the very end adds
// no empty entry, so the size of the result is the number of rows written.
std::vector<std::string> fileLines(const std::filesystem::path& file) {
    std::istringstream in(testsupport::readFileBytes(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

} // namespace

TEST(ScoreExportFormats, NumbersUseThePointAndTheirFixedForms) {
    struct Case {
        double value;
        const char* fixedFive;
        const char* centroid;
    };
    // -0.000001 rounds to zero at five decimals and must then lose its minus sign. The centroid
    // form drops the zero before the point, also behind a minus (-0.25 gives -.25000), but keeps
    // any other whole part, as in -1.00000.
    const Case cases[] = {
        {0.1234, "0.12340", ".12340"},    {-1.0, "-1.00000", "-1.00000"},
        {0.25, "0.25000", ".25000"},      {-0.25, "-0.25000", "-.25000"},
        {-0.000001, "0.00000", ".00000"}, {12345.678901, "12345.67890", "12345.67890"},
        {0.0, "0.00000", ".00000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScoreExport::FixedFive(c.value), c.fixedFive) << c.value;
        EXPECT_EQ(ScoreExport::CentroidMean(c.value), c.centroid) << c.value;
    }
    // The single is widened before it is written, so the widening shows.
    EXPECT_EQ(ScoreExport::GeneralFifteen(0.1234f), "0.123400002717972");
    // A float that is exact in binary gets no trailing zeros, unlike in the two fixed forms.
    EXPECT_EQ(ScoreExport::GeneralFifteen(-2.5f), "-2.5");
}

// The count is padded to seven characters and covers the points only, not the tip line that
// follows them. Point names fill 12 characters and the tip name 13, so the tip's numbers stand one
// column further right.
TEST(ScoreExportText, GraphLayoutWithBiplotTipsAfterThePoints) {
    std::vector<TGraphRec> points = makePoints(2, 3);
    ScoreTextTable t;
    t.title = "NMS of plots";
    t.count = 2;
    t.entity = "Species";
    t.axisCount = 3;
    // The table keeps only the address, so the vector must outlive every TextLines call below.
    t.points = &points;
    t.lines = {{"Elevation", {0.5, -0.75, 1.0}}};
    t.lineNameWidth = 13;
    t.lineValueCount = 3;
    const std::vector<std::string> lines = ScoreExport::TextLines(t);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "NMS of plots");
    EXPECT_EQ(lines[1], "      2 Species");
    //             name(12)   axis 1 (12) axis 2 (12) axis 3 (12)
    EXPECT_EQ(lines[2], "sp1              0.50000    -0.25000     2.50000");
    EXPECT_EQ(lines[3], "sp2              1.00000    -0.50000     5.00000");
    EXPECT_EQ(lines[4], "Elevation         0.50000    -0.75000     1.00000"); // name in 13

    // A two-axis graph writes two numbers per line.
    t.axisCount = 2;
    t.lines.clear();
    // Index 2 is the first point, after the title and count lines.
    EXPECT_EQ(ScoreExport::TextLines(t)[2], "sp1              0.50000    -0.25000");
}

TEST(ScoreExportText, ReadsBackThroughTheGraphFileReader) {
    testsupport::TempDir dir;
    const std::vector<TGraphRec> points = makePoints(25, 3);
    ScoreTextTable t;
    t.title = "Exported rows";
    t.count = 25;
    t.entity = "points";
    t.axisCount = 3;
    t.points = &points;
    const std::string path = dir.file("rows.gph").string();
    ASSERT_TRUE(ScoreExport::WriteText(path, t).ok());

    GraphPointSet set;
    ASSERT_TRUE(readGraphFile(path, set).ok());
    EXPECT_EQ(set.title, "Exported rows");
    ASSERT_EQ(set.points.size(), 25u);
    EXPECT_TRUE(set.hasThirdAxis);
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(set.points[i].Name, points[i].Name);
        // The text carries five decimals, so the tolerance is half a unit of the last one.
        for (std::size_t a = 0; a < 3; ++a)
            EXPECT_NEAR(set.points[i].Scores[a], points[i].Coordinates[a], 5e-6);
    }
}

TEST(ScoreExportText, UnwritableFolderReportsAndLeavesNothing) {
    ScoreTextTable t;
    // The failure comes back as a result whose message ends in the full path.
    const ScoreExportResult r = ScoreExport::WriteText("/nonexistent-folder/x.gph", t);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.message, "File access error /nonexistent-folder/x.gph");
}

// Four rows stand above the data: point count with entity, axis count, column types and axis
// names. The n-th point is therefore at index n + 3, which puts sp40 at 43 and makes 44 lines.
TEST(ScoreExportSheet, FortySpeciesOnThreeAxesHaveTheMatrixHeaderRows) {
    testsupport::TempDir dir;
    const std::vector<TGraphRec> points = makePoints(40, 3);
    const std::string path = dir.file("species.csv").string();
    ASSERT_TRUE(ScoreExport::WriteSheet(path, ScoreExport::ScoresSheet(points, "Species", 3, {})).ok());
    const std::vector<std::string> lines = fileLines(path);
    ASSERT_EQ(lines.size(), 44u); // A1:D44
    EXPECT_EQ(lines[0], "40,Species,,");
    EXPECT_EQ(lines[1], "3,Axes,,");
    EXPECT_EQ(lines[2], ",Q,Q,Q");
    EXPECT_EQ(lines[3], ",Axis 1,Axis 2,Axis 3");
    EXPECT_EQ(lines[4], "sp1,0.5,-0.25,2.5");
    EXPECT_EQ(lines[43], "sp40,20,-10,100");
}

TEST(ScoreExportSheet, TwoAxesLeaveColumnDEmptyButKeepItsQ) {
    testsupport::TempDir dir;
    const std::vector<TGraphRec> points = makePoints(3, 2);
    ScoreSheetNames names;
    // Starts from the default axis names and blanks the third, so the header row ends in an empty
    // cell while the row keeps its four columns.
    names.z.clear();
    const std::string path = dir.file("two.csv").string();
    ASSERT_TRUE(ScoreExport::WriteSheet(path, ScoreExport::ScoresSheet(points, "Plots", 2, names)).ok());
    const std::vector<std::string> lines = fileLines(path);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1], "2,Axes,,");
    EXPECT_EQ(lines[2], ",Q,Q,Q");
    EXPECT_EQ(lines[3], ",Axis 1,Axis 2,");
    EXPECT_EQ(lines[6], "sp3,1.5,-0.75,");
}

TEST(ScoreExportSheet, FortyThousandPointsAreAllWritten) {
    testsupport::TempDir dir;
    const std::vector<TGraphRec> points = makePoints(40000, 3);
    const std::string csv = dir.file("big.csv").string();
    CountingProgress progress;
    ASSERT_TRUE(
        ScoreExport::WriteSheet(csv, ScoreExport::ScoresSheet(points, "Plots", 3, {}), &progress).ok());
    const std::vector<std::string> lines = fileLines(csv);
    ASSERT_EQ(lines.size(), 40004u);
    // Index 32001 less 3 gives point 31998, whose axes are 15999, -7999.5 and 79995.
    EXPECT_EQ(lines[32001], "sp31998,15999,-7999.5,79995");
    EXPECT_EQ(lines[40003], "sp40000,20000,-10000,100000");
    // The gauge text names the file without its folder. Progress is in thousandths, so a last step
    // of 1000 means complete.
    EXPECT_EQ(progress.started, "Exporting big.csv");
    EXPECT_EQ(progress.last, 1000);
    EXPECT_TRUE(progress.finished);

    // The workbook holds every row as well.
    const std::string xlsx = dir.file("big.xlsx").string();
    ASSERT_TRUE(ScoreExport::WriteSheet(xlsx, ScoreExport::ScoresSheet(points, "Plots", 3, {})).ok());
    app::XlsxReader reader;
    ASSERT_TRUE(reader.openFile(xlsx));
    app::SheetGrid grid;
    ASSERT_TRUE(reader.readSheet(0, grid));
    // The grid is finished after reading and before any lookup. It counts rows and columns from 0,
    // so the last of 40004 rows is 40003 and column 2 holds the second axis.
    grid.finish();
    EXPECT_EQ(grid.lastRow(), 40003);
    EXPECT_EQ(grid.text(0, 0), "40000");
    EXPECT_EQ(grid.text(2, 3), "Q");
    EXPECT_EQ(grid.text(40003, 0), "sp40000");
    EXPECT_EQ(grid.text(40003, 2), "-10000");
}

TEST(ScoreExportSheet, CancelInTheGaugeLeavesTheOldFile) {
    testsupport::TempDir dir;
    const auto path = dir.file("keep.csv");
    testsupport::writeFileBytes(path, "old contents\r\n");
    const std::vector<TGraphRec> points = makePoints(500, 3);
    // The third step call is answered with false, while the export is still under way.
    CountingProgress progress(3);
    const ScoreExportResult r =
        ScoreExport::WriteSheet(path.string(), ScoreExport::ScoresSheet(points, "Plots", 3, {}), &progress);
    EXPECT_EQ(r.status, ScoreExportResult::Status::Cancelled);
    EXPECT_EQ(testsupport::readFileBytes(path), "old contents\r\n");
    // The gauge has to be closed after a cancel too.
    EXPECT_TRUE(progress.finished);
    // Only keep.csv may be in the folder; a half-written temporary file left behind would make the
    // count 2.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()),
        1);
}

TEST(ScoreExportSheet, TipsAndCentroidsBlocks) {
    const std::vector<ScoreLine> tips = {{"pH", {0.5, -1.25, 0}}, {"Depth, m", {2, 3, 0}}};
    const ScoreSheet t = ScoreExport::JointPlotTipsSheet(tips, 2, {});
    // One header row, two tips and a closing empty row.
    EXPECT_EQ(t.rows, 4);
    std::vector<std::string> lines;
    // The same four cells serve each row, so cell() must overwrite what the row before left there.
    // Otherwise the last line would repeat the Depth values instead of being ",,,".
    std::vector<SheetCell> cells(4);
    for (std::int64_t r = 0; r < t.rows; ++r) {
        for (int c = 0; c < 4; ++c)
            t.cell(r, c, cells[static_cast<std::size_t>(c)]);
        lines.push_back(ScoreExport::CsvLine(cells));
    }
    EXPECT_EQ(lines[0], ",Axis 1,Axis 2,");
    EXPECT_EQ(lines[1], "pH,0.5,-1.25,");
    // The comma inside the name forces the quotes. The tip's third value is not written because
    // only two axes are asked for.
    EXPECT_EQ(lines[2], "\"Depth, m\",2,3,");
    EXPECT_EQ(lines[3], ",,,");

    // Three categories: title, count and legend title, three rows, one empty.
    const std::vector<ScoreLine> centroids = {{"A", {0.25, -0.25, 1}}, {"B", {1, 2, 3}}, {"C", {0, 0, 0}}};
    const ScoreSheet c = ScoreExport::CentroidsSheet(centroids, "NMS", "Habitat", 3);
    EXPECT_EQ(c.rows, 6);
    EXPECT_EQ(c.columns, 4);
    SheetCell cell;
    c.cell(1, 0, cell);
    EXPECT_EQ(cell.text, "3");
    c.cell(1, 1, cell);
    EXPECT_EQ(cell.text, "Habitat");
    // Row 2 is the first category, after the title and the count row; its means are stored as text
    // in the centroid form.
    c.cell(2, 1, cell);
    EXPECT_EQ(cell.text, ".25000");
    c.cell(2, 2, cell);
    EXPECT_EQ(cell.text, "-.25000");
    c.cell(5, 0, cell);
    EXPECT_EQ(cell.kind, SheetCell::Kind::Empty);
}

TEST(ScoreExportSheet, OldWorkbookFormatIsRefusedWithoutWriting) {
    testsupport::TempDir dir;
    const std::vector<TGraphRec> points = makePoints(3, 3);
    // The points are valid, so the refusal can only come from the .xls ending.
    const auto path = dir.file("old.xls");
    const ScoreExportResult r =
        ScoreExport::WriteSheet(path.string(), ScoreExport::ScoresSheet(points, "P", 3, {}));
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(std::filesystem::exists(path));
}

// ---- adding scores to a matrix ---------------------------------------------

namespace {

class SilentProgress : public app::ProgressSink {
  public:
    bool start(const std::string&) override { return true; }
    bool step(int) override { return true; }
    void finish() override {}
};

// 20 rows x 5 columns: four quantitative columns and one categorical.
void writeSecondMatrix(const std::filesystem::path& file) {
    app::QelMemoryMatrix m(20, 5);
    m.rowEntity = "Plots";
    m.columnEntity = "Variables";
    for (int r = 0; r < 20; ++r)
        m.rowNames[static_cast<std::size_t>(r)] = "plot" + std::to_string(r + 1);
    m.columnNames.assign({"Elev", "pH", "Slope", "Aspect", "Habitat"});
    m.columnTypes.assign({"Q", "Q", "Q", "Q", "C"});
    for (int r = 0; r < 20; ++r) {
        // Each number differs from the others, so a moved cell would show: row 19, column 3 holds
        // 190 + 3 + 0.125 = 193.125. The fraction is exact in binary.
        for (int c = 0; c < 4; ++c)
            m.at(r, c).setNumber(r * 10.0 + c + 0.125);
        m.at(r, 4).setText(r % 2 ? "wet" : "dry");
    }
    SilentProgress progress;
    // ASSERT_TRUE needs a void function and leaves only this helper, so the calling test runs on
    // after a failure.
    ASSERT_TRUE(app::QelMatrixWriter::write(file, m, progress).ok());
}

// Row and column count from 0 over the whole file: the first data row is 4, after the header rows,
// and column 0 holds the row names. EXPECT is used because ASSERT cannot stand in a function that
// returns a value.
double numberAt(app::MatrixCellReader& reader, std::int64_t row, std::uint32_t column) {
    app::MatrixCellRecord rec;
    EXPECT_TRUE(reader.readCell(row, column, rec));
    EXPECT_EQ(rec.kind, app::MatrixCellRecord::Kind::Number) << row << "," << column;
    return rec.number;
}

} // namespace

TEST(ScoresToMatrix, TwentyByFiveBecomesTwentyByEightWithQColumns) {
    testsupport::TempDir dir;
    const auto file = dir.file("second.qel");
    writeSecondMatrix(file);
    const std::vector<TGraphRec> points = makePoints(20, 3);
    SilentProgress progress;
    const app::QelWriteResult r =
        ScoresToMatrixWriter::AddScores(file.string(), points, 3, {"Axis 1", "NMS axis two long", "Axis 3"},
                                        progress, app::CellNumberFormatting{});
    ASSERT_TRUE(r.ok()) << r.message;

    // The scan has to come before the cell checks, since the reader builds its index from the row
    // offsets and data end found here.
    const app::QelScanResult scan = app::QelScanner::scanFile(file);
    EXPECT_EQ(scan.declaredRows, 20);
    EXPECT_EQ(scan.declaredColumns, 8);
    EXPECT_EQ(scan.rowEntity, "Plots");
    EXPECT_EQ(scan.columnEntity, "Variables");
    EXPECT_EQ(scan.columnTypes, "QQQQCQQQ");
    ASSERT_EQ(scan.rowNames.size(), 20u);
    EXPECT_EQ(scan.rowNames[19], "plot20");
    ASSERT_EQ(scan.columnNames.size(), 8u);
    EXPECT_EQ(scan.columnNames[5], "Axis 1");
    EXPECT_EQ(scan.columnNames[6], "NMS axis two"); // cut to 12
    EXPECT_EQ(scan.columnNames[7], "Axis 3");
    // The categorical column keeps its categories.
    const auto* habitat = scan.categoriesOf(5);
    ASSERT_NE(habitat, nullptr);
    ASSERT_EQ(habitat->size(), 2u);
    EXPECT_EQ((*habitat)[0].name, "dry");

    app::MatrixCellReader reader;
    ASSERT_TRUE(reader.open(file.string()));
    reader.buildIndex(scan.rowOffsets, scan.dataEnd);
    app::MatrixCellRecord name;
    // Row 23 is the 20th plot: four header rows plus 19.
    ASSERT_TRUE(reader.readCell(23, 0, name));
    EXPECT_EQ(name.text, "plot20");
    EXPECT_DOUBLE_EQ(numberAt(reader, 4, 1), 0.125); // old cells exactly
    EXPECT_DOUBLE_EQ(numberAt(reader, 23, 4), 193.125);
    // The new axes follow the five old columns, so axis 1 is column 6 and axis 3 is column 8.
    EXPECT_DOUBLE_EQ(numberAt(reader, 4, 6), 0.5);   // plot 1, axis 1
    EXPECT_DOUBLE_EQ(numberAt(reader, 4, 7), -0.25); // plot 1, axis 2
    EXPECT_DOUBLE_EQ(numberAt(reader, 23, 8), 50.0); // plot 20, axis 3
    EXPECT_DOUBLE_EQ(numberAt(reader, 23, 5), 2.0);  // plot 20 is "wet", the second category
}

TEST(ScoresToMatrix, RefusalsLeaveTheMatrixAsItWas) {
    testsupport::TempDir dir;
    const auto file = dir.file("second.qel");
    writeSecondMatrix(file);
    const std::string before = testsupport::readFileBytes(file);
    SilentProgress progress;
    struct Case {
        int points;
        int axes;
    };
    // One point too few, one too many, and the right number of points with no axes. All cases
    // share one file, which works because each must leave its bytes unchanged for the next.
    for (const Case c : {Case{19, 3}, Case{21, 2}, Case{20, 0}}) {
        const std::vector<TGraphRec> points = makePoints(c.points, 3);
        const app::QelWriteResult r =
            ScoresToMatrixWriter::AddScores(file.string(), points, c.axes, {"A", "B", "C"}, progress, {});
        EXPECT_FALSE(r.ok()) << c.points;
        EXPECT_FALSE(r.message.empty());
        EXPECT_EQ(testsupport::readFileBytes(file), before);
    }
    EXPECT_FALSE(ScoresToMatrixWriter::AddScores(dir.file("missing.qel").string(), makePoints(20, 3), 3,
                                                 {"A", "B", "C"}, progress, {})
                     .ok());
}
