// Preferences of the dendrogram, two-way dendrogram and ordered matrix
// windows, which share one section ("Dendrogram Options", option files .op4),
// with their six fonts and the number of printing pages.
#pragma once

#include "graphs/common/core/TGraphOptions.h"

#include <array>
#include <cstdint>
#include <string>

namespace tavrel::app {
class IniFile;
}

namespace graphs {

struct TDendrogramOptions {
    bool ClusterTitle = true;
    bool AxisTitles = true;
    bool DistanceScale = true;
    bool InformationScale = true;
    bool PrintBW = false;
    bool SaveBW = false;
    bool CopyBW = false;
    bool GrayScale = false;
    bool ColorCode = true;
    bool SymbolCode = false;
    bool ShowLegend = true;
    bool ShowLegendFrame = true;
    bool TransparentLegends = false;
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
constexpr int kDendrogramFontCount = 6;
using DendrogramFontArray = std::array<TGraphFont, kDendrogramFontCount>;
const std::array<const char*, kDendrogramFontCount>& dendrogramFontNames();

const TDendrogramOptions& DendrogramOptionDefaults();
const DendrogramFontArray& DendrogramFontDefaults();
// The number of pages across which the dendrogram windows print: stored in
// the section ("Printing Pages") but not part of the record.
inline constexpr std::int32_t kDendrogramPrintingPagesDefault = 1;

// The section of an INI document into the given record and fonts (factory
// values for whatever is missing or out of range), and back.
void readDendrogramSection(const tavrel::app::IniFile& ini, TDendrogramOptions& options,
                           DendrogramFontArray& fonts, std::int32_t& pages);
void writeDendrogramSection(tavrel::app::IniFile& ini, const TDendrogramOptions& options,
                            const DendrogramFontArray& fonts, std::int32_t pages);

struct GraphState;

// The state's record and fonts from and to an option file; false when the
// file cannot be read or written.
bool ReadDendrogramOptions(GraphState& state, const std::string& path);
bool WriteDendrogramOptions(const GraphState& state, const std::string& path);

} // namespace graphs
