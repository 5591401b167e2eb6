// Preferences of the scatterplot (section "Scatterplot Options", option
// files .op1) with its seven fonts.
#pragma once

#include "graphs/common/core/GraphSectionIo.h"

#include <array>
#include <cstdint>
#include <string>

namespace graphs {

// Gathers the scatterplot defaults, some declared here and some inherited from small flag and
// weight structs, and pairs them with key texts. describe walks the record in a fixed order,
// naming some fields itself and leaving runs of common ones to helpers that take the whole record.
// Inherited members are reached through the same object, so the bases need no separate walk.
struct TScatterplotOptions : MonochromeFlags,
                             ToolBarHintsGifFlags,
                             LegendFlags,
                             FrameTickLegendWeights,
                             JitteringPercents {
    std::int16_t FrameType = 0;
    std::int16_t TickType = 1;
    bool LabelPointsRow = false;
    bool PlotPointsRow = true;
    std::int16_t SymbolsRow = 3;
    std::int32_t ColorSymbolsRow = 4;
    // 32 bits wide, unlike SymbolsRow with its 16, yet both go through the visitor's symbol call,
    // which therefore has to accept either width.
    std::int32_t GroupCentroidsSymbol = 1000;
    bool GroupCentroids = false;
    bool GroupCentroidLabels = false;
    bool GraphTitle = true;
    bool AxisTitles = true;
    bool TickMarks = false;
    bool TickLabels = false;
    bool LabelEveryOtherTick = true;
    bool ColorCode = true;
    bool SymbolCode = false;
    std::int16_t GraphColor = 0;
    std::int16_t LabelsFrom = 0;
    bool QuadrantLabeling = false;
    // Base structs take part in the defaulted comparison too, before the members declared here.
    friend bool operator==(const TScatterplotOptions&, const TScatterplotOptions&) = default;
};

inline constexpr const char* kScatterplotSection = "Scatterplot Options";

template <> struct GraphRecord<TScatterplotOptions> {
    static constexpr const char* section = kScatterplotSection;
    static constexpr std::array<const char*, 7> fontNames = {"Graph Title",    "Row Labels",    "Axis Titles",
                                                             "Tick Labels",    "Legend Labels", "Text Labels",
                                                             "Group Centroids"};
    static constexpr std::array<std::int32_t, 7> fontSizes = {18, 8, 16, 12, 14, 16, 14};
    template <class R, class V> static void describe(R& o, const V& v) {
        v.int16("Frame Type", o.FrameType, 0, kLastFrameType);
        v.int16("Tick Type", o.TickType, 0, kLastTickType);
        v.boolean("Label Points Row", o.LabelPointsRow);
        v.boolean("Plot Points Row", o.PlotPointsRow);
        v.symbol("Symbols Row", o.SymbolsRow);
        v.int32("Color Symbols Row", o.ColorSymbolsRow, 0, kLastColorIndex);
        v.symbol("Group Centroids Symbol", o.GroupCentroidsSymbol);
        v.boolean("Group Centroids", o.GroupCentroids);
        v.boolean("Group Centroid Labels", o.GroupCentroidLabels);
        // Titles, tick switches, ColorCode and SymbolCode have no line of their own here and
        // depend on this call, as do the legend, tool bar and weight bases.
        visitTitleToLegendWeights(o, v);
        v.int16("Graph Color", o.GraphColor, 0, kLastBackground);
        v.int16("Labels From", o.LabelsFrom, 0, kLastLabelsFrom);
        v.boolean("Quadrant Labeling", o.QuadrantLabeling);
        visitJitteringPercents(o, v);
    }
};

} // namespace graphs
