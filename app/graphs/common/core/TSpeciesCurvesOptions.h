// Preferences of the species-area curves (section "Species Curves Options",
// option files .op5) with their five fonts.
#pragma once

#include "graphs/common/core/GraphSectionIo.h"

#include <array>
#include <cstdint>
#include <string>

namespace graphs {

// Describes how species and distance curves, each with a confidence counterpart, are drawn by
// default, and maps those choices to key texts. Each of the four curves has its own switch, style,
// weight and colour, so a fifth curve would need a field in all four groups and matching lines in
// describe. Legend, monochrome and tick flags go through shared helpers, while the inherited
// weights are listed by hand among the curve weights.
struct TSpeciesCurvesOptions : MonochromeFlags, LegendFlags, FrameTickLegendWeights {
    // Titles here are specific to this graph, with no GraphTitle or AxisTitles member, so describe
    // lists them singly and calls visitTickFlags instead of the combined title and tick helper.
    bool SpeciesTitle = true;
    bool SpeciesAxisTitle = true;
    bool DistanceAxisTitle = true;
    bool NumSubplotsAxisTitle = true;
    bool SpeciesPlot = true;
    bool DistancePlot = true;
    bool SpeciesConfidencePlot = true;
    bool DistanceConfidencePlot = true;
    bool TickMarks = true;
    bool TickLabels = true;
    bool LabelEveryOtherTick = true;
    bool TransparentGif = true;
    bool HideToolBar = false;
    std::int16_t GraphColor = 0;
    std::int16_t SpeciesStyle = 0;
    std::int16_t DistanceStyle = 0;
    // The confidence curves start with style 2 against 0 for the main ones, which sets them apart
    // by default although all four line weights are 2.
    std::int16_t SpeciesConfidenceStyle = 2;
    std::int16_t DistanceConfidenceStyle = 2;
    std::int16_t TickType = 1;
    std::int16_t WeightSpeciesLine = 2;
    std::int16_t WeightDistanceLine = 2;
    std::int16_t WeightSpeciesConfidenceLine = 2;
    std::int16_t WeightDistanceConfidenceLine = 2;
    std::int16_t SpeciesColor = 24;
    std::int16_t DistanceColor = 4;
    std::int16_t SpeciesConfidenceColor = 0;
    std::int16_t DistanceConfidenceColor = 2;
    friend bool operator==(const TSpeciesCurvesOptions&, const TSpeciesCurvesOptions&) = default;
};

inline constexpr const char* kSpeciesCurvesSection = "Species Curves Options";

template <> struct GraphRecord<TSpeciesCurvesOptions> {
    static constexpr const char* section = kSpeciesCurvesSection;
    static constexpr std::array<const char*, 5> fontNames = {"Species Title", "Axis Titles", "Tick Labels",
                                                             "Legend Labels", "Text Labels"};
    // Paired by index with fontNames: Tick Labels, third in the list, starts at 12. There is one
    // Axis Titles entry, at 14, though the record has three axis title switches.
    static constexpr std::array<std::int32_t, 5> fontSizes = {18, 14, 12, 10, 16};
    template <class R, class V> static void describe(R& o, const V& v) {
        v.boolean("Species Title", o.SpeciesTitle);
        v.boolean("Species Axis Title", o.SpeciesAxisTitle);
        v.boolean("Distance Axis Title", o.DistanceAxisTitle);
        v.boolean("Num Subplots Axis Title", o.NumSubplotsAxisTitle);
        v.boolean("Species Plot", o.SpeciesPlot);
        v.boolean("Distance Plot", o.DistancePlot);
        v.boolean("Species Confidence Plot", o.SpeciesConfidencePlot);
        v.boolean("Distance Confidence Plot", o.DistanceConfidencePlot);
        visitTickFlags(o, v);
        visitLegendFlags(o, v);
        v.boolean("Transparent Gif", o.TransparentGif);
        visitMonochromeFlags(o, v);
        v.boolean("Hide ToolBar", o.HideToolBar);
        v.int16("Graph Color", o.GraphColor, 0, kLastBackground);
        v.int16("Species Style", o.SpeciesStyle, 0, kLastLineStyle);
        v.int16("Distance Style", o.DistanceStyle, 0, kLastLineStyle);
        v.int16("Species Confidence Style", o.SpeciesConfidenceStyle, 0, kLastLineStyle);
        v.int16("Distance Confidence Style", o.DistanceConfidenceStyle, 0, kLastLineStyle);
        v.int16("Tick Type", o.TickType, 0, kLastTickType);
        // Inherited from FrameTickLegendWeights, as are WeightTicks and WeightLegendFrame. No
        // helper visits that base here, so dropping one of these lines would leave its weight out
        // of the walk.
        v.int16("Weight Frame", o.WeightFrame, 0, kLastLineWeight);
        v.int16("Weight Ticks", o.WeightTicks, 0, kLastLineWeight);
        v.int16("Weight Species Line", o.WeightSpeciesLine, 0, kLastLineWeight);
        v.int16("Weight Distance Line", o.WeightDistanceLine, 0, kLastLineWeight);
        v.int16("Weight Species Confidence Line", o.WeightSpeciesConfidenceLine, 0, kLastLineWeight);
        v.int16("Weight Distance Confidence Line", o.WeightDistanceConfidenceLine, 0, kLastLineWeight);
        v.int16("Weight Legend Frame", o.WeightLegendFrame, 0, kLastLineWeight);
        v.int16("Species Color", o.SpeciesColor, 0, kLastColorIndex);
        v.int16("Distance Color", o.DistanceColor, 0, kLastColorIndex);
        v.int16("Species Confidence Color", o.SpeciesConfidenceColor, 0, kLastColorIndex);
        v.int16("Distance Confidence Color", o.DistanceConfidenceColor, 0, kLastColorIndex);
    }
};

} // namespace graphs
