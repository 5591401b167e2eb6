/*
 * Supplies the factory values of the ordination graph's settings and fonts, the font names in
 * settings order, and the test for symbol codes. The default objects are built once and shared as
 * constants.
 */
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
    // Built on the first call from the member initialisers and alive until the program ends, so
    // the returned reference stays valid.
    static const TGraphOptions factory;
    return factory;
}

const TGraphOptionExtras& GraphOptionExtraDefaults() {
    static const TGraphOptionExtras factory;
    return factory;
}

const GraphFontArray& GraphFontDefaults() {
    static const GraphFontArray fonts = [] {
        // In the order of graphFontNames and GraphFontIndex: the second entry, 8, belongs to "Row
        // Labels".
        static constexpr int sizes[kGraphFontCount] = {18, 8, 8, 16, 12, 12, 12, 14, 14, 10, 12, 16, 14};
        GraphFontArray a;
        for (int i = 0; i < kGraphFontCount; ++i)
            a[i] = TGraphFont{"Arial", sizes[i], 0};
        return a;
    }();
    return fonts;
}

bool isValidSymbolCode(std::int32_t code) {
    // 1000 passes, as its size is 1000 mod 32 = 8; 18 fails with size 18. The largest valid code
    // is 31 * 32 + 17 = 1009. Negative codes need their own test, since their remainder is never
    // above 17.
    return code >= 0 && code <= 1023 && code % 32 <= 17;
}

} // namespace graphs
