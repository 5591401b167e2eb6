// Preferences of the distributions plot (section "Distributions Plot
// Options", option files .op8) with its six fonts.
#pragma once

#include "graphs/common/core/TGraphOptions.h"

#include <array>
#include <cstdint>
#include <string>

namespace tavrel::app {
class IniFile;
}

namespace graphs {

struct TDistributionsPlotOptions {
    std::int16_t FrameType = 0;
    std::int16_t TickType = 1;
    std::int16_t Symbols = 225;
    std::int32_t ColorSymbols = 4;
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
    bool DistributionsPoints = true;
    bool DistributionsLabels = false;
    bool DistributionsLines = true;
    bool ColorCode = true;
    bool SymbolCode = true;
    bool ShowLegend = true;
    bool ShowLegendFrame = true;
    bool TransparentLegends = false;
    std::int16_t WeightFrame = 2;
    std::int16_t WeightTicks = 2;
    std::int16_t WeightLines = 2;
    std::int16_t WeightLegendFrame = 1;
    std::int32_t ColorDistributionsLines = 4;
    std::int16_t GraphColor = 0;
    friend bool operator==(const TDistributionsPlotOptions&, const TDistributionsPlotOptions&) = default;
};

inline constexpr const char* kDistributionsPlotSection = "Distributions Plot Options";
constexpr int kDistributionsPlotFontCount = 6;
using DistributionsPlotFontArray = std::array<TGraphFont, kDistributionsPlotFontCount>;
const std::array<const char*, kDistributionsPlotFontCount>& distributionsPlotFontNames();

const TDistributionsPlotOptions& DistributionsPlotOptionDefaults();
const DistributionsPlotFontArray& DistributionsPlotFontDefaults();

// The section of an INI document into the given record and fonts (factory
// values for whatever is missing or out of range), and back.
void readDistributionsPlotSection(const tavrel::app::IniFile& ini, TDistributionsPlotOptions& options,
                                  DistributionsPlotFontArray& fonts);
void writeDistributionsPlotSection(tavrel::app::IniFile& ini, const TDistributionsPlotOptions& options,
                                   const DistributionsPlotFontArray& fonts);

struct GraphState;

// The state's record and fonts from and to an option file; false when the
// file cannot be read or written.
bool ReadDistributionsPlotOptions(GraphState& state, const std::string& path);
bool WriteDistributionsPlotOptions(const GraphState& state, const std::string& path);

} // namespace graphs
