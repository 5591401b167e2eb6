#include "graphs/common/core/TScatterMatrixOptions.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GraphSectionIo.h"
#include "base/core/IniFile.h"

namespace graphs {

namespace {

template <class R, class V> void visitFields(R& o, const V& v) {
    v.symbol("Symbols Scatter Matrix", o.SymbolsScatterMatrix);
    v.int32("Color Symbols", o.ColorSymbols, 0, kLastColorIndex);
    v.boolean("Graph Title", o.GraphTitle);
    v.boolean("Transparent Gif", o.TransparentGif);
    visitMonochromeFlags(o, v);
    v.boolean("Hide ToolBar", o.HideToolBar);
    v.int16("Weight Frame", o.WeightFrame, 0, kLastLineWeight);
    v.int16("Graph Color", o.GraphColor, 0, kLastBackground);
    v.int32("X Jittering Percent", o.XJitteringPercent);
    v.int32("Y Jittering Percent", o.YJitteringPercent);
}

} // namespace

const std::array<const char*, kScatterMatrixFontCount>& scatterMatrixFontNames() {
    static const std::array<const char*, kScatterMatrixFontCount> names = {
        "Graph Title", "Scatter Matrix Labels", "Text Labels"};
    return names;
}

const TScatterMatrixOptions& ScatterMatrixOptionDefaults() {
    static const TScatterMatrixOptions factory;
    return factory;
}

const ScatterMatrixFontArray& ScatterMatrixFontDefaults() {
    static const ScatterMatrixFontArray fonts = arialFonts<kScatterMatrixFontCount>({18, 8, 16});
    return fonts;
}

void readScatterMatrixSection(const tavrel::app::IniFile& ini, TScatterMatrixOptions& options,
                              ScatterMatrixFontArray& fonts) {
    readRecordSection(ini, kScatterMatrixSection, options, ScatterMatrixOptionDefaults(), fonts,
                      ScatterMatrixFontDefaults(), scatterMatrixFontNames(),
                      [](auto& o, const auto& r) { visitFields(o, r); });
}

void writeScatterMatrixSection(tavrel::app::IniFile& ini, const TScatterMatrixOptions& options,
                               const ScatterMatrixFontArray& fonts) {
    writeRecordSection(ini, kScatterMatrixSection, options, fonts, scatterMatrixFontNames(),
                       [](const auto& o, const auto& w) { visitFields(o, w); });
}

bool ReadScatterMatrixOptions(GraphState& state, const std::string& path) {
    return readOptionFile(path, [&state](const tavrel::app::IniFile& ini) {
        readScatterMatrixSection(ini, state.scatterMatrixOptions, state.scatterMatrixFonts);
    });
}

bool WriteScatterMatrixOptions(const GraphState& state, const std::string& path) {
    return writeOptionFile(path, [&state](tavrel::app::IniFile& ini) {
        writeScatterMatrixSection(ini, state.scatterMatrixOptions, state.scatterMatrixFonts);
    });
}

} // namespace graphs
