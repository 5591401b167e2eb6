#include "graphs/common/core/TScatterplotOptions.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GraphSectionIo.h"
#include "base/core/IniFile.h"

namespace graphs {

namespace {

template <class R, class V> void visitFields(R& o, const V& v) {
    v.int16("Frame Type", o.FrameType, 0, kLastFrameType);
    v.int16("Tick Type", o.TickType, 0, kLastTickType);
    v.boolean("Label Points Row", o.LabelPointsRow);
    v.boolean("Plot Points Row", o.PlotPointsRow);
    v.symbol("Symbols Row", o.SymbolsRow);
    v.int32("Color Symbols Row", o.ColorSymbolsRow, 0, kLastColorIndex);
    v.symbol("Group Centroids Symbol", o.GroupCentroidsSymbol);
    v.boolean("Group Centroids", o.GroupCentroids);
    v.boolean("Group Centroid Labels", o.GroupCentroidLabels);
    visitTitleAndTickFlags(o, v);
    visitMonochromeFlags(o, v);
    visitToolBarHintsGifFlags(o, v);
    v.boolean("Color Code", o.ColorCode);
    v.boolean("Symbol Code", o.SymbolCode);
    visitLegendFlags(o, v);
    visitFrameTickLegendWeights(o, v);
    v.int16("Graph Color", o.GraphColor, 0, kLastBackground);
    v.int16("Labels From", o.LabelsFrom, 0, kLastLabelsFrom);
    v.boolean("Quadrant Labeling", o.QuadrantLabeling);
    v.int32("X Jittering Percent", o.XJitteringPercent);
    v.int32("Y Jittering Percent", o.YJitteringPercent);
}

} // namespace

const std::array<const char*, kScatterplotFontCount>& scatterplotFontNames() {
    static const std::array<const char*, kScatterplotFontCount> names = {
        "Graph Title",   "Row Labels",  "Axis Titles",    "Tick Labels",
        "Legend Labels", "Text Labels", "Group Centroids"};
    return names;
}

const TScatterplotOptions& ScatterplotOptionDefaults() {
    static const TScatterplotOptions factory;
    return factory;
}

const ScatterplotFontArray& ScatterplotFontDefaults() {
    static const ScatterplotFontArray fonts = arialFonts<kScatterplotFontCount>({18, 8, 16, 12, 14, 16, 14});
    return fonts;
}

void readScatterplotSection(const tavrel::app::IniFile& ini, TScatterplotOptions& options,
                            ScatterplotFontArray& fonts) {
    readRecordSection(ini, kScatterplotSection, options, ScatterplotOptionDefaults(), fonts,
                      ScatterplotFontDefaults(), scatterplotFontNames(),
                      [](auto& o, const auto& r) { visitFields(o, r); });
}

void writeScatterplotSection(tavrel::app::IniFile& ini, const TScatterplotOptions& options,
                             const ScatterplotFontArray& fonts) {
    writeRecordSection(ini, kScatterplotSection, options, fonts, scatterplotFontNames(),
                       [](const auto& o, const auto& w) { visitFields(o, w); });
}

bool ReadScatterplotOptions(GraphState& state, const std::string& path) {
    return readOptionFile(path, [&state](const tavrel::app::IniFile& ini) {
        readScatterplotSection(ini, state.scatterplotOptions, state.scatterplotFonts);
    });
}

bool WriteScatterplotOptions(const GraphState& state, const std::string& path) {
    return writeOptionFile(path, [&state](tavrel::app::IniFile& ini) {
        writeScatterplotSection(ini, state.scatterplotOptions, state.scatterplotFonts);
    });
}

} // namespace graphs
