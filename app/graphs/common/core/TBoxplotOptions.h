// Preferences of the box plot (section "Boxplot Options", option files .op9)
// with its five fonts; the outlier settings are edited by the "Outliers
// Cutoff" dialog as well.
#pragma once

#include "graphs/common/core/TGraphOptions.h"

#include <array>
#include <cstdint>
#include <string>

namespace tavrel::app {
class IniFile;
}

namespace graphs {

struct TBoxplotOptions {
    std::string StatisticsFile = "";
    std::int16_t MeasureOfSpread = 0;
    bool ShowOutliers = true;
    std::string InterquartileCutoff = "1.50";
    std::string SDCutoff = "2.00";
    std::string BoxMatrixVar = "";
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
    std::int16_t WeightBoxFrame = 1;
    std::int16_t GraphColor = 0;
    std::int32_t XJitteringPercent = 5;
    std::int32_t YJitteringPercent = 5;
    friend bool operator==(const TBoxplotOptions&, const TBoxplotOptions&) = default;
};

inline constexpr const char* kBoxplotSection = "Boxplot Options";
constexpr int kBoxplotFontCount = 5;
using BoxplotFontArray = std::array<TGraphFont, kBoxplotFontCount>;
const std::array<const char*, kBoxplotFontCount>& boxplotFontNames();

const TBoxplotOptions& BoxplotOptionDefaults();
const BoxplotFontArray& BoxplotFontDefaults();

// The section of an INI document into the given record and fonts (factory
// values for whatever is missing or out of range), and back.
void readBoxplotSection(const tavrel::app::IniFile& ini, TBoxplotOptions& options, BoxplotFontArray& fonts);
void writeBoxplotSection(tavrel::app::IniFile& ini, const TBoxplotOptions& options,
                         const BoxplotFontArray& fonts);

struct GraphState;

// The state's record and fonts from and to an option file; false when the
// file cannot be read or written.
bool ReadBoxplotOptions(GraphState& state, const std::string& path);
bool WriteBoxplotOptions(const GraphState& state, const std::string& path);

} // namespace graphs
