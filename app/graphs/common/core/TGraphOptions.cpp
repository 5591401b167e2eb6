#include "graphs/common/core/TGraphOptions.h"

namespace graphs {

const std::array<const char*, kGraphFontCount>& graphFontNames() {
    static const std::array<const char*, kGraphFontCount> names = {
        "Graph Title",    "Row Labels",          "Column Labels",  "Axis Titles",   "Joint Plot",
        "Tick Labels",    "Correlations Labels", "Legend Labels",  "Contour Title", "Scale Labels",
        "Contour Labels", "Text Labels",         "Group Centroids"};
    return names;
}

const TGraphOptions& GraphOptionDefaults() {
    static const TGraphOptions factory;
    return factory;
}

const TGraphOptionExtras& GraphOptionExtraDefaults() {
    static const TGraphOptionExtras factory;
    return factory;
}

const GraphFontArray& GraphFontDefaults() {
    static const GraphFontArray fonts = [] {
        static constexpr int sizes[kGraphFontCount] = {18, 8, 8, 16, 12, 12, 12, 14, 14, 10, 12, 16, 14};
        GraphFontArray a;
        for (int i = 0; i < kGraphFontCount; ++i)
            a[i] = TGraphFont{"Arial", sizes[i], 0};
        return a;
    }();
    return fonts;
}

bool isValidSymbolCode(std::int32_t code) {
    return code >= 0 && code <= 1023 && code % 32 <= 17;
}

void checkGraphOptionRanges(TGraphOptions& o, TGraphOptionExtras& x) {
    const TGraphOptions& f = GraphOptionDefaults();
    const TGraphOptionExtras& fx = GraphOptionExtraDefaults();
    auto index = [](auto& value, auto factory, int lo, int hi) {
        if (value < lo || value > hi)
            value = factory;
    };
    if (!isValidSymbolCode(o.SymbolsRow))
        o.SymbolsRow = f.SymbolsRow;
    if (!isValidSymbolCode(o.SymbolsCol))
        o.SymbolsCol = f.SymbolsCol;
    if (!isValidSymbolCode(o.GroupCentroidsSymbol))
        o.GroupCentroidsSymbol = f.GroupCentroidsSymbol;
    index(o.GraphColor, f.GraphColor, 0, 3);
    index(o.ColorSymbolsRow, f.ColorSymbolsRow, 0, 31);
    index(o.ColorSymbolsCol, f.ColorSymbolsCol, 0, 31);
    index(o.ColorRegressionLines, f.ColorRegressionLines, 0, 31);
    index(o.ColorEnvelopeLines, f.ColorEnvelopeLines, 0, 31);
    index(o.ColorVectors, f.ColorVectors, 0, 31);
    index(o.ColorGrids, f.ColorGrids, 0, 31);
    index(o.ColorJointPlots, f.ColorJointPlots, 0, 31);
    index(o.ColorColumnLines, f.ColorColumnLines, 0, 31);
    index(o.WeakColor, f.WeakColor, 0, 31);
    index(o.StrongColor, f.StrongColor, 0, 31);
    for (OrderArray* a :
         {&o.LegendSymbolOrder, &o.LegendColorOrder, &o.LegendOneColorOrder, &o.LegendHillTopsOrder})
        for (int i = 0; i < 32; ++i)
            index((*a)[i], i, 0, 31);
    index(x.GrayScaleIndex, fx.GrayScaleIndex, 0, 3);
    index(x.GrayScaleOrder, fx.GrayScaleOrder, 0, 1);
    index(x.StartingShade, fx.StartingShade, 0, 255);
    index(x.EndingShade, fx.EndingShade, 0, 255);
    index(x.Shades, fx.Shades, 2, 32);
}

} // namespace graphs
