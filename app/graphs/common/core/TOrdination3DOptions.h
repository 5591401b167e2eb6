// Preferences of the 3D ordination graph (section "Ordination 3D Options",
// option files .op3) with its eight fonts.
#pragma once

#include "graphs/common/core/TGraphOptions.h"

#include <array>
#include <cstdint>
#include <string>

namespace tavrel::app {
class IniFile;
}

namespace graphs {

struct TOrdination3DOptions {
    bool LabelPointsRow = false, LabelPointsCol = false;
    bool PlotPointsRow = true, PlotPointsCol = true;
    bool PlotSticksRow = false, PlotSticksCol = false;
    std::int32_t ColorSymbolsRow = 4, ColorSymbolsCol = 4;
    bool GraphTitle = true, AxisTitles = true, TickMarks = true, TickLabels = true,
         LabelEveryOtherTick = true;
    bool PrintBW = false, SaveBW = false, CopyBW = false, GrayScale = false;
    bool ColorCode = true, ShowLegend = true, ShowLegendFrame = true;
    bool TransparentLegends = false;
    bool ShowHints = true, TransparentGif = true;
    std::int16_t WeightSymbols = 1, WeightFrame = 1, WeightLegendFrame = 1, WeightVectors = 1,
                 WeightGrids = 1;
    std::int16_t WeightJointPlots = 2;
    std::int16_t WeightColumnLines = 1, WeightStickLines = 1, TickType = 1;
    std::int16_t ColorFrame = 31;
    std::int16_t ColorGrids = 4, ColorVectors = 4;
    std::int16_t ColorJointPlots = 0;
    std::int16_t ColorColumnLines = 4;
    std::int16_t ThreeDColor = 0, LabelsFrom = 0;
    bool BaseLine = true, ZAxis = true, CubeFrame = true, Backdrop = true;
    std::int32_t RotationDelay = 2;
    bool ContinuousLabeling = false;
    bool LabelOneAxisSide = true, AdjustableLabels = true;
    bool ThreeDLabels = false;
    bool ThreeDDials = true;
    std::int16_t SymbolRow = 1;
    std::int16_t SymbolCol = 4;
    std::int32_t SymbolRowSize = 5, SymbolColSize = 5;
    bool ColorCodeVectors = false;
    std::int16_t SuccessionalArrowSymbol = 0, JointPlotArrowSymbol = 0, ColumnLinesArrowSymbol = 0;
    std::int32_t SuccessionalArrowSize = 5, JointPlotArrowSize = 5, ColumnLinesArrowSize = 5;
    bool SuccessionalArrowheads = true;
    bool JointPlotArrowheads = false, ColumnLinesArrowheads = false;
    bool JointPlotCenterCross = true, JointPlotLabels = true;
    friend bool operator==(const TOrdination3DOptions&, const TOrdination3DOptions&) = default;
};

inline constexpr const char* kOrdination3DSection = "Ordination 3D Options";
constexpr int kOrdination3DFontCount = 8;
using Ordination3DFontArray = std::array<TGraphFont, kOrdination3DFontCount>;
const std::array<const char*, kOrdination3DFontCount>& ordination3DFontNames();

const TOrdination3DOptions& Ordination3DOptionDefaults();
const Ordination3DFontArray& Ordination3DFontDefaults();

// The section of an INI document into the given record and fonts (factory
// values for whatever is missing or out of range), and back.
void readOrdination3DSection(const tavrel::app::IniFile& ini, TOrdination3DOptions& options,
                             Ordination3DFontArray& fonts);
void writeOrdination3DSection(tavrel::app::IniFile& ini, const TOrdination3DOptions& options,
                              const Ordination3DFontArray& fonts);

struct GraphState;

// The state's record and fonts from and to an option file; false when the
// file cannot be read or written.
bool ReadOrdination3DOptions(GraphState& state, const std::string& path);
bool WriteOrdination3DOptions(const GraphState& state, const std::string& path);

} // namespace graphs
