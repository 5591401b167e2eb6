#include "graphs/common/core/TScatterMatrixOptions.h"

#include "graphs/common/core/GraphSectionIo.h"
#include "options/core/IniFile.h"

namespace graphs {

namespace {

template <class R, class V> void visitFields(R& o, const V& v) {
    v.symbol("Symbols Scatter Matrix", o.SymbolsScatterMatrix);
    v.int32("Color Symbols", o.ColorSymbols, 0, kLastColorIndex);
    v.boolean("Graph Title", o.GraphTitle);
    v.boolean("Transparent Gif", o.TransparentGif);
    v.boolean("Print BW", o.PrintBW);
    v.boolean("Save BW", o.SaveBW);
    v.boolean("Copy BW", o.CopyBW);
    v.boolean("Gray Scale", o.GrayScale);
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

TScatterMatrixOptions& ScatterMatrixOptions() {
    static TScatterMatrixOptions current;
    return current;
}

const TScatterMatrixOptions& ScatterMatrixOptionDefaults() {
    static const TScatterMatrixOptions factory;
    return factory;
}

const ScatterMatrixFontArray& ScatterMatrixFontDefaults() {
    static const ScatterMatrixFontArray fonts = arialFonts<kScatterMatrixFontCount>({18, 8, 16});
    return fonts;
}

ScatterMatrixFontArray& ScatterMatrixFonts() {
    static ScatterMatrixFontArray current = ScatterMatrixFontDefaults();
    return current;
}

void readScatterMatrixSection(const tavrel::app::IniFile& ini, TScatterMatrixOptions& options,
                              ScatterMatrixFontArray& fonts) {
    options = ScatterMatrixOptionDefaults();
    fonts = ScatterMatrixFontDefaults();
    const GraphSectionReader r(ini, kScatterMatrixSection);
    visitFields(options, r);
    r.fonts(scatterMatrixFontNames().data(), fonts.data(), kScatterMatrixFontCount);
}

void writeScatterMatrixSection(tavrel::app::IniFile& ini, const TScatterMatrixOptions& options,
                               const ScatterMatrixFontArray& fonts) {
    const GraphSectionWriter w(ini, kScatterMatrixSection);
    visitFields(options, w);
    w.fonts(scatterMatrixFontNames().data(), fonts.data(), kScatterMatrixFontCount);
}

bool ReadScatterMatrixOptions(const std::string& path) {
    tavrel::app::IniFile ini;
    const bool ok = ini.load(path);
    readScatterMatrixSection(ini, ScatterMatrixOptions(), ScatterMatrixFonts());
    return ok;
}

bool WriteScatterMatrixOptions(const std::string& path) {
    tavrel::app::IniFile ini;
    if (!ini.load(path))
        return false;
    writeScatterMatrixSection(ini, ScatterMatrixOptions(), ScatterMatrixFonts());
    return ini.save(path);
}

} // namespace graphs
