// Preferences of the scatterplot matrix (section "Scatter Matrix Options",
// option files .op7) with its three fonts.
#pragma once

#include "graphs/common/core/TGraphOptions.h"

#include <array>
#include <cstdint>
#include <string>

namespace tavrel::app {
class IniFile;
}

namespace graphs {

struct TScatterMatrixOptions {
    std::int16_t SymbolsScatterMatrix = 193;
    std::int32_t ColorSymbols = 4;
    bool GraphTitle = true;
    bool TransparentGif = true;
    bool PrintBW = false;
    bool SaveBW = false;
    bool CopyBW = false;
    bool GrayScale = false;
    bool HideToolBar = false;
    std::int16_t WeightFrame = 2;
    std::int16_t GraphColor = 0;
    std::int32_t XJitteringPercent = 5;
    std::int32_t YJitteringPercent = 5;
    friend bool operator==(const TScatterMatrixOptions&, const TScatterMatrixOptions&) = default;
};

inline constexpr const char* kScatterMatrixSection = "Scatter Matrix Options";
constexpr int kScatterMatrixFontCount = 3;
using ScatterMatrixFontArray = std::array<TGraphFont, kScatterMatrixFontCount>;
const std::array<const char*, kScatterMatrixFontCount>& scatterMatrixFontNames();

const TScatterMatrixOptions& ScatterMatrixOptionDefaults();
const ScatterMatrixFontArray& ScatterMatrixFontDefaults();

// The section of an INI document into the given record and fonts (factory
// values for whatever is missing or out of range), and back.
void readScatterMatrixSection(const tavrel::app::IniFile& ini, TScatterMatrixOptions& options,
                              ScatterMatrixFontArray& fonts);
void writeScatterMatrixSection(tavrel::app::IniFile& ini, const TScatterMatrixOptions& options,
                               const ScatterMatrixFontArray& fonts);

struct GraphState;

// The state's record and fonts from and to an option file; false when the
// file cannot be read or written.
bool ReadScatterMatrixOptions(GraphState& state, const std::string& path);
bool WriteScatterMatrixOptions(const GraphState& state, const std::string& path);

} // namespace graphs
