// Distributions files as freqcurves7's own writer makes them, and
// hand-made version-10 and damaged files: the listed items with their true
// column numbers, the missing marker, the lognormal curve left out of the
// default selection, the cap of 32 series, the settings block and the
// counts checked against the file's size.
#include "graphs/plots/core/DistributionsFileReader.h"
#include "graphs/plots/core/DistributionsPoints.h"

#include "freqcurves7/DistribFileWriter.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using graphs::DistributionsReadStatus;

// Holds the open stream together with the file's length, since the reader takes both and checks
// the declared counts against the length. The path must exist: file_size throws for a missing
// file.
struct Opened {
    std::ifstream in;
    std::uint64_t size = 0;
    explicit Opened(const fs::path& p) : in(p, std::ios::binary), size(fs::file_size(p)) {}
};

// A file written by the library's writer: x = 1..rows, curve k holds
// 10k + row, except that row 2 of curve 1 is the missing marker.
fs::path writeWithLibrary(const fs::path& p, const std::vector<std::string>& names, int rows, bool discrete) {
    // The writer is driven in file order: open, lead, header, rows numbered from 1, close. The
    // EXPECT calls do not stop the helper, so a failed step is reported here and the caller's
    // checks still run.
    freqcurves::DistribFileWriter w;
    EXPECT_TRUE(w.open(p.string()));
    EXPECT_TRUE(w.writeLead());
    EXPECT_TRUE(w.writeHeader("Community data: Elevation", rows, discrete, names));
    // The first name is the x variable and has no curve of its own, so seven names give six
    // curves.
    const int curves = static_cast<int>(names.size()) - 1;
    std::vector<float> v(static_cast<std::size_t>(curves));
    for (int r = 1; r <= rows; ++r) {
        for (int k = 0; k < curves; ++k)
            v[static_cast<std::size_t>(k)] = static_cast<float>(10 * (k + 1) + r);
        // Set after the loop so that it overrides the 12 that curve 1 would hold in row 2. Every
        // file of two or more rows thus has one missing point in its first curve, which the counts
        // and the mean in the tests rely on.
        if (r == 2)
            v[0] = -99.9999f;
        EXPECT_TRUE(w.writeRow(r, static_cast<float>(r), v.data(), curves));
    }
    // Closed before the path is handed back, because the callers go on to open the file and take
    // its size.
    EXPECT_TRUE(w.close());
    return p;
}

// The column named "MISSING" is dropped from the items but still occupies its place in the rows.
// "Kernel 4" is therefore item 2 yet keeps column 4, and reading it by item position would fetch
// the wrong values.
TEST(DistributionsFileReader, LibraryFileListsItemsSkipsMissingWithTrueColumns) {
    testsupport::TempDir dir;
    const fs::path p = writeWithLibrary(
        dir.file("Distrib.gr"),
        {"Elevation", "Kernel 1", "Kernel 2", "MISSING", "Kernel 4", "Normal", "Lognormal"}, 5, false);
    Opened f(p);
    graphs::DistributionsHeader h;
    ASSERT_EQ(graphs::readDistributionsHeader(f.in, f.size, h), DistributionsReadStatus::Ok);
    EXPECT_EQ(h.NameWidth, 13);
    EXPECT_EQ(h.Title, "Community data: Elevation");
    EXPECT_EQ(h.RowCount, 5);
    // Counts the x variable and the "MISSING" column as well: 1 + 6 names.
    EXPECT_EQ(h.ColumnCount, 7);
    EXPECT_FLOAT_EQ(h.MissingValue, -99.9999f);
    EXPECT_EQ(h.ValueAxisTitle, "Density");
    EXPECT_FALSE(h.Discrete);
    EXPECT_EQ(h.XVariableName, "Elevation");
    const std::vector<std::pair<std::string, std::int32_t>> items = {
        {"Kernel 1", 1}, {"Kernel 2", 2}, {"Kernel 4", 4}, {"Normal", 5}, {"Lognormal", 6}};
    EXPECT_EQ(h.Items, items);
    EXPECT_TRUE(h.opensMultiple()); // the writer leaves the settings block zero
    EXPECT_EQ(h.singleIndex(), -1);
    // The lognormal curve is left out of the default selection.
    EXPECT_EQ(graphs::defaultDistributionSelection(h), (std::vector<int>{0, 1, 2, 3}));

    std::vector<graphs::TDistributionPoint> pts;
    // The two reads append to the same list, five rows each, so series 0 takes points 0 to 4 and
    // series 1 points 5 to 9. Point 6 is row 2 of column 4. A missing row still yields a point,
    // flagged as such, which keeps these positions fixed.
    graphs::readDistributionColumn(f.in, f.size, h, 1, 0, pts);
    graphs::readDistributionColumn(f.in, f.size, h, 4, 1, pts);
    ASSERT_EQ(pts.size(), 10u);
    EXPECT_EQ(pts[0].Name, "1");
    EXPECT_FLOAT_EQ(pts[0].Value[0], 1.0f);
    EXPECT_FLOAT_EQ(pts[0].Value[1], 11.0f);
    EXPECT_TRUE(pts[1].Missing); // the marker in column 1, row 2
    EXPECT_FALSE(pts[6].Missing);
    EXPECT_FLOAT_EQ(pts[6].Value[1], 42.0f); // column 4 = 10 * 4 + row
    EXPECT_EQ(pts[6].Series, 1);
}

// The two ways of numbering series differ. Within one file an item index that does not exist uses
// up no series number; across files a file that cannot be opened uses none either, but a file that
// opens without the item does use one and leaves its absent flag set.
TEST(DistributionsFileReader, PointsOfChosenItemsAndOfOneItemAcrossFilesWithTheirMean) {
    testsupport::TempDir dir;
    const fs::path a = writeWithLibrary(dir.file("a.gr"), {"Elevation", "Kernel 1", "Normal"}, 3, false);
    const fs::path c = writeWithLibrary(dir.file("c.gr"), {"Elevation", "Kernel 2"}, 3, false);
    const fs::path d = writeWithLibrary(dir.file("d.gr"), {"Elevation", "Normal"}, 3, false);
    // Items 1 and 0 of a.gr as series 0 and 1; item 5 does not exist.
    std::vector<graphs::TDistributionPoint> pts;
    graphs::DistributionSeriesFlags absent;
    absent.fill(true);
    // The numbers are positions in the item list, not columns, and their order sets the series
    // order: item 1 ("Normal") becomes series 0, 5 is skipped, and item 0 becomes series 1. Only
    // two series result, so the third flag stays true.
    ASSERT_TRUE(graphs::readDistributionsItemsOfFile(a.string(), {1, 5, 0}, pts, absent));
    ASSERT_EQ(pts.size(), 6u);
    EXPECT_EQ(pts[0].Series, 0);
    EXPECT_FLOAT_EQ(pts[0].Value[1], 21.0f); // "Normal" is curve 2: 10 * 2 + row 1
    EXPECT_EQ(pts[3].Series, 1);
    EXPECT_FLOAT_EQ(pts[3].Value[1], 11.0f);
    EXPECT_TRUE(pts[4].Missing);
    EXPECT_FALSE(absent[0] || absent[1]);
    EXPECT_TRUE(absent[2]);
    // "Normal" across a.gr, a file that is not there (no series), c.gr
    // without it (series 1, absent) and d.gr (series 2).
    pts.clear();
    // Set back to true because the call above cleared the first two flags; otherwise a false flag
    // below could be left over from it.
    absent.fill(true);
    ASSERT_TRUE(graphs::readDistributionAcrossFiles(
        {a.string(), dir.file("none.gr").string(), c.string(), d.string()}, "Normal", pts, absent));
    // Three points each from a.gr and d.gr; c.gr contributes none, so points 3 to 5 belong to
    // series 2.
    ASSERT_EQ(pts.size(), 6u);
    EXPECT_EQ(pts[0].Series, 0);
    EXPECT_EQ(pts[3].Series, 2);
    EXPECT_TRUE(pts[4].Missing); // curve 1 of d.gr, row 2
    EXPECT_FALSE(absent[0]);
    EXPECT_TRUE(absent[1]);
    EXPECT_FALSE(absent[2]);
    // The mean of the five points not missing: x (1+2+3+1+3)/5, y (21+22+23+11+13)/5.
    float mean[2] = {-1, -1};
    ASSERT_TRUE(graphs::meanOfDistributionPoints(pts, mean));
    EXPECT_FLOAT_EQ(mean[0], 2.0f);
    EXPECT_FLOAT_EQ(mean[1], 18.0f);
    for (auto& p : pts)
        p.Missing = true;
    // With no usable point the function returns false and leaves the earlier mean of 2 in place,
    // so a caller must look at the result before using the array.
    EXPECT_FALSE(graphs::meanOfDistributionPoints(pts, mean));
    EXPECT_FLOAT_EQ(mean[0], 2.0f);
    // One column of a file that is not there: nothing read.
    EXPECT_FALSE(graphs::readDistributionsColumnOfFile(dir.file("none.gr").string(), 1, pts));
}

// The discrete flag given to the writer comes back both as a flag and as the value axis title,
// "Frequency" here against "Density" for a continuous file.
TEST(DistributionsFileReader, LibraryDiscreteFileIsRecognised) {
    testsupport::TempDir dir;
    const fs::path p = writeWithLibrary(dir.file("d.gr"), {"Count", "Observed", "Poisson"}, 3, true);
    Opened f(p);
    graphs::DistributionsHeader h;
    ASSERT_EQ(graphs::readDistributionsHeader(f.in, f.size, h), DistributionsReadStatus::Ok);
    EXPECT_TRUE(h.Discrete);
    EXPECT_EQ(h.ValueAxisTitle, "Frequency");
}

// A hand-made file: version text, kind, title, counts, marker, axis title,
// settings block, names, type bytes and rows of (name, x, values).
constexpr std::int32_t kTrue = INT32_MIN; // the counts the rows and names really have

// The lead is 131 bytes: version at 0, kind at 36, title at 38, row count at 119, column count at
// 123 and marker at 127. Then come the axis title, 51 settings bytes, the names, one type byte per
// name, and the rows. With v.10 and two names the rows start at 131 + 9 + 51 + 18 + 2 = 211 and
// take 9 + 8 = 17 bytes each.
struct Built {
    std::string version = "Tavrel Graphs v.10";
    char kind = 4;
    std::int32_t rows = 0, cols = 0;
    std::int32_t declaredRows = kTrue, declaredCols = kTrue;
    float marker = -99.0f;
    std::string axis = "Freq.";
    std::uint8_t byte0 = 0;
    std::int16_t index = 0;
    std::vector<std::string> names;
    // Width of the axis title, of each column name and of each row name, so a wrong value shifts
    // everything after the lead. v.11 is looked for first, which settles a text holding both
    // versions; a text with neither gets 9.
    int w() const { return version.find("v.11") != std::string::npos ? 13 : 9; }
    std::string bytes(const std::vector<std::vector<float>>& data = {}) const {
        std::string s(131, '\0');
        std::memcpy(s.data(), version.data(), std::min<std::size_t>(23, version.size()));
        s[36] = kind;
        std::memcpy(s.data() + 38, "Hand made", 9);
        // The declared counts replace the real ones only in the lead. The names and rows written
        // below follow the vectors, which is how a file with false counts is made.
        const std::int32_t r = declaredRows == kTrue ? rows : declaredRows,
                           c = declaredCols == kTrue ? cols : declaredCols;
        std::memcpy(s.data() + 119, &r, 4);
        std::memcpy(s.data() + 123, &c, 4);
        std::memcpy(s.data() + 127, &marker, 4);
        std::string a(static_cast<std::size_t>(w()), '\0');
        std::memcpy(a.data(), axis.data(), std::min<std::size_t>(a.size(), axis.size()));
        s += a;
        std::string block(51, '\0');
        block[0] = static_cast<char>(byte0);
        // The item index is a 16-bit number at offset 29 of the settings block; byte 0 of the
        // block tells whether a single item is opened.
        std::memcpy(block.data() + 29, &index, 2);
        s += block;
        for (const std::string& n : names) {
            std::string f(static_cast<std::size_t>(w()), '\0');
            // Unlike the axis title, which may fill its field, a name always leaves a final NUL:
            // at most 8 characters for v.10 and 12 for v.11.
            std::memcpy(f.data(), n.data(), std::min<std::size_t>(f.size() - 1, n.size()));
            s += f;
        }
        s += std::string(names.size(), 'Q');
        // Each data row starts with the x value, so {1, 5, 6} is x = 1 followed by the values of
        // columns 1 and 2.
        for (std::size_t i = 0; i < data.size(); ++i) {
            std::string f(static_cast<std::size_t>(w()), '\0');
            const std::string n = "row" + std::to_string(i + 1);
            std::memcpy(f.data(), n.data(), n.size());
            s += f;
            for (float v : data[i])
                s.append(reinterpret_cast<const char*>(&v), 4);
        }
        return s;
    }
};

// Points are read only after an Ok header, so for a refused file the caller's list stays as it
// was. Column 1 is the first curve, column 0 being x.
DistributionsReadStatus readBytes(const std::string& bytes, graphs::DistributionsHeader& h,
                                  std::vector<graphs::TDistributionPoint>* pts = nullptr, int column = 1) {
    std::istringstream in(bytes);
    const DistributionsReadStatus st = graphs::readDistributionsHeader(in, bytes.size(), h);
    if (st == DistributionsReadStatus::Ok && pts)
        graphs::readDistributionColumn(in, bytes.size(), h, column, 0, *pts);
    return st;
}

TEST(DistributionsFileReader, VersionsKindAndSettings) {
    struct Case {
        const char* name;
        std::string version;
        char kind;
        DistributionsReadStatus status;
        int w;
    };
    const std::string both = std::string("v.10 and v.11");
    // The explicit length of 11 keeps the NUL and the "v.11" behind it; without it the string
    // would end at "Graphs" and the case would prove nothing.
    const std::string afterNul = std::string("Graphs\0v.11", 11);
    const Case cases[] = {
        {"v.10", "PC Graphs v.10", 4, DistributionsReadStatus::Ok, 9},
        {"v.11", "Graphs v.11", 4, DistributionsReadStatus::Ok, 13},
        {"both texts read as v.11", both, 4, DistributionsReadStatus::Ok, 13},
        {"text after a NUL is not looked at", afterNul, 4, DistributionsReadStatus::Unsupported, 0},
        {"no version", "Graphs v.9", 4, DistributionsReadStatus::Unsupported, 0},
        {"wrong kind", "Graphs v.11", 3, DistributionsReadStatus::Unsupported, 13},
    };
    for (const Case& c : cases) {
        Built b;
        b.version = c.version;
        b.kind = c.kind;
        b.rows = 2;
        b.cols = 2;
        b.names = {"X", "Obs"};
        graphs::DistributionsHeader h;
        EXPECT_EQ(readBytes(b.bytes({{1, 2}, {3, 4}}), h), c.status) << c.name;
        // The width is compared only for accepted files; the widths listed with the refused cases
        // are not checked.
        if (c.status == DistributionsReadStatus::Ok) {
            EXPECT_EQ(h.NameWidth, c.w) << c.name;
        }
    }
    // Settings: byte 0 non-zero and an index inside the items open single
    // mode on that item; 0 and an index past the items are not applied.
    for (const auto& [index, expected] :
         std::vector<std::pair<std::int16_t, int>>{{2, 2}, {0, -1}, {3, -1}}) {
        // The three items A, B and C have indexes 0 to 2. Index 2 is applied and 3 is past the
        // end, while 0 counts as no choice although item 0 exists. Single mode stays on in all
        // three cases, so singleIndex can be -1 with opensMultiple false.
        Built b;
        b.byte0 = 1;
        b.index = index;
        b.cols = 4;
        b.names = {"X", "A", "B", "C"};
        graphs::DistributionsHeader h;
        ASSERT_EQ(readBytes(b.bytes(), h), DistributionsReadStatus::Ok);
        EXPECT_FALSE(h.opensMultiple());
        EXPECT_EQ(h.singleIndex(), expected) << index;
        EXPECT_TRUE(h.Discrete); // "Freq."
    }
}

TEST(DistributionsFileReader, FortyColumnsAreCappedAtThirtyTwo) {
    Built b;
    b.version = "Graphs v.11"; // names of up to 12 characters
    b.cols = 41;
    b.names.push_back("X");
    // Column k is item k - 1, so the two lognormal names land on items 2 and 3.
    for (int k = 1; k <= 40; ++k)
        b.names.push_back(k == 3 ? "Lognorm" : k == 4 ? "Lognormal" : "C" + std::to_string(k));
    graphs::DistributionsHeader h;
    ASSERT_EQ(readBytes(b.bytes(), h), DistributionsReadStatus::Ok);
    ASSERT_EQ(h.Items.size(), 40u);
    const std::vector<int> sel = graphs::defaultDistributionSelection(h);
    // Leaving out two of 40 items gives 38, which the cap cuts to 32: items 0 and 1, then 4 to 33.
    // The exclusion comes before the cap; the other way round only 30 would remain.
    ASSERT_EQ(sel.size(), 32u);
    EXPECT_EQ(sel[2], 4); // items 2 and 3 (the lognormal curves) are left out
    EXPECT_EQ(sel.back(), 33);
}

// An overlarge row count is tolerated because reading can stop where the rows end, but a bad
// column count is refused: the names and the row length depend on it. A negative row count is
// refused too, not taken as zero rows.
TEST(DistributionsFileReader, CountsAreCheckedAgainstTheFileSize) {
    struct Case {
        const char* name;
        std::int32_t rows, cols;
        DistributionsReadStatus status;
        std::size_t points;
    };
    const Case cases[] = {
        {"true counts", 3, 3, DistributionsReadStatus::Ok, 3},
        // A row count far beyond the file: only the rows present are read.
        {"huge row count", 2000000000, 3, DistributionsReadStatus::Ok, 3},
        {"negative rows", -5, 3, DistributionsReadStatus::ShortRead, 0},
        {"huge column count", 3, 2000000000, DistributionsReadStatus::ShortRead, 0},
        {"no columns", 3, 0, DistributionsReadStatus::ShortRead, 0},
        {"negative columns", 3, -7, DistributionsReadStatus::ShortRead, 0},
    };
    for (const Case& c : cases) {
        Built b;
        b.rows = 3;
        b.cols = 3;
        b.declaredRows = c.rows;
        b.declaredCols = c.cols;
        b.names = {"X", "A", "B"};
        graphs::DistributionsHeader h;
        std::vector<graphs::TDistributionPoint> pts;
        // Row 2 holds the marker -99 in column 1 and still counts, hence three points and not two.
        EXPECT_EQ(readBytes(b.bytes({{1, 5, 6}, {2, -99, 7}, {3, 8, 9}}), h, &pts), c.status) << c.name;
        EXPECT_EQ(pts.size(), c.points) << c.name;
    }
    // A short last row ends the column; the rows before it stay.
    Built b;
    b.rows = 3;
    b.cols = 2;
    b.names = {"X", "A"};
    std::string bytes = b.bytes({{1, 5}, {2, -99}, {3, 8}});
    // Cuts the last 4-byte value in half. The header is whole and still reads as Ok; only the
    // third row is lost.
    bytes.resize(bytes.size() - 2);
    graphs::DistributionsHeader h;
    std::vector<graphs::TDistributionPoint> pts;
    ASSERT_EQ(readBytes(bytes, h, &pts), DistributionsReadStatus::Ok);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_TRUE(pts[1].Missing);
    EXPECT_EQ(pts[1].Name, "row2");
    // A short header is quiet.
    EXPECT_EQ(readBytes(bytes.substr(0, 130), h), DistributionsReadStatus::ShortHeader);
    // The case above stops one byte short of the 131-byte lead, which is a short header. This one
    // has the lead and the 9-byte axis title but only 20 of the 51 settings bytes, which is a
    // short read.
    EXPECT_EQ(readBytes(bytes.substr(0, 131 + 9 + 20), h), DistributionsReadStatus::ShortRead);
}

TEST(DistributionsFileReader, SaveCopyPatchesTheSettingsBlock) {
    testsupport::TempDir dir;
    // The same path is rewritten on each pass, so every version starts from unpatched bytes. The
    // text without a version is patched too, at the 9-wide position, although the header reader
    // refuses such a file.
    for (const char* version : {"Graphs v.10", "Graphs v.11", "no version"}) {
        Built b;
        b.version = version;
        b.cols = 4;
        b.names = {"X", "A", "MISSING", "B"};
        const std::string original = b.bytes();
        const fs::path p = dir.file("copy.gr");
        testsupport::writeFileBytes(p, original);
        ASSERT_TRUE(graphs::patchDistributionsSettings(p.string(), 1)) << version;
        const std::string patched = testsupport::readFileBytes(p);
        ASSERT_EQ(patched.size(), original.size());
        // The settings block follows the lead and the axis title, at 140 or, for v.11, at 144.
        // Byte 0 becomes 1 to switch on single mode, and the low byte of the index, 29 further on,
        // becomes the 1 passed in. Every other byte must match the original, including the index's
        // high byte, already zero.
        const std::size_t at = 131 + (std::string(version).find("v.11") != std::string::npos ? 13 : 9);
        for (std::size_t i = 0; i < patched.size(); ++i) {
            if (i == at) {
                EXPECT_EQ(patched[i], 1) << version;
            } else if (i == at + 29) {
                EXPECT_EQ(patched[i], 1) << version;
            } else {
                EXPECT_EQ(patched[i], original[i]) << version << " byte " << i;
            }
        }
    }
    EXPECT_FALSE(graphs::patchDistributionsSettings(dir.file("absent.gr").string(), 1));
}

} // namespace
