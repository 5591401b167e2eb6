// The tree a dendrogram window shows: item names, the fusions in the order
// the clustering made them, and the rows in drawing order from top to
// bottom. Drawing walks the fusions once, in order, keeping for every
// cluster (named by its surviving item) its current node and its first and
// last rows, so the outer items of each fusion come from that map rather
// than from a search on every paint.
#pragma once

#include "tavrel/DendrogramFiles.h"

#include <cstdint>
#include <string>
#include <vector>

namespace graphs {

struct FusionRecord {
    std::int32_t GroupA = 0; // surviving cluster (item number from 0)
    std::int32_t GroupB = 0; // absorbed cluster
    float Distance = 0.0f;
    std::int32_t EndA = 0; // outer item of branch A, away from B (last screen drawing)
    std::int32_t EndB = 0; // outer item of branch B, away from A
    std::int32_t NodeX = 0, NodeY = 0;
    std::uint8_t Flipped = 0;
};

struct DendrogramItemRecord {
    std::int32_t ItemIndex = 0;
    std::string Name; // at most 255 characters, editable
};

// Where the tree lies on the canvas.
struct DendrogramNodeGeometry {
    int leftMargin = 0;   // x of distance 0
    int scaleLength = 0;  // pixels of the whole distance scale
    int rowOffset = 0;    // y of the top of row 0
    int lineSpacing = 12; // pixels from one row to the next
    int halfHeight = 0;   // half the row-label height: rows are centred there
};

// One fusion as drawn: the branch nodes and the x of the joining line.
struct FusionSegment {
    int xa = 0, ya = 0, xb = 0, yb = 0, x = 0;
};

class DendrogramTree {
  public:
    // The rows part of a one-way file as read; flips and edited names are
    // gone afterwards.
    void assign(const tavrel::dendro::DendrogramFile& file);
    void clear();

    const std::string& title() const { return title_; }
    const std::vector<std::string>& itemNames() const { return names_; }
    const std::vector<FusionRecord>& fusions() const { return fusions_; }
    const std::vector<DendrogramItemRecord>& rows() const { return rows_; }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    float largestDistance() const { return largest_; }
    // |largest distance|, or 1 when that is 0.
    float scaleDivisor() const { return divisor_; }
    int positionOf(int item) const { return position_[static_cast<std::size_t>(item)]; }

    // The x of a fusion level on the scale, rounded to the nearest pixel.
    int nodeX(float distance, const DendrogramNodeGeometry& g) const;

    // Walks the fusions in order: visit(k, segment) for each. With
    // `storeNodes` (screen drawings) the outer items and node positions of
    // every fusion are kept for hovering and flipping.
    template <class Visit> void walkFusions(const DendrogramNodeGeometry& g, bool storeNodes, Visit&& visit);

    // Swaps the two branches of fusion k, each keeping its own order, and
    // toggles its flipped mark. False (nothing changes) when the branches
    // do not lie on adjacent rows.
    bool flip(int k);
    // A new label for the row at `position`, cut to 255 characters.
    void setRowName(int position, std::string name);

  private:
    void rebuildPositions();
    std::string title_;
    std::vector<std::string> names_;
    std::vector<FusionRecord> fusions_;
    std::vector<DendrogramItemRecord> rows_;
    std::vector<std::int32_t> position_; // row position of each item
    float largest_ = 0.0f;
    float divisor_ = 1.0f;
    // Scratch of walkFusions, kept to spare an allocation per paint.
    std::vector<std::int32_t> pointX_, pointY_, top_, bottom_;
};

template <class Visit>
void DendrogramTree::walkFusions(const DendrogramNodeGeometry& g, bool storeNodes, Visit&& visit) {
    const std::size_t n = rows_.size();
    pointX_.resize(n);
    pointY_.resize(n);
    top_.resize(n);
    bottom_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto item = static_cast<std::size_t>(rows_[i].ItemIndex);
        pointX_[item] = g.leftMargin;
        pointY_[item] = g.rowOffset + static_cast<int>(i) * g.lineSpacing + g.halfHeight;
        top_[item] = static_cast<std::int32_t>(item);
        bottom_[item] = static_cast<std::int32_t>(item);
    }
    for (std::size_t k = 0; k < fusions_.size(); ++k) {
        FusionRecord& f = fusions_[k];
        const auto a = static_cast<std::size_t>(f.GroupA), b = static_cast<std::size_t>(f.GroupB);
        FusionSegment s;
        s.xa = pointX_[a];
        s.ya = pointY_[a];
        s.xb = pointX_[b];
        s.yb = pointY_[b];
        s.x = nodeX(f.Distance, g);
        visit(k, s);
        // The fused cluster runs from the first row of the upper branch to
        // the last row of the lower one.
        const bool aAbove =
            position_[static_cast<std::size_t>(top_[a])] < position_[static_cast<std::size_t>(top_[b])];
        const std::int32_t newTop = aAbove ? top_[a] : top_[b];
        const std::int32_t newBottom = aAbove ? bottom_[b] : bottom_[a];
        pointX_[a] = s.x;
        pointY_[a] = (s.ya + s.yb) / 2;
        if (storeNodes) {
            f.EndA = aAbove ? top_[a] : bottom_[a];
            f.EndB = aAbove ? bottom_[b] : top_[b];
            f.NodeX = pointX_[a];
            f.NodeY = pointY_[a];
        }
        top_[a] = newTop;
        bottom_[a] = newBottom;
    }
}

} // namespace graphs
