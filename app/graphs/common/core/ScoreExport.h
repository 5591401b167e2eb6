// The score exports of the ordination graphs (the two-dimensional graph and
// the three-dimensional one share them): the plotted coordinates of the
// points, the joint-plot tips and the group centroids, written either in
// the graph-file layout (a title line, a count line, then a 12-character
// name and 12-column numbers per line, so that the file opens again as a
// graph file) or as a spreadsheet block in the program's matrix layout
// (comma-separated text or an .xlsx workbook).
//
// Every point is written, however many there are, and numbers always use
// '.' so that the files read back whatever the user's locale. Each file is
// built beside its target and renamed over it only when complete: a failed
// or cancelled export leaves an existing file as it was.
#pragma once

#include "base/core/TGraphRec.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tavrel::app {
class ProgressSink;
}

namespace graphs {

// A line of an export that is not a graph point: a joint-plot tip or a
// group centroid.
struct ScoreLine {
    std::string name;
    std::array<double, 3> values{};
};

// What a graph-layout text export writes.
struct ScoreTextTable {
    std::string title;                              // line 1
    std::int64_t count = 0;                         // line 2: right-aligned in 7
    std::string entity;                             // line 2: after one blank
    int axisCount = 0;                              // numbers per point line
    const std::vector<TGraphRec>* points = nullptr; // plotted coordinates
    std::vector<ScoreLine> lines;                   // after the points
    int lineNameWidth = 12;                         // 13 for the biplot tips after column scores
    int lineValueCount = 0;                         // numbers per extra line
};

// One cell of a spreadsheet block.
struct SheetCell {
    enum class Kind { Empty, Text, Number };
    Kind kind = Kind::Empty;
    std::string text; // Windows-1252
    double number = 0.0;
    void setEmpty() { kind = Kind::Empty; }
    void setText(std::string t) {
        kind = Kind::Text;
        text = std::move(t);
    }
    void setNumber(double v) {
        kind = Kind::Number;
        number = v;
    }
};

// A rectangular block of cells from A1 on, produced cell by cell (row by
// row, columns ascending) so that a large export is never held whole.
struct ScoreSheet {
    std::int64_t rows = 0;
    int columns = 0;
    std::function<void(std::int64_t row, int column, SheetCell& out)> cell;
};

// The names the parameters dialog gives a spreadsheet export.
struct ScoreSheetNames {
    std::string x = "Axis 1";
    std::string y = "Axis 2";
    std::string z = "Axis 3";
    std::string species = "Axes";
};

struct ScoreExportResult {
    enum class Status { Ok, Failed, Cancelled };
    Status status = Status::Ok;
    std::string message; // the text to show on failure
    std::string reason;  // why a write failed, in the system's words
    bool ok() const { return status == Status::Ok; }
};

class ScoreExport {
  public:
    // "0.00000": five decimals, '.' as separator, no thousands separator.
    static std::string FixedFive(double value);
    // A coordinate's text in a spreadsheet: the single value widened to
    // double in general form with 15 significant digits and '.'.
    static std::string GeneralFifteen(float value);
    // "#.00000": five decimals, no digit before the point when the integer
    // part is 0 (".25000", "-.25000").
    static std::string CentroidMean(double value);

    // The text lines of a graph-layout export, without line ends.
    static std::vector<std::string> TextLines(const ScoreTextTable& table);
    // Writes the graph-layout export (CRLF line ends).
    static ScoreExportResult WriteText(const std::string& path, const ScoreTextTable& table);

    // The scores block: row 0 the count and the entity name, row 1 the
    // axis count and the species name, row 2 "Q" three times, row 3 the
    // axis names, then one row per point with its name and its plotted
    // coordinates as texts (a column beyond `axisCount` empty).
    static ScoreSheet ScoresSheet(const std::vector<TGraphRec>& points, const std::string& entity,
                                  int axisCount, const ScoreSheetNames& names);
    // The joint-plot tips block: row 0 the axis names, then per tip its
    // name and its values as numbers (`valueCount` of them), one empty row
    // after them.
    static ScoreSheet JointPlotTipsSheet(const std::vector<ScoreLine>& tips, int valueCount,
                                         const ScoreSheetNames& names);
    // The centroids block: row 0 the title, row 1 the category count and
    // the legend title, then per category its name and its means, one
    // empty row after them.
    static ScoreSheet CentroidsSheet(const std::vector<ScoreLine>& centroids, const std::string& title,
                                     const std::string& legendTitle, int axisCount);

    // Writes a block: an .xlsx workbook when the name ends in ".xlsx",
    // comma-separated text otherwise (".xls" is refused: no writer of that
    // format is offered). `progress`, when given, shows "Exporting " and
    // the file name and moves per row; a cancel there leaves the target as
    // it was.
    static ScoreExportResult WriteSheet(const std::string& path, const ScoreSheet& sheet,
                                        tavrel::app::ProgressSink* progress = nullptr);

    // The comma-separated line of one row (quotes around texts holding a
    // comma, a quote or a line break; quotes doubled).
    static std::string CsvLine(const std::vector<SheetCell>& cells);
};

} // namespace graphs
