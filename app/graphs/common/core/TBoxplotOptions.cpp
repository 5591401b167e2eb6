#include "graphs/common/core/TBoxplotOptions.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GraphSectionIo.h"
#include "base/core/IniFile.h"

namespace graphs {

namespace {

template <class R, class V> void visitFields(R& o, const V& v) {
    v.text("Statistics File", o.StatisticsFile);
    v.int16("Measure Of Spread", o.MeasureOfSpread, 0, 2);
    v.boolean("Show Outliers", o.ShowOutliers);
    v.shortRealText("Interquartile Cutoff", o.InterquartileCutoff);
    v.shortRealText("SD Cutoff", o.SDCutoff);
    v.text("Box Matrix Var", o.BoxMatrixVar);
    v.text("Grouping Var", o.GroupingVar);
    v.text("Nesting Var", o.NestingVar);
    v.boolean("Use Grouping Var", o.UseGroupingVar);
    v.boolean("Use Nesting Var", o.UseNestingVar);
    v.boolean("Whiskers", o.Whiskers);
    v.boolean("Whisker Caps", o.WhiskerCaps);
    v.boolean("Extended Whisker Caps", o.ExtendedWhiskerCaps);
    v.boolean("Whisker Through Box", o.WhiskerThroughBox);
    v.boolean("Median Line", o.MedianLine);
    v.boolean("Extended Median Line", o.ExtendedMedianLine);
    v.int32("Box Width", o.BoxWidth);
    v.int32("Box Spacing", o.BoxSpacing);
    v.int32("Group Spacing", o.GroupSpacing);
    v.int16("Frame Type", o.FrameType, 0, kLastFrameType);
    v.int16("Tick Type", o.TickType, 0, kLastTickType);
    v.symbol("Symbols Row", o.SymbolsRow);
    v.int32("Box Color", o.BoxColor, 0, kLastColorIndex);
    v.boolean("Box Clear", o.BoxClear);
    v.int32("Outlier Color", o.OutlierColor, 0, kLastColorIndex);
    v.boolean("Outlier Color Same As Group", o.OutlierColorSameAsGroup);
    visitTitleAndTickFlags(o, v);
    visitMonochromeFlags(o, v);
    visitToolBarHintsGifFlags(o, v);
    v.boolean("Color Code", o.ColorCode);
    v.boolean("Symbol Code", o.SymbolCode);
    visitLegendFlags(o, v);
    visitFrameTickLegendWeights(o, v);
    v.int16("Weight Box Frame", o.WeightBoxFrame, 0, kLastLineWeight);
    v.int16("Graph Color", o.GraphColor, 0, kLastBackground);
    v.int32("X Jittering Percent", o.XJitteringPercent);
    v.int32("Y Jittering Percent", o.YJitteringPercent);
}

} // namespace

const std::array<const char*, kBoxplotFontCount>& boxplotFontNames() {
    static const std::array<const char*, kBoxplotFontCount> names = {
        "Graph Title", "Axis Titles", "Tick Labels", "Legend Labels", "Text Labels"};
    return names;
}

const TBoxplotOptions& BoxplotOptionDefaults() {
    static const TBoxplotOptions factory;
    return factory;
}

const BoxplotFontArray& BoxplotFontDefaults() {
    static const BoxplotFontArray fonts = arialFonts<kBoxplotFontCount>({18, 16, 12, 14, 16});
    return fonts;
}

void readBoxplotSection(const tavrel::app::IniFile& ini, TBoxplotOptions& options, BoxplotFontArray& fonts) {
    // Not stored in the section: the run keeps its own value.
    const std::int32_t keptColumn = options.BoxMatrixVarColumn;
    readRecordSection(ini, kBoxplotSection, options, BoxplotOptionDefaults(), fonts, BoxplotFontDefaults(),
                      boxplotFontNames(), [keptColumn](auto& o, const auto& r) {
                          o.BoxMatrixVarColumn = keptColumn;
                          visitFields(o, r);
                      });
}

void writeBoxplotSection(tavrel::app::IniFile& ini, const TBoxplotOptions& options,
                         const BoxplotFontArray& fonts) {
    writeRecordSection(ini, kBoxplotSection, options, fonts, boxplotFontNames(),
                       [](const auto& o, const auto& w) { visitFields(o, w); });
}

bool ReadBoxplotOptions(GraphState& state, const std::string& path) {
    return readOptionFile(path, [&state](const tavrel::app::IniFile& ini) {
        readBoxplotSection(ini, state.boxplotOptions, state.boxplotFonts);
    });
}

bool WriteBoxplotOptions(const GraphState& state, const std::string& path) {
    return writeOptionFile(path, [&state](tavrel::app::IniFile& ini) {
        writeBoxplotSection(ini, state.boxplotOptions, state.boxplotFonts);
    });
}

} // namespace graphs
