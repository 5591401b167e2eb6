// Preferences of the distributions plot (section "Distributions Plot
// Options", option files .op8) with its six fonts.
#pragma once

#include "graphs/common/core/GraphSectionIo.h"

#include <array>
#include <cstdint>
#include <string>

namespace graphs {

// A fresh record holds the values given here. Flags and weights common to several graphs come from
// the base structs, which is why describe uses names that are not declared below.
struct TDistributionsPlotOptions : MonochromeFlags,
                                   ToolBarHintsGifFlags,
                                   LegendFlags,
                                   FrameTickLegendWeights {
    std::int16_t FrameType = 0;
    std::int16_t TickType = 1;
    // Shape times 32 plus size, as in TGraphOptions: 225 = 7 * 32 + 1 is shape 7 in size 1.
    std::int16_t Symbols = 225;
    std::int32_t ColorSymbols = 4;
    bool GraphTitle = true;
    bool AxisTitles = true;
    bool TickMarks = false;
    bool TickLabels = false;
    bool LabelEveryOtherTick = true;
    bool DistributionsPoints = true;
    bool DistributionsLabels = false;
    bool DistributionsLines = true;
    bool ColorCode = true;
    bool SymbolCode = true;
    std::int16_t WeightLines = 2;
    std::int32_t ColorDistributionsLines = 4;
    std::int16_t GraphColor = 0;
    // Compares the inherited members too, and a member added later joins the comparison by itself.
    friend bool operator==(const TDistributionsPlotOptions&, const TDistributionsPlotOptions&) = default;
};

inline constexpr const char* kDistributionsPlotSection = "Distributions Plot Options";

// Supplies what the generic record functions need for this type: the section, the fonts and the
// key list.
template <> struct GraphRecord<TDistributionsPlotOptions> {
    static constexpr const char* section = kDistributionsPlotSection;
    static constexpr std::array<const char*, 6> fontNames = {"Graph Title", "Row Labels",    "Axis Titles",
                                                             "Tick Labels", "Legend Labels", "Text Labels"};
    // Matched with fontNames by position, so "Row Labels" in second place gets size 8. Both arrays
    // must keep the same length and order.
    static constexpr std::array<std::int32_t, 6> fontSizes = {18, 8, 16, 12, 14, 16};
    // Runs with a reader to fill the record and with a writer to store it, so both sides share
    // keys and limits. A new member without an entry here would be neither loaded nor saved.
    template <class R, class V> static void describe(R& o, const V& v) {
        v.int16("Frame Type", o.FrameType, 0, kLastFrameType);
        v.int16("Tick Type", o.TickType, 0, kLastTickType);
        v.symbol("Symbols", o.Symbols);
        v.int32("Color Symbols", o.ColorSymbols, 0, kLastColorIndex);
        visitTitleAndTickFlags(o, v);
        visitMonochromeFlags(o, v);
        visitToolBarHintsGifFlags(o, v);
        v.boolean("Distributions Points", o.DistributionsPoints);
        v.boolean("Distributions Labels", o.DistributionsLabels);
        v.boolean("Distributions Lines", o.DistributionsLines);
        v.boolean("Color Code", o.ColorCode);
        v.boolean("Symbol Code", o.SymbolCode);
        visitLegendFlags(o, v);
        // The inherited frame, tick and legend frame weights are listed singly because "Weight
        // Lines" stands between them in the key order.
        v.int16("Weight Frame", o.WeightFrame, 0, kLastLineWeight);
        v.int16("Weight Ticks", o.WeightTicks, 0, kLastLineWeight);
        v.int16("Weight Lines", o.WeightLines, 0, kLastLineWeight);
        v.int16("Weight Legend Frame", o.WeightLegendFrame, 0, kLastLineWeight);
        v.int32("Color Distributions Lines", o.ColorDistributionsLines, 0, kLastColorIndex);
        v.int16("Graph Color", o.GraphColor, 0, kLastBackground);
    }
};

} // namespace graphs
