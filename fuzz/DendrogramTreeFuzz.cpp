// Feeds arbitrary text through what the dendrogram window does with a file:
// the parser, the tree model, one walk of the fusions as a drawing makes it,
// and a flip of every node. Flipping a node twice must give the order back,
// and the walk must stay inside the rows.
#include "graphs/dendrogram/core/DendrogramTree.h"
#include "tavrel/DendrogramFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tavrel::dendro::DendrogramReadResult r =
        tavrel::dendro::parseDendrogram(text, tavrel::dendro::DendrogramKind::OneWay);
    if (!r.ok)
        return 0;
    graphs::DendrogramTree tree;
    tree.assign(r.file);
    graphs::DendrogramNodeGeometry g;
    g.leftMargin = 6;
    g.scaleLength = 500;
    g.rowOffset = 40;
    g.lineSpacing = 12;
    g.halfHeight = 6;
    const int bottom = g.rowOffset + tree.rowCount() * g.lineSpacing;
    tree.walkFusions(g, true, [&](std::size_t, const graphs::FusionSegment& s) {
        if (s.ya < g.rowOffset || s.ya > bottom || s.yb < g.rowOffset || s.yb > bottom)
            std::abort();
    });
    std::vector<std::int32_t> before;
    for (const auto& row : tree.rows())
        before.push_back(row.ItemIndex);
    for (int k = 0; k < static_cast<int>(tree.fusions().size()); ++k) {
        if (!tree.flip(k))
            continue;
        if (!tree.flip(k))
            std::abort();
        for (std::size_t i = 0; i < before.size(); ++i)
            if (tree.rows()[i].ItemIndex != before[i])
                std::abort();
    }
    return 0;
}
