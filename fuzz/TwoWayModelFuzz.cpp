// Feeds arbitrary text to the two-way dendrogram window's model: a file
// that parses is taken in, every node of both trees is flipped, and the
// file the window would save must parse again to the model's own orders.
// The bytes also make a small matrix whose coding must stay within the
// shade levels 55 to 255 under every coding.
#include "graphs/common/core/TDendrogramOptions.h"
#include "graphs/dendrogram/core/MatrixCoding.h"
#include "graphs/dendrogram/core/TwoWayDendrogram.h"
#include "tavrel/DendrogramFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

using namespace tavrel::dendro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const DendrogramReadResult r = parseDendrogram(text, DendrogramKind::TwoWay);
    if (r.ok) {
        graphs::TwoWayDendrogram model;
        model.assign(r.file);
        for (auto& part : model.parts)
            for (int k = 0; k < static_cast<int>(part.tree.fusions().size()); ++k)
                part.tree.flip(k);
        (void)model.outlineAt(0, 0);
        const DendrogramFile saved = model.toFile();
        const DendrogramReadResult again =
            parseDendrogram(formatTwoWayForWindow(saved), DendrogramKind::TwoWay);
        if (!again.ok || again.file.rows.order != saved.rows.order ||
            again.file.columns.order != saved.columns.order ||
            again.file.outlines.size() != model.outlines.size())
            std::abort();
    }
    // A matrix of up to 8 columns from the bytes, as floats.
    const std::size_t cells = size / sizeof(float);
    if (cells == 0)
        return 0;
    const int columns = static_cast<int>(cells % 8 + 1 > cells ? cells : cells % 8 + 1);
    const int rows = static_cast<int>(cells / static_cast<std::size_t>(columns));
    std::vector<float> values(cells);
    std::memcpy(values.data(), data, cells * sizeof(float));
    graphs::MatrixCoding coding;
    coding.build(rows, columns, [&](int rr, int c) {
        return values[static_cast<std::size_t>(rr) * static_cast<std::size_t>(columns) +
                      static_cast<std::size_t>(c)];
    });
    for (int rr = 0; rr < rows; ++rr)
        for (int c = 0; c < columns; ++c) {
            const float x = values[static_cast<std::size_t>(rr) * static_cast<std::size_t>(columns) +
                                   static_cast<std::size_t>(c)];
            for (int coding_ = 1; coding_ <= 4; ++coding_)
                for (auto v : {graphs::CodingVariant::TwoWay, graphs::CodingVariant::OrderedMatrix}) {
                    const int s = coding.shadeLevel(x, c, coding_, v);
                    if (s < 55 || s > 255)
                        std::abort();
                }
        }
    return 0;
}
