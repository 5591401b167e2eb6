// Preferences of the scatterplot (section "Scatterplot Options", option
// files .op1) with its seven fonts.
#pragma once

#include "graphs/common/core/TGraphOptions.h"

#include <array>
#include <cstdint>
#include <string>

namespace tavrel::app {
class IniFile;
}

namespace graphs {

struct TScatterplotOptions {
    std::int16_t FrameType = 0;
    std::int16_t TickType = 1;
    bool LabelPointsRow = false;
    bool PlotPointsRow = true;
    std::int16_t SymbolsRow = 3;
    std::int32_t ColorSymbolsRow = 4;
    std::int32_t GroupCentroidsSymbol = 1000;
    bool GroupCentroids = false;
    bool GroupCentroidLabels = false;
    bool GraphTitle = true;
    bool AxisTitles = true;
    bool TickMarks = false;
    bool TickLabels = false;
    bool LabelEveryOtherTick = true;
    bool PrintBW = false;
    bool SaveBW = false;
    bool CopyBW = false;
    bool GrayScale = false;
    bool HideToolBar = false;
    bool ShowHints = true;
    bool TransparentGif = true;
    bool ColorCode = true;
    bool SymbolCode = false;
    bool ShowLegend = true;
    bool ShowLegendFrame = true;
    bool TransparentLegends = false;
    std::int16_t WeightFrame = 2;
    std::int16_t WeightTicks = 2;
    std::int16_t WeightLegendFrame = 1;
    std::int16_t GraphColor = 0;
    std::int16_t LabelsFrom = 0;
    bool QuadrantLabeling = false;
    std::int32_t XJitteringPercent = 5;
    std::int32_t YJitteringPercent = 5;
    friend bool operator==(const TScatterplotOptions&, const TScatterplotOptions&) = default;
};

inline constexpr const char* kScatterplotSection = "Scatterplot Options";
constexpr int kScatterplotFontCount = 7;
using ScatterplotFontArray = std::array<TGraphFont, kScatterplotFontCount>;
const std::array<const char*, kScatterplotFontCount>& scatterplotFontNames();

const TScatterplotOptions& ScatterplotOptionDefaults();
const ScatterplotFontArray& ScatterplotFontDefaults();

// The section of an INI document into the given record and fonts (factory
// values for whatever is missing or out of range), and back.
void readScatterplotSection(const tavrel::app::IniFile& ini, TScatterplotOptions& options,
                            ScatterplotFontArray& fonts);
void writeScatterplotSection(tavrel::app::IniFile& ini, const TScatterplotOptions& options,
                             const ScatterplotFontArray& fonts);

struct GraphState;

// The state's record and fonts from and to an option file; false when the
// file cannot be read or written.
bool ReadScatterplotOptions(GraphState& state, const std::string& path);
bool WriteScatterplotOptions(const GraphState& state, const std::string& path);

} // namespace graphs
