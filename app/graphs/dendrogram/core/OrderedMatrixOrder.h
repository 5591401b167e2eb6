// The order of the rows (or columns) of the ordered-matrix heat map: one
// record per item with, for each of three axes, the item that stands at the
// record's position when the items are ranked by their scores on that axis.
// Without a graph file the items keep the matrix's own order.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace graphs {

struct OrderRecord {
    std::array<std::int32_t, 3> item{}; // item at this position under axes 1..3
    std::array<float, 3> score{};       // moves with `item`
};

class OrderedMatrixOrder {
  public:
    // Items in file order with their scores on `axes` axes.
    void assignScores(const std::vector<std::array<float, 3>>& scores, int axes);
    // The natural order of `count` items.
    void assignNatural(int count);
    int count() const { return static_cast<int>(records_.size()); }
    // The item shown at `position` under axis 1..3, or 4 for none.
    int itemAt(int position, int axis) const {
        return axis >= 1 && axis <= 3
                   ? records_[static_cast<std::size_t>(position)].item[static_cast<std::size_t>(axis - 1)]
                   : position;
    }

  private:
    // Ranks by axis k: a quicksort on the middle element that moves only the
    // k-th item and score; ties end where it leaves them.
    void sort(int k, int lo, int hi);
    std::vector<OrderRecord> records_;
};

} // namespace graphs
