#include "graphs/common/core/TSpeciesCurvesOptions.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GraphSectionIo.h"
#include "base/core/IniFile.h"

namespace graphs {

namespace {

template <class R, class V> void visitFields(R& o, const V& v) {
    v.boolean("Species Title", o.SpeciesTitle);
    v.boolean("Species Axis Title", o.SpeciesAxisTitle);
    v.boolean("Distance Axis Title", o.DistanceAxisTitle);
    v.boolean("Num Subplots Axis Title", o.NumSubplotsAxisTitle);
    v.boolean("Species Plot", o.SpeciesPlot);
    v.boolean("Distance Plot", o.DistancePlot);
    v.boolean("Species Confidence Plot", o.SpeciesConfidencePlot);
    v.boolean("Distance Confidence Plot", o.DistanceConfidencePlot);
    v.boolean("Tick Marks", o.TickMarks);
    v.boolean("Tick Labels", o.TickLabels);
    v.boolean("Label Every Other Tick", o.LabelEveryOtherTick);
    visitLegendFlags(o, v);
    v.boolean("Transparent Gif", o.TransparentGif);
    visitMonochromeFlags(o, v);
    v.boolean("Hide ToolBar", o.HideToolBar);
    v.int16("Graph Color", o.GraphColor, 0, kLastBackground);
    v.int16("Species Style", o.SpeciesStyle, 0, kLastLineStyle);
    v.int16("Distance Style", o.DistanceStyle, 0, kLastLineStyle);
    v.int16("Species Confidence Style", o.SpeciesConfidenceStyle, 0, kLastLineStyle);
    v.int16("Distance Confidence Style", o.DistanceConfidenceStyle, 0, kLastLineStyle);
    v.int16("Tick Type", o.TickType, 0, kLastTickType);
    v.int16("Weight Frame", o.WeightFrame, 0, kLastLineWeight);
    v.int16("Weight Ticks", o.WeightTicks, 0, kLastLineWeight);
    v.int16("Weight Species Line", o.WeightSpeciesLine, 0, kLastLineWeight);
    v.int16("Weight Distance Line", o.WeightDistanceLine, 0, kLastLineWeight);
    v.int16("Weight Species Confidence Line", o.WeightSpeciesConfidenceLine, 0, kLastLineWeight);
    v.int16("Weight Distance Confidence Line", o.WeightDistanceConfidenceLine, 0, kLastLineWeight);
    v.int16("Weight Legend Frame", o.WeightLegendFrame, 0, kLastLineWeight);
    v.int16("Species Color", o.SpeciesColor, 0, kLastColorIndex);
    v.int16("Distance Color", o.DistanceColor, 0, kLastColorIndex);
    v.int16("Species Confidence Color", o.SpeciesConfidenceColor, 0, kLastColorIndex);
    v.int16("Distance Confidence Color", o.DistanceConfidenceColor, 0, kLastColorIndex);
}

} // namespace

const std::array<const char*, kSpeciesCurvesFontCount>& speciesCurvesFontNames() {
    static const std::array<const char*, kSpeciesCurvesFontCount> names = {
        "Species Title", "Axis Titles", "Tick Labels", "Legend Labels", "Text Labels"};
    return names;
}

const TSpeciesCurvesOptions& SpeciesCurvesOptionDefaults() {
    static const TSpeciesCurvesOptions factory;
    return factory;
}

const SpeciesCurvesFontArray& SpeciesCurvesFontDefaults() {
    static const SpeciesCurvesFontArray fonts = arialFonts<kSpeciesCurvesFontCount>({18, 14, 12, 10, 16});
    return fonts;
}

void readSpeciesCurvesSection(const tavrel::app::IniFile& ini, TSpeciesCurvesOptions& options,
                              SpeciesCurvesFontArray& fonts) {
    readRecordSection(ini, kSpeciesCurvesSection, options, SpeciesCurvesOptionDefaults(), fonts,
                      SpeciesCurvesFontDefaults(), speciesCurvesFontNames(),
                      [](auto& o, const auto& r) { visitFields(o, r); });
}

void writeSpeciesCurvesSection(tavrel::app::IniFile& ini, const TSpeciesCurvesOptions& options,
                               const SpeciesCurvesFontArray& fonts) {
    writeRecordSection(ini, kSpeciesCurvesSection, options, fonts, speciesCurvesFontNames(),
                       [](const auto& o, const auto& w) { visitFields(o, w); });
}

bool ReadSpeciesCurvesOptions(GraphState& state, const std::string& path) {
    return readOptionFile(path, [&state](const tavrel::app::IniFile& ini) {
        readSpeciesCurvesSection(ini, state.speciesCurvesOptions, state.speciesCurvesFonts);
    });
}

bool WriteSpeciesCurvesOptions(const GraphState& state, const std::string& path) {
    return writeOptionFile(path, [&state](tavrel::app::IniFile& ini) {
        writeSpeciesCurvesSection(ini, state.speciesCurvesOptions, state.speciesCurvesFonts);
    });
}

} // namespace graphs
