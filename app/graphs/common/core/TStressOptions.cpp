#include "graphs/common/core/TStressOptions.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GraphSectionIo.h"
#include "base/core/IniFile.h"

namespace graphs {

namespace {

template <class R, class V> void visitFields(R& o, const V& v) {
    v.boolean("Stress Title", o.StressTitle);
    v.boolean("Stress Axis Title", o.StressAxisTitle);
    v.boolean("Dimensions Axis Title", o.DimensionsAxisTitle);
    v.boolean("Randomized Lines Plot", o.RandomizedLinesPlot);
    v.boolean("Real Data Lines Plot", o.RealDataLinesPlot);
    v.boolean("Randomized Symbols Plot", o.RandomizedSymbolsPlot);
    v.boolean("Real Data Symbols Plot", o.RealDataSymbolsPlot);
    v.boolean("Tick Marks", o.TickMarks);
    v.boolean("Tick Labels", o.TickLabels);
    v.boolean("Label Every Other Tick", o.LabelEveryOtherTick);
    visitLegendFlags(o, v);
    v.boolean("Transparent Gif", o.TransparentGif);
    visitMonochromeFlags(o, v);
    v.int16("Graph Color", o.GraphColor, 0, kLastBackground);
    v.int16("Randomized Style", o.RandomizedStyle, 0, kLastLineStyle);
    v.int16("Real Data Style", o.RealDataStyle, 0, kLastLineStyle);
    v.int16("Tick Type", o.TickType, 0, kLastTickType);
    v.int16("Weight Frame", o.WeightFrame, 0, kLastLineWeight);
    v.int16("Weight Ticks", o.WeightTicks, 0, kLastLineWeight);
    v.int16("Weight Randomized Line", o.WeightRandomizedLine, 0, kLastLineWeight);
    v.int16("Weight Real Data Line", o.WeightRealDataLine, 0, kLastLineWeight);
    v.int16("Weight Legend Frame", o.WeightLegendFrame, 0, kLastLineWeight);
    v.symbol("Randomized Symbol", o.RandomizedSymbol);
    v.symbol("Real Data Symbol", o.RealDataSymbol);
    v.int16("Randomized Line Color", o.RandomizedLineColor, 0, kLastColorIndex);
    v.int16("Real Data Line Color", o.RealDataLineColor, 0, kLastColorIndex);
    v.int16("Randomized Symbol Color", o.RandomizedSymbolColor, 0, kLastColorIndex);
    v.int16("Real Data Symbol Color", o.RealDataSymbolColor, 0, kLastColorIndex);
}

} // namespace

const std::array<const char*, kStressFontCount>& stressFontNames() {
    static const std::array<const char*, kStressFontCount> names = {
        "Stress Title", "Axis Titles", "Tick Labels", "Legend Labels", "Text Labels"};
    return names;
}

const TStressOptions& StressOptionDefaults() {
    static const TStressOptions factory;
    return factory;
}

const StressFontArray& StressFontDefaults() {
    static const StressFontArray fonts = arialFonts<kStressFontCount>({18, 14, 12, 10, 16});
    return fonts;
}

void readStressSection(const tavrel::app::IniFile& ini, TStressOptions& options, StressFontArray& fonts) {
    readRecordSection(ini, kStressSection, options, StressOptionDefaults(), fonts, StressFontDefaults(),
                      stressFontNames(), [](auto& o, const auto& r) { visitFields(o, r); });
}

void writeStressSection(tavrel::app::IniFile& ini, const TStressOptions& options,
                        const StressFontArray& fonts) {
    writeRecordSection(ini, kStressSection, options, fonts, stressFontNames(),
                       [](const auto& o, const auto& w) { visitFields(o, w); });
}

bool ReadStressOptions(GraphState& state, const std::string& path) {
    return readOptionFile(path, [&state](const tavrel::app::IniFile& ini) {
        readStressSection(ini, state.stressOptions, state.stressFonts);
    });
}

bool WriteStressOptions(const GraphState& state, const std::string& path) {
    return writeOptionFile(path, [&state](tavrel::app::IniFile& ini) {
        writeStressSection(ini, state.stressOptions, state.stressFonts);
    });
}

} // namespace graphs
