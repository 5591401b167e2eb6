// Preferences of the NMS scree plot (section "Stress Options", option
// files .op6) with its five fonts.
#pragma once

#include "graphs/common/core/TGraphOptions.h"

#include <array>
#include <cstdint>
#include <string>

namespace tavrel::app {
class IniFile;
}

namespace graphs {

struct TStressOptions {
    bool StressTitle = true;
    bool StressAxisTitle = true;
    bool DimensionsAxisTitle = true;
    bool RandomizedLinesPlot = true;
    bool RealDataLinesPlot = true;
    bool RandomizedSymbolsPlot = true;
    bool RealDataSymbolsPlot = true;
    bool TickMarks = true;
    bool TickLabels = true;
    bool LabelEveryOtherTick = true;
    bool ShowLegend = true;
    bool ShowLegendFrame = true;
    bool TransparentLegends = false;
    bool TransparentGif = true;
    bool PrintBW = false;
    bool SaveBW = false;
    bool CopyBW = false;
    bool GrayScale = false;
    std::int16_t GraphColor = 0;
    std::int16_t RandomizedStyle = 0;
    std::int16_t RealDataStyle = 0;
    std::int16_t TickType = 1;
    std::int16_t WeightFrame = 2;
    std::int16_t WeightTicks = 2;
    std::int16_t WeightRandomizedLine = 2;
    std::int16_t WeightRealDataLine = 2;
    std::int16_t WeightLegendFrame = 1;
    std::int16_t RandomizedSymbol = 225;
    std::int16_t RealDataSymbol = 225;
    std::int16_t RandomizedLineColor = 30;
    std::int16_t RealDataLineColor = 4;
    std::int16_t RandomizedSymbolColor = 0;
    std::int16_t RealDataSymbolColor = 2;
    friend bool operator==(const TStressOptions&, const TStressOptions&) = default;
};

inline constexpr const char* kStressSection = "Stress Options";
constexpr int kStressFontCount = 5;
using StressFontArray = std::array<TGraphFont, kStressFontCount>;
const std::array<const char*, kStressFontCount>& stressFontNames();

const TStressOptions& StressOptionDefaults();
const StressFontArray& StressFontDefaults();

// The section of an INI document into the given record and fonts (factory
// values for whatever is missing or out of range), and back.
void readStressSection(const tavrel::app::IniFile& ini, TStressOptions& options, StressFontArray& fonts);
void writeStressSection(tavrel::app::IniFile& ini, const TStressOptions& options,
                        const StressFontArray& fonts);

struct GraphState;

// The state's record and fonts from and to an option file; false when the
// file cannot be read or written.
bool ReadStressOptions(GraphState& state, const std::string& path);
bool WriteStressOptions(const GraphState& state, const std::string& path);

} // namespace graphs
