// How the rows of a graph file form successional sequences by their order,
// without any window: the block lengths a row count allows, the lists the
// row-pattern dialogs offer, the series of a row pattern and the grid's
// lines, and the reordering of a dragged block of series points in the
// manual dialog.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace graphs {

class RowPattern {
  public:
    // Every whole divisor d of `rows` with 2 <= d <= rows - 1, ascending.
    static std::vector<int> groupSizeChoices(int rows);
    // The row-pattern dialog's list: by sample unit the choices and then
    // `rows` (one unit holding every row); by time 1 first and then the
    // choices.
    static std::vector<int> observationItems(const std::vector<int>& choices, int rows, bool byTime);
    // The list's number that keeps the same vectors when the grouping is
    // switched: k observations per sample unit are rows / k sample units
    // per time, and the reverse. A k that does not divide `rows` stays.
    static int lengthUnderOtherGrouping(int k, int rows);
    // The series of row indexes: by sample unit blocks of k consecutive
    // rows; by time series s = s, s + k, s + 2k, ...
    static std::vector<std::vector<std::int32_t>> series(int rows, int k, bool byTime);
    // The grid's lines: rows in lines of k consecutive rows, joined within
    // a line and at the same position across successive lines.
    static std::vector<std::vector<std::int32_t>> gridLines(int rows, int k);

    // Moves the selected items of a list to the drop position as the
    // manual dialog's drag does: nothing when the drop item is the drag's
    // start item; a drop past the end counts as the last position. Above
    // the start item the selected items move from the last to the first,
    // else from the first to the last, each once, so the block keeps its
    // order. `selected` has one flag per item.
    static void moveSelected(std::vector<std::int32_t>& items, std::vector<bool> selected, int dragStart,
                             int drop);
};

} // namespace graphs
