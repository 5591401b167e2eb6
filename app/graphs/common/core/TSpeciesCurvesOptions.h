// Preferences of the species-area curves (section "Species Curves Options",
// option files .op5) with their five fonts.
#pragma once

#include "graphs/common/core/TGraphOptions.h"

#include <array>
#include <cstdint>
#include <string>

namespace tavrel::app {
class IniFile;
}

namespace graphs {

struct TSpeciesCurvesOptions {
    bool SpeciesTitle = true;
    bool SpeciesAxisTitle = true;
    bool DistanceAxisTitle = true;
    bool NumSubplotsAxisTitle = true;
    bool SpeciesPlot = true;
    bool DistancePlot = true;
    bool SpeciesConfidencePlot = true;
    bool DistanceConfidencePlot = true;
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
    bool HideToolBar = false;
    std::int16_t GraphColor = 0;
    std::int16_t SpeciesStyle = 0;
    std::int16_t DistanceStyle = 0;
    std::int16_t SpeciesConfidenceStyle = 2;
    std::int16_t DistanceConfidenceStyle = 2;
    std::int16_t TickType = 1;
    std::int16_t WeightFrame = 2;
    std::int16_t WeightTicks = 2;
    std::int16_t WeightSpeciesLine = 2;
    std::int16_t WeightDistanceLine = 2;
    std::int16_t WeightSpeciesConfidenceLine = 2;
    std::int16_t WeightDistanceConfidenceLine = 2;
    std::int16_t WeightLegendFrame = 1;
    std::int16_t SpeciesColor = 24;
    std::int16_t DistanceColor = 4;
    std::int16_t SpeciesConfidenceColor = 0;
    std::int16_t DistanceConfidenceColor = 2;
    friend bool operator==(const TSpeciesCurvesOptions&, const TSpeciesCurvesOptions&) = default;
};

inline constexpr const char* kSpeciesCurvesSection = "Species Curves Options";
constexpr int kSpeciesCurvesFontCount = 5;
using SpeciesCurvesFontArray = std::array<TGraphFont, kSpeciesCurvesFontCount>;
const std::array<const char*, kSpeciesCurvesFontCount>& speciesCurvesFontNames();

const TSpeciesCurvesOptions& SpeciesCurvesOptionDefaults();
const SpeciesCurvesFontArray& SpeciesCurvesFontDefaults();

// The section of an INI document into the given record and fonts (factory
// values for whatever is missing or out of range), and back.
void readSpeciesCurvesSection(const tavrel::app::IniFile& ini, TSpeciesCurvesOptions& options,
                              SpeciesCurvesFontArray& fonts);
void writeSpeciesCurvesSection(tavrel::app::IniFile& ini, const TSpeciesCurvesOptions& options,
                               const SpeciesCurvesFontArray& fonts);

struct GraphState;

// The state's record and fonts from and to an option file; false when the
// file cannot be read or written.
bool ReadSpeciesCurvesOptions(GraphState& state, const std::string& path);
bool WriteSpeciesCurvesOptions(const GraphState& state, const std::string& path);

} // namespace graphs
