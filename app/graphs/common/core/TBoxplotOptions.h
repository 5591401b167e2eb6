// Preferences of the box plot (section "Boxplot Options", option files .op9)
// with its five fonts; the outlier settings are edited by the "Outliers
// Cutoff" dialog as well.
#pragma once

#include "graphs/common/core/GraphSectionIo.h"

#include <array>
#include <cstdint>
#include <string>

namespace graphs {

// The initialisers are the values of a freshly built record. The base structs add flags and
// weights that other graph records carry too.
struct TBoxplotOptions : MonochromeFlags,
                         ToolBarHintsGifFlags,
                         LegendFlags,
                         FrameTickLegendWeights,
                         JitteringPercents {
    std::string StatisticsFile = "";
    std::int16_t MeasureOfSpread = 0;
    bool ShowOutliers = true;
    // Cutoffs are kept as text, which preserves the trailing zero. Comparison is by text as well,
    // so "1.5" and "1.50" count as different settings.
    std::string InterquartileCutoff = "1.50";
    std::string SDCutoff = "2.00";
    std::string BoxMatrixVar = "";
    // Has no key in describe; keepUnstored carries it from one record to another instead.
    std::int32_t BoxMatrixVarColumn = 0;
    std::string GroupingVar = "";
    std::string NestingVar = "";
    bool UseGroupingVar = true;
    bool UseNestingVar = false;
    bool Whiskers = true;
    bool WhiskerCaps = true;
    bool ExtendedWhiskerCaps = false;
    bool WhiskerThroughBox = false;
    bool MedianLine = true;
    bool ExtendedMedianLine = false;
    std::int32_t BoxWidth = 40;
    std::int32_t BoxSpacing = 10;
    std::int32_t GroupSpacing = 20;
    std::int16_t FrameType = 0;
    std::int16_t TickType = 1;
    // Coded as in TGraphOptions, shape times 32 plus size: 198 = 6 * 32 + 6 is shape 6 in size 6.
    std::int16_t SymbolsRow = 198;
    std::int32_t BoxColor = 4;
    bool BoxClear = false;
    std::int32_t OutlierColor = 4;
    bool OutlierColorSameAsGroup = true;
    bool GraphTitle = true;
    bool AxisTitles = true;
    bool TickMarks = true;
    bool TickLabels = true;
    bool LabelEveryOtherTick = true;
    bool ColorCode = true;
    bool SymbolCode = false;
    std::int16_t WeightBoxFrame = 1;
    std::int16_t GraphColor = 0;
    // The defaulted comparison covers the base structs and each member, including
    // BoxMatrixVarColumn, so two records with the same stored keys can still be unequal.
    friend bool operator==(const TBoxplotOptions&, const TBoxplotOptions&) = default;
};

inline constexpr const char* kBoxplotSection = "Boxplot Options";

// Ties the record to its section name, fonts and key list, which the generic record file functions
// need.
template <> struct GraphRecord<TBoxplotOptions> {
    static constexpr const char* section = kBoxplotSection;
    // Names and sizes are paired by position: "Tick Labels" is third and takes the third size, 12.
    // Insert or move an entry in both arrays together.
    static constexpr std::array<const char*, 5> fontNames = {"Graph Title", "Axis Titles", "Tick Labels",
                                                             "Legend Labels", "Text Labels"};
    static constexpr std::array<std::int32_t, 5> fontSizes = {18, 16, 12, 14, 16};
    // Not stored in the section: the run keeps its own value.
    static void keepUnstored(const TBoxplotOptions& from, TBoxplotOptions& to) {
        to.BoxMatrixVarColumn = from.BoxMatrixVarColumn;
    }
    // One list serves both directions: V is the section reader or the writer, and R is the record
    // type, const when writing. The key strings are the file format, so renaming one cuts off
    // values already stored under it. A new member needs an entry here, or a place in
    // keepUnstored.
    template <class R, class V> static void describe(R& o, const V& v) {
        v.text("Statistics File", o.StatisticsFile);
        v.int16("Measure Of Spread", o.MeasureOfSpread, 0, 2);
        v.boolean("Show Outliers", o.ShowOutliers);
        v.shortRealText("Interquartile Cutoff", o.InterquartileCutoff);
        v.shortRealText("SD Cutoff", o.SDCutoff);
        v.text("Box Matrix Var", o.BoxMatrixVar);
        v.text("Grouping Var", o.GroupingVar);
        v.text("Nesting Var", o.NestingVar);
        v.boolean("Use Grouping Var", o.UseGroupingVar);
        v.boolean("Use Nesting Var", o.UseNestingVar);
        v.boolean("Whiskers", o.Whiskers);
        v.boolean("Whisker Caps", o.WhiskerCaps);
        v.boolean("Extended Whisker Caps", o.ExtendedWhiskerCaps);
        v.boolean("Whisker Through Box", o.WhiskerThroughBox);
        v.boolean("Median Line", o.MedianLine);
        v.boolean("Extended Median Line", o.ExtendedMedianLine);
        // The three sizes are passed without a range, unlike the coded choices that follow.
        v.int32("Box Width", o.BoxWidth);
        v.int32("Box Spacing", o.BoxSpacing);
        v.int32("Group Spacing", o.GroupSpacing);
        v.int16("Frame Type", o.FrameType, 0, kLastFrameType);
        v.int16("Tick Type", o.TickType, 0, kLastTickType);
        v.symbol("Symbols Row", o.SymbolsRow);
        v.int32("Box Color", o.BoxColor, 0, kLastColorIndex);
        v.boolean("Box Clear", o.BoxClear);
        v.int32("Outlier Color", o.OutlierColor, 0, kLastColorIndex);
        v.boolean("Outlier Color Same As Group", o.OutlierColorSameAsGroup);
        // Shared helpers take the same record and visitor, so the keys they handle also work for
        // reading and writing alike.
        visitTitleToLegendWeights(o, v);
        v.int16("Weight Box Frame", o.WeightBoxFrame, 0, kLastLineWeight);
        v.int16("Graph Color", o.GraphColor, 0, kLastBackground);
        visitJitteringPercents(o, v);
    }
};

} // namespace graphs
