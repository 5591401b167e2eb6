#include "graphs/common/core/TOrdination3DOptions.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GraphSectionIo.h"
#include "base/core/IniFile.h"

namespace graphs {

namespace {

template <class R, class V> void visitFields(R& o, const V& v) {
    v.boolean("Label Points Row", o.LabelPointsRow);
    v.boolean("Label Points Col", o.LabelPointsCol);
    v.boolean("Plot Points Row", o.PlotPointsRow);
    v.boolean("Plot Points Col", o.PlotPointsCol);
    v.boolean("Plot Sticks Row", o.PlotSticksRow);
    v.boolean("Plot Sticks Col", o.PlotSticksCol);
    v.int32("Color Symbols Row", o.ColorSymbolsRow, 0, kLastColorIndex);
    v.int32("Color Symbols Col", o.ColorSymbolsCol, 0, kLastColorIndex);
    visitTitleAndTickFlags(o, v);
    visitMonochromeFlags(o, v);
    v.boolean("Color Code", o.ColorCode);
    visitLegendFlags(o, v);
    v.boolean("Show Hints", o.ShowHints);
    v.boolean("Transparent Gif", o.TransparentGif);
    v.int16("Weight Symbols", o.WeightSymbols, 0, kLastLineWeight);
    v.int16("Weight Frame", o.WeightFrame, 0, kLastLineWeight);
    v.int16("Weight Legend Frame", o.WeightLegendFrame, 0, kLastLineWeight);
    v.int16("Weight Vectors", o.WeightVectors, 0, kLastLineWeight);
    v.int16("Weight Grids", o.WeightGrids, 0, kLastLineWeight);
    v.int16("Weight Joint Plots", o.WeightJointPlots, 0, kLastLineWeight);
    v.int16("Weight Column Lines", o.WeightColumnLines, 0, kLastLineWeight);
    v.int16("Weight Stick Lines", o.WeightStickLines, 0, kLastLineWeight);
    v.int16("Tick Type", o.TickType, 0, kLastTickType);
    v.int16("Color Frame", o.ColorFrame, 0, kLastColorIndex);
    v.int16("Color Grids", o.ColorGrids, 0, kLastColorIndex);
    v.int16("Color Vectors", o.ColorVectors, 0, kLastColorIndex);
    v.int16("Color Joint Plots", o.ColorJointPlots, 0, kLastColorIndex);
    v.int16("Color Column Lines", o.ColorColumnLines, 0, kLastColorIndex);
    v.int16("ThreeD Color", o.ThreeDColor, 0, kLastBackground);
    v.int16("Labels From", o.LabelsFrom, 0, kLastLabelsFrom);
    v.boolean("Base Line", o.BaseLine);
    v.boolean("Z Axis", o.ZAxis);
    v.boolean("Cube Frame", o.CubeFrame);
    v.boolean("Backdrop", o.Backdrop);
    v.int32("Rotation Delay", o.RotationDelay);
    v.boolean("Continuous Labeling", o.ContinuousLabeling);
    v.boolean("Label One Axis Side", o.LabelOneAxisSide);
    v.boolean("Adjustable Labels", o.AdjustableLabels);
    v.boolean("ThreeD Labels", o.ThreeDLabels);
    v.boolean("3D Dials", o.ThreeDDials);
    // The 3D graph keeps its symbol shapes and sizes apart.
    v.int16("Symbol Row", o.SymbolRow, 0, 31);
    v.int16("Symbol Col", o.SymbolCol, 0, 31);
    v.int32("Symbol Row Size", o.SymbolRowSize);
    v.int32("Symbol Col Size", o.SymbolColSize);
    v.boolean("Color Code Vectors", o.ColorCodeVectors);
    v.int16("Successional Arrow Symbol", o.SuccessionalArrowSymbol);
    v.int16("Joint Plot Arrow Symbol", o.JointPlotArrowSymbol);
    v.int16("Column Lines Arrow Symbol", o.ColumnLinesArrowSymbol);
    v.int32("Successional Arrow Size", o.SuccessionalArrowSize);
    v.int32("Joint Plot Arrow Size", o.JointPlotArrowSize);
    v.int32("Column Lines Arrow Size", o.ColumnLinesArrowSize);
    v.boolean("Successional Arrowheads", o.SuccessionalArrowheads);
    v.boolean("Joint Plot Arrowheads", o.JointPlotArrowheads);
    v.boolean("Column Lines Arrowheads", o.ColumnLinesArrowheads);
    v.boolean("Joint Plot Center Cross", o.JointPlotCenterCross);
    v.boolean("Joint Plot Labels", o.JointPlotLabels);
}

} // namespace

const std::array<const char*, kOrdination3DFontCount>& ordination3DFontNames() {
    static const std::array<const char*, kOrdination3DFontCount> names = {
        "Graph Title",       "Row Labels",  "Column Labels", "Axis Titles",
        "Joint Plot Labels", "Tick Labels", "Legend Labels", "Text Labels"};
    return names;
}

const TOrdination3DOptions& Ordination3DOptionDefaults() {
    static const TOrdination3DOptions factory;
    return factory;
}

const Ordination3DFontArray& Ordination3DFontDefaults() {
    static const Ordination3DFontArray fonts =
        arialFonts<kOrdination3DFontCount>({18, 8, 8, 16, 12, 12, 14, 16});
    return fonts;
}

void readOrdination3DSection(const tavrel::app::IniFile& ini, TOrdination3DOptions& options,
                             Ordination3DFontArray& fonts) {
    readRecordSection(ini, kOrdination3DSection, options, Ordination3DOptionDefaults(), fonts,
                      Ordination3DFontDefaults(), ordination3DFontNames(),
                      [](auto& o, const auto& r) { visitFields(o, r); });
}

void writeOrdination3DSection(tavrel::app::IniFile& ini, const TOrdination3DOptions& options,
                              const Ordination3DFontArray& fonts) {
    writeRecordSection(ini, kOrdination3DSection, options, fonts, ordination3DFontNames(),
                       [](const auto& o, const auto& w) { visitFields(o, w); });
}

bool ReadOrdination3DOptions(GraphState& state, const std::string& path) {
    return readOptionFile(path, [&state](const tavrel::app::IniFile& ini) {
        readOrdination3DSection(ini, state.ordination3DOptions, state.ordination3DFonts);
    });
}

bool WriteOrdination3DOptions(const GraphState& state, const std::string& path) {
    return writeOptionFile(path, [&state](tavrel::app::IniFile& ini) {
        writeOrdination3DSection(ini, state.ordination3DOptions, state.ordination3DFonts);
    });
}

} // namespace graphs
