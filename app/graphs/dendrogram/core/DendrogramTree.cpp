/*
 * Holds the tree behind a dendrogram and changes its row order and row labels. Loading fills the
 * fusions and rows from a file and fixes the divisor that maps distances to pixels. Row positions
 * are kept as the inverse of the row list, so every reordering must rebuild them before the next
 * flip or walk. A flip moves rows only; the node places stored in the fusions stay as they were
 * until the next storing walk.
 */
#include "graphs/dendrogram/core/DendrogramTree.h"

#include <algorithm>
#include <cmath>

namespace graphs {

void DendrogramTree::clear() {
    title_.clear();
    names_.clear();
    fusions_.clear();
    rows_.clear();
    position_.clear();
    largest_ = 0.0f;
    divisor_ = 1.0f;
}

void DendrogramTree::assign(const tavrel::dendro::DendrogramFile& file) {
    clear();
    title_ = file.title;
    const tavrel::dendro::DendrogramPart& part = file.rows;
    names_ = part.names;
    fusions_.reserve(part.fusions.size());
    // Starts far below zero so that a tree with only negative distances still finds its true
    // largest.
    largest_ = -3.4e38f;
    for (const tavrel::dendro::Fusion& f : part.fusions) {
        FusionRecord r;
        r.GroupA = f.survivor;
        r.GroupB = f.absorbed;
        r.Distance = static_cast<float>(f.objective);
        largest_ = std::max(largest_, r.Distance);
        fusions_.push_back(r);
    }
    divisor_ = std::fabs(largest_);
    // The divisor is never 0, so nodeX can divide by it unchecked.
    if (fusions_.empty() || divisor_ == 0.0f)
        divisor_ = 1.0f;
    rows_.reserve(part.order.size());
    for (std::int32_t item : part.order) {
        DendrogramItemRecord r;
        r.ItemIndex = item;
        // Only this copy is cut and later edited; names_ keeps the full name from the file.
        r.Name = names_[static_cast<std::size_t>(item)].substr(0, 255);
        rows_.push_back(std::move(r));
    }
    rebuildPositions();
}

void DendrogramTree::rebuildPositions() {
    position_.assign(names_.size(), 0);
    for (std::size_t i = 0; i < rows_.size(); ++i)
        position_[static_cast<std::size_t>(rows_[i].ItemIndex)] = static_cast<std::int32_t>(i);
}

int DendrogramTree::nodeX(float distance, const DendrogramNodeGeometry& g) const {
    // With divisor 10, scale length 400 and left margin 50, distance 2.5 lands at 50 + 100 = 150.
    const double share = static_cast<double>(distance) / static_cast<double>(divisor_);
    return g.leftMargin + static_cast<int>(std::lround(share * g.scaleLength));
}

bool DendrogramTree::flip(int k) {
    if (k < 0 || k >= static_cast<int>(fusions_.size()))
        return false;
    // The rows of every cluster up to fusion k, from the current order.
    const std::size_t n = rows_.size();
    std::vector<std::int32_t> first(n), last(n);
    for (std::size_t item = 0; item < n; ++item)
        first[item] = last[item] = position_[item];
    // Stops before fusion k, so that the survivor's range does not yet include the branch it is to
    // swap with.
    for (int j = 0; j < k; ++j) {
        const auto a = static_cast<std::size_t>(fusions_[static_cast<std::size_t>(j)].GroupA);
        const auto b = static_cast<std::size_t>(fusions_[static_cast<std::size_t>(j)].GroupB);
        first[a] = std::min(first[a], first[b]);
        last[a] = std::max(last[a], last[b]);
    }
    const auto a = static_cast<std::size_t>(fusions_[static_cast<std::size_t>(k)].GroupA);
    const auto b = static_cast<std::size_t>(fusions_[static_cast<std::size_t>(k)].GroupB);
    const bool aAbove = first[a] < first[b];
    const std::int32_t lo = aAbove ? first[a] : first[b];
    const std::int32_t mid = aAbove ? first[b] : first[a];
    const std::int32_t hi = aAbove ? last[b] : last[a];
    const std::int32_t upperLast = aAbove ? last[a] : last[b];
    // Branches that do not sit on adjacent rows (an order the fusions do not
    // explain) cannot be swapped as blocks.
    if (upperLast + 1 != mid || hi - lo + 1 != (last[a] - first[a] + 1) + (last[b] - first[b] + 1))
        return false;
    // If the upper branch holds rows 0-1 and the lower rows 2-4, then lo is 0, mid 2 and hi 4, and
    // the old rows 2-4 come to stand above 0-1. Whole records move, so edited names travel with
    // their items, and a second flip restores the order.
    std::rotate(rows_.begin() + lo, rows_.begin() + mid, rows_.begin() + hi + 1);
    fusions_[static_cast<std::size_t>(k)].Flipped ^= 1;
    rebuildPositions();
    return true;
}

void DendrogramTree::setRowName(int position, std::string name) {
    if (position < 0 || position >= rowCount())
        return;
    if (name.size() > 255)
        name.resize(255);
    rows_[static_cast<std::size_t>(position)].Name = std::move(name);
}

} // namespace graphs
