// Preferences of the NMS scree plot (section "Stress Options", option
// files .op6) with its five fonts.
#pragma once

#include "graphs/common/core/GraphSectionIo.h"

#include <array>
#include <cstdint>
#include <string>

namespace graphs {

// Sets out the default look of a plot with two series, randomized and real data, and pairs each
// setting with its key text. Lines and symbols are separate layers of each series, with their own
// switches and colours, while style and weight belong to the lines alone. describe mixes direct
// lines with helper calls for tick, legend and monochrome flags, and the three inherited weights
// are visited directly.
struct TStressOptions : MonochromeFlags, LegendFlags, FrameTickLegendWeights {
    bool StressTitle = true;
    bool StressAxisTitle = true;
    bool DimensionsAxisTitle = true;
    // Four separate switches, one for each pairing of series and layer, so a series can have its
    // symbols on and its line off.
    bool RandomizedLinesPlot = true;
    bool RealDataLinesPlot = true;
    bool RandomizedSymbolsPlot = true;
    bool RealDataSymbolsPlot = true;
    bool TickMarks = true;
    bool TickLabels = true;
    bool LabelEveryOtherTick = true;
    bool TransparentGif = true;
    std::int16_t GraphColor = 0;
    std::int16_t RandomizedStyle = 0;
    std::int16_t RealDataStyle = 0;
    std::int16_t TickType = 1;
    std::int16_t WeightRandomizedLine = 2;
    std::int16_t WeightRealDataLine = 2;
    // Both series start with the same symbol, 225, so by default their colours tell them apart: 0
    // against 2 for symbols, 30 against 4 for lines.
    std::int16_t RandomizedSymbol = 225;
    std::int16_t RealDataSymbol = 225;
    std::int16_t RandomizedLineColor = 30;
    std::int16_t RealDataLineColor = 4;
    std::int16_t RandomizedSymbolColor = 0;
    std::int16_t RealDataSymbolColor = 2;
    friend bool operator==(const TStressOptions&, const TStressOptions&) = default;
};

inline constexpr const char* kStressSection = "Stress Options";

template <> struct GraphRecord<TStressOptions> {
    static constexpr const char* section = kStressSection;
    static constexpr std::array<const char*, 5> fontNames = {"Stress Title", "Axis Titles", "Tick Labels",
                                                             "Legend Labels", "Text Labels"};
    // Position links these to fontNames, so Stress Title gets 18 and Legend Labels 10; reorder
    // both arrays together.
    static constexpr std::array<std::int32_t, 5> fontSizes = {18, 14, 12, 10, 16};
    template <class R, class V> static void describe(R& o, const V& v) {
        v.boolean("Stress Title", o.StressTitle);
        v.boolean("Stress Axis Title", o.StressAxisTitle);
        v.boolean("Dimensions Axis Title", o.DimensionsAxisTitle);
        v.boolean("Randomized Lines Plot", o.RandomizedLinesPlot);
        v.boolean("Real Data Lines Plot", o.RealDataLinesPlot);
        v.boolean("Randomized Symbols Plot", o.RandomizedSymbolsPlot);
        v.boolean("Real Data Symbols Plot", o.RealDataSymbolsPlot);
        visitTickFlags(o, v);
        visitLegendFlags(o, v);
        v.boolean("Transparent Gif", o.TransparentGif);
        visitMonochromeFlags(o, v);
        v.int16("Graph Color", o.GraphColor, 0, kLastBackground);
        v.int16("Randomized Style", o.RandomizedStyle, 0, kLastLineStyle);
        v.int16("Real Data Style", o.RealDataStyle, 0, kLastLineStyle);
        v.int16("Tick Type", o.TickType, 0, kLastTickType);
        v.int16("Weight Frame", o.WeightFrame, 0, kLastLineWeight);
        v.int16("Weight Ticks", o.WeightTicks, 0, kLastLineWeight);
        v.int16("Weight Randomized Line", o.WeightRandomizedLine, 0, kLastLineWeight);
        v.int16("Weight Real Data Line", o.WeightRealDataLine, 0, kLastLineWeight);
        v.int16("Weight Legend Frame", o.WeightLegendFrame, 0, kLastLineWeight);
        // Symbols go through the visitor's symbol call, and no range is passed from here, unlike
        // the style, weight and colour lines around it.
        v.symbol("Randomized Symbol", o.RandomizedSymbol);
        v.symbol("Real Data Symbol", o.RealDataSymbol);
        v.int16("Randomized Line Color", o.RandomizedLineColor, 0, kLastColorIndex);
        v.int16("Real Data Line Color", o.RealDataLineColor, 0, kLastColorIndex);
        v.int16("Randomized Symbol Color", o.RandomizedSymbolColor, 0, kLastColorIndex);
        v.int16("Real Data Symbol Color", o.RealDataSymbolColor, 0, kLastColorIndex);
    }
};

} // namespace graphs
