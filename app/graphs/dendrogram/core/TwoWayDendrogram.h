// The model behind the two-way dendrogram window: the row and the column
// trees of a two-way dendrogram file, the rows and columns shifted out of
// view, and the outlines drawn over the matrix. Each tree is a
// DendrogramTree, so flips and renames behave as in the one-way window; the
// tree is given its distances measured from the part's smallest one, so the
// shared walk over the fusions places the leaves at distance 0.
#pragma once

#include "graphs/common/core/ColorTables.h"
#include "graphs/dendrogram/core/DendrogramTree.h"
#include "tavrel/DendrogramFiles.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace graphs {

// An outline over a block of cells; positions are 0-based plotting
// positions, the colour a Windows colour value 0x00BBGGRR.
struct OutlineRecord {
    int StartColumn = 0, StartRow = 0, EndColumn = 0, EndRow = 0;
    TColor Color = 0x0000ff;
    int Weight = 2;
    // Orders the corners: start top-left, end bottom-right.
    void rectify();
    bool contains(int column, int row) const;
};

struct TwoWayPart {
    DendrogramTree tree;
    std::vector<tavrel::dendro::Fusion> fusions; // as read, for saving
    float minDistance = 0, maxDistance = 0, range = 1;
    int count() const { return tree.rowCount(); }
    // The file index of the item at a plotting position.
    int itemAt(int position) const { return tree.rows()[static_cast<std::size_t>(position)].ItemIndex; }
};

class TwoWayDendrogram {
  public:
    enum Part { Rows = 0, Columns = 1 };

    void assign(const tavrel::dendro::DendrogramFile& file);
    void clear();
    // The file to save: names as edited, the present plotting order, the
    // outlines, and the date text first read.
    tavrel::dendro::DendrogramFile toFile() const;

    std::string dateText;
    std::string title;
    std::array<TwoWayPart, 2> parts;
    std::vector<OutlineRecord> outlines;
    int firstVisible[2] = {0, 0}; // rows, columns shifted out of view

    // The outline a right click on cell (column, row) selects: the last one
    // in list order that covers it, or -1.
    int outlineAt(int column, int row) const;
    // Adds an outline, its corners rectified.
    void addOutline(int c1, int r1, int c2, int r2, TColor colour, int weight);
    // One outline over each whole row (part Rows) or column whose present
    // name equals one of `names` (the first position so named); returns
    // the number added.
    int outlineWhole(Part part, const std::vector<std::string>& names, TColor colour, int weight);

    // Ctrl with Home, End and the arrow keys: all shown again, all but the
    // last row and column shifted out of view, or one more (or one fewer)
    // column or row out of view. True when the view changed.
    enum class ViewShift { ShowAll, ShowLast, ColumnOut, ColumnIn, RowOut, RowIn };
    bool shiftView(ViewShift shift);
};

// Whether the file was made from the main matrix as it is now: the date the
// file names is the matrix file's date text, or its modification time in
// the form the clustering run is handed (`age`, empty when unknown).
bool matrixDateMatches(const std::string& fileDate, const std::string& now, const std::string& age);

// The message when the main matrix and the file differ in rows or in
// columns; empty when both agree.
std::string matrixSizeMismatch(std::int64_t matrixRows, std::int64_t matrixColumns, std::int64_t fileRows,
                               std::int64_t fileColumns);

// Dragging names: the pending distance since the drag started, in screen
// pixels, and the shift it makes. Moving up (or left) by whole line
// spacings shifts that many rows (columns) out of view; what is left over
// stays pending.
struct NameDrag {
    int start = 0;
    // Returns true when `first` changed.
    bool moveTo(int screen, int lineSpacing, int& first, int count);
};

// The file as bytes, written to a temporary file beside `path` and then
// put in its place, so that a failed write leaves the old file whole;
// `reason`, when given, then says why in the system's words.
bool writeFileReplacing(const std::string& path, const std::string& bytes, std::string* reason = nullptr);

} // namespace graphs
