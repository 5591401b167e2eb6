// Preferences of the dendrogram, two-way dendrogram and ordered matrix
// windows, which share one section ("Dendrogram Options", option files .op4),
// with their six fonts and the number of printing pages.
#pragma once

#include "graphs/common/core/GraphSectionIo.h"

#include <array>
#include <cstdint>
#include <string>

namespace tavrel::app {
class IniFile;
}

namespace graphs {

struct TDendrogramOptions : MonochromeFlags, LegendFlags {
    bool ClusterTitle = true;
    bool AxisTitles = true;
    bool DistanceScale = true;
    bool InformationScale = true;
    bool ColorCode = true;
    bool SymbolCode = false;
    bool ShowHints = true;
    bool TransparentGif = true;
    std::int16_t LegendOrientation = 1;
    std::int16_t ScaleLine = 2;
    std::int16_t WeightTicks = 2;
    std::int16_t TreeLines = 1;
    std::int16_t WeightLegendFrame = 1;
    std::int16_t WeightMatrixElement = 1;
    std::int16_t WeightBoxes = 2;
    std::int32_t SymbolSize = 4;
    bool FontSizeControlled = true;
    std::int16_t GraphColor = 0;
    std::int32_t LineSpacing = 12;
    std::int32_t DendrogramLengthRows = 300;
    std::int32_t DendrogramLengthCols = 300;
    std::int32_t MatrixCoding = 3;
    std::int32_t MatrixCodingValue = 0;
    std::int32_t MatrixCodingNumeric = 0;
    std::int16_t MatrixCodingColor = 0;
    std::int32_t PresenceColor = 0;
    std::int16_t MatrixElementSymbol = 0;
    bool RowLabels = true;
    bool ShowMatrixCodingLegend = true;
    bool DistanceScaleTwoWay = false;
    bool InformationScaleTwoWay = true;
    std::int32_t BoxDrawColor = 255;
    friend bool operator==(const TDendrogramOptions&, const TDendrogramOptions&) = default;
};

inline constexpr const char* kDendrogramSection = "Dendrogram Options";

template <> struct GraphRecord<TDendrogramOptions> {
    static constexpr const char* section = kDendrogramSection;
    static constexpr std::array<const char*, 6> fontNames = {"Cluster Title", "Axis Titles",   "Row Labels",
                                                             "Tick Labels",   "Legend Labels", "Text Labels"};
    static constexpr std::array<std::int32_t, 6> fontSizes = {18, 18, 10, 12, 10, 16};
    template <class R, class V> static void describe(R& o, const V& v) {
        v.boolean("Cluster Title", o.ClusterTitle);
        v.boolean("Axis Titles", o.AxisTitles);
        v.boolean("Distance Scale", o.DistanceScale);
        v.boolean("Information Scale", o.InformationScale);
        visitMonochromeFlags(o, v);
        v.boolean("Color Code", o.ColorCode);
        v.boolean("Symbol Code", o.SymbolCode);
        visitLegendFlags(o, v);
        v.boolean("Show Hints", o.ShowHints);
        v.boolean("Transparent Gif", o.TransparentGif);
        v.int16("Legend Orientation", o.LegendOrientation);
        v.int16("Scale Line", o.ScaleLine, 0, kLastLineWeight);
        v.int16("Weight Ticks", o.WeightTicks, 0, kLastLineWeight);
        v.int16("Tree Lines", o.TreeLines, 0, kLastLineWeight);
        v.int16("Weight Legend Frame", o.WeightLegendFrame, 0, kLastLineWeight);
        v.int16("Weight Matrix Element", o.WeightMatrixElement, 0, kLastLineWeight);
        v.int16("Weight Boxes", o.WeightBoxes, 0, kLastLineWeight);
        v.int32("Symbol Size", o.SymbolSize);
        v.boolean("Font Size Controlled", o.FontSizeControlled);
        v.int16("Graph Color", o.GraphColor, 0, kLastBackground);
        v.int32("Line Spacing", o.LineSpacing);
        v.int32("Dendrogram Length Rows", o.DendrogramLengthRows);
        v.int32("Dendrogram Length Cols", o.DendrogramLengthCols);
        v.int32("Matrix Coding", o.MatrixCoding);
        v.int32("Matrix Coding Value", o.MatrixCodingValue);
        v.int32("Matrix Coding Numeric", o.MatrixCodingNumeric);
        v.int16("Matrix Coding Color", o.MatrixCodingColor, 0, kLastColorIndex);
        v.int32("Presence Color", o.PresenceColor, 0, kLastColorIndex);
        v.int16("Matrix Element Symbol", o.MatrixElementSymbol);
        v.boolean("Row Labels", o.RowLabels);
        v.boolean("Show Matrix Coding Legend", o.ShowMatrixCodingLegend);
        v.boolean("Distance Scale Two Way", o.DistanceScaleTwoWay);
        v.boolean("Information Scale Two Way", o.InformationScaleTwoWay);
        v.int32("Box Draw Color", o.BoxDrawColor);
    }
};

// The number of pages across which the dendrogram windows print: stored in
// the section ("Printing Pages") but not part of the record.
inline constexpr std::int32_t kDendrogramPrintingPagesDefault = 1;

// The section of an INI document into the given record and fonts (factory
// values for whatever is missing or out of range), and back.
void readDendrogramSection(const tavrel::app::IniFile& ini, TDendrogramOptions& options,
                           FontsOf<TDendrogramOptions>& fonts, std::int32_t& pages);
void writeDendrogramSection(tavrel::app::IniFile& ini, const TDendrogramOptions& options,
                            const FontsOf<TDendrogramOptions>& fonts, std::int32_t pages);

struct GraphState;

// The state's record and fonts from and to an option file; false when the
// file cannot be read or written.
bool ReadDendrogramOptions(GraphState& state, const std::string& path);
bool WriteDendrogramOptions(const GraphState& state, const std::string& path, std::string* reason = nullptr);

} // namespace graphs
