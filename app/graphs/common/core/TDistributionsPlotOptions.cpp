#include "graphs/common/core/TDistributionsPlotOptions.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GraphSectionIo.h"
#include "base/core/IniFile.h"

namespace graphs {

namespace {

template <class R, class V> void visitFields(R& o, const V& v) {
    v.int16("Frame Type", o.FrameType, 0, kLastFrameType);
    v.int16("Tick Type", o.TickType, 0, kLastTickType);
    v.symbol("Symbols", o.Symbols);
    v.int32("Color Symbols", o.ColorSymbols, 0, kLastColorIndex);
    visitTitleAndTickFlags(o, v);
    visitMonochromeFlags(o, v);
    visitToolBarHintsGifFlags(o, v);
    v.boolean("Distributions Points", o.DistributionsPoints);
    v.boolean("Distributions Labels", o.DistributionsLabels);
    v.boolean("Distributions Lines", o.DistributionsLines);
    v.boolean("Color Code", o.ColorCode);
    v.boolean("Symbol Code", o.SymbolCode);
    visitLegendFlags(o, v);
    v.int16("Weight Frame", o.WeightFrame, 0, kLastLineWeight);
    v.int16("Weight Ticks", o.WeightTicks, 0, kLastLineWeight);
    v.int16("Weight Lines", o.WeightLines, 0, kLastLineWeight);
    v.int16("Weight Legend Frame", o.WeightLegendFrame, 0, kLastLineWeight);
    v.int32("Color Distributions Lines", o.ColorDistributionsLines, 0, kLastColorIndex);
    v.int16("Graph Color", o.GraphColor, 0, kLastBackground);
}

} // namespace

const std::array<const char*, kDistributionsPlotFontCount>& distributionsPlotFontNames() {
    static const std::array<const char*, kDistributionsPlotFontCount> names = {
        "Graph Title", "Row Labels", "Axis Titles", "Tick Labels", "Legend Labels", "Text Labels"};
    return names;
}

const TDistributionsPlotOptions& DistributionsPlotOptionDefaults() {
    static const TDistributionsPlotOptions factory;
    return factory;
}

const DistributionsPlotFontArray& DistributionsPlotFontDefaults() {
    static const DistributionsPlotFontArray fonts =
        arialFonts<kDistributionsPlotFontCount>({18, 8, 16, 12, 14, 16});
    return fonts;
}

void readDistributionsPlotSection(const tavrel::app::IniFile& ini, TDistributionsPlotOptions& options,
                                  DistributionsPlotFontArray& fonts) {
    readRecordSection(ini, kDistributionsPlotSection, options, DistributionsPlotOptionDefaults(), fonts,
                      DistributionsPlotFontDefaults(), distributionsPlotFontNames(),
                      [](auto& o, const auto& r) { visitFields(o, r); });
}

void writeDistributionsPlotSection(tavrel::app::IniFile& ini, const TDistributionsPlotOptions& options,
                                   const DistributionsPlotFontArray& fonts) {
    writeRecordSection(ini, kDistributionsPlotSection, options, fonts, distributionsPlotFontNames(),
                       [](const auto& o, const auto& w) { visitFields(o, w); });
}

bool ReadDistributionsPlotOptions(GraphState& state, const std::string& path) {
    return readOptionFile(path, [&state](const tavrel::app::IniFile& ini) {
        readDistributionsPlotSection(ini, state.distributionsPlotOptions, state.distributionsPlotFonts);
    });
}

bool WriteDistributionsPlotOptions(const GraphState& state, const std::string& path) {
    return writeOptionFile(path, [&state](tavrel::app::IniFile& ini) {
        writeDistributionsPlotSection(ini, state.distributionsPlotOptions, state.distributionsPlotFonts);
    });
}

} // namespace graphs
