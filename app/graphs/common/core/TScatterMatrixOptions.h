// Preferences of the scatterplot matrix (section "Scatter Matrix Options",
// option files .op7) with its three fonts.
#pragma once

#include "graphs/common/core/GraphSectionIo.h"

#include <array>
#include <cstdint>
#include <string>

namespace graphs {

// Keeps the scatterplot matrix defaults and maps each to its key text for generic record code.
// Monochrome flags and jittering percentages come from base structs, and describe covers these by
// passing the whole record to the matching helpers; the fields declared here get a line each. The
// option reader and writer work on this record together with its fonts.
struct TScatterMatrixOptions : MonochromeFlags, JitteringPercents {
    std::int16_t SymbolsScatterMatrix = 193;
    std::int32_t ColorSymbols = 4;
    bool GraphTitle = true;
    bool TransparentGif = true;
    bool HideToolBar = false;
    std::int16_t WeightFrame = 2;
    std::int16_t GraphColor = 0;
    friend bool operator==(const TScatterMatrixOptions&, const TScatterMatrixOptions&) = default;
};

inline constexpr const char* kScatterMatrixSection = "Scatter Matrix Options";

template <> struct GraphRecord<TScatterMatrixOptions> {
    static constexpr const char* section = kScatterMatrixSection;
    static constexpr std::array<const char*, 3> fontNames = {"Graph Title", "Scatter Matrix Labels",
                                                             "Text Labels"};
    // Same order as fontNames: Graph Title 18, Scatter Matrix Labels 8, Text Labels 16.
    static constexpr std::array<std::int32_t, 3> fontSizes = {18, 8, 16};
    template <class R, class V> static void describe(R& o, const V& v) {
        v.symbol("Symbols Scatter Matrix", o.SymbolsScatterMatrix);
        v.int32("Color Symbols", o.ColorSymbols, 0, kLastColorIndex);
        v.boolean("Graph Title", o.GraphTitle);
        v.boolean("Transparent Gif", o.TransparentGif);
        visitMonochromeFlags(o, v);
        v.boolean("Hide ToolBar", o.HideToolBar);
        v.int16("Weight Frame", o.WeightFrame, 0, kLastLineWeight);
        // Limited by the last background, not by the last colour index that bounds ColorSymbols.
        v.int16("Graph Color", o.GraphColor, 0, kLastBackground);
        visitJitteringPercents(o, v);
    }
};

} // namespace graphs
