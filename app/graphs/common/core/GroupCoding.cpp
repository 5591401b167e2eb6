/*
 * Turns the texts of a grouping column into category numbers and answers, for the graph windows,
 * which colour and symbol a point or category gets and whether it is hidden. The coding functions
 * fill optional lists in GroupCodingState; the query functions read those lists together with the
 * graph options and colour tables in GraphState. An unset list means that no such coding, hiding
 * or selection applies, which differs from a list that is set but empty. Category numbers pass
 * through the order arrays of the options before they pick a colour, shade or symbol.
 */
#include "graphs/common/core/GroupCoding.h"

#include "graphs/common/core/GraphState.h"

#include <algorithm>
#include <cmath>

namespace graphs {
namespace {

// An unset list contains nothing, so callers that must tell "unset" from "not listed" test the
// list themselves.
bool contains(const std::optional<std::vector<std::int32_t>>& list, int value) {
    return list && std::find(list->begin(), list->end(), value) != list->end();
}

// With manual vectors shown translated, a category outside the selection counts as hidden. The
// test that the list is set matters: without it an unset selection would hide every category.
bool hiddenByManualVectors(const GroupCodingState& g, int category) {
    return g.vectors.vectorMethod == 1 && g.vectors.vectorsTranslated && g.selectedObservationList &&
           !contains(g.selectedObservationList, category);
}

// The category of a point, or -1 when points are not coded.
int pointCategory(const GroupCodingState& g, int point) {
    if (!g.groupCodeList || point < 0 || point >= static_cast<int>(g.groupCodeList->size()))
        return -1;
    // Codes made by codeCategories are never negative, so -1 stays free to mean "not coded".
    return (*g.groupCodeList)[static_cast<std::size_t>(point)];
}

// Maps a category through a display order and always yields 0..31: a category out of range gives
// 0, and an unusable entry falls back to the category itself. If order[3] holds 40, category 3
// gives 3.
int orderEntry(const OrderArray& order, int k) {
    if (k < 0 || k >= kMaxCategories)
        return 0;
    const int v = order[static_cast<std::size_t>(k)];
    return v >= 0 && v < kMaxCategories ? v : k;
}

// An index outside the shade table takes shade 0 instead of reading past the array.
TColor shadeOf(const GraphState& state, int index) {
    if (index < 0 || index >= kCategoryCount)
        index = 0;
    return state.colorTables.shade[static_cast<std::size_t>(index)];
}

TColor categoryColour(const GraphState& state, int category) {
    const TGraphOptions& o = state.graphOptions;
    if (o.GrayScale)
        return shadeOf(state, orderEntry(o.LegendOneColorOrder, category));
    return colorOfIndex(state.colorTables, orderEntry(o.LegendColorOrder, category), o.GraphColor);
}

} // namespace

// Cells "b", "a", "b" give the categories "a", "b" and the codes 1, 0, 1. An empty cell is a text
// like any other and takes a category of its own.
CategoryCoding codeCategories(const std::vector<std::string>& cells) {
    CategoryCoding c;
    for (const std::string& cell : cells) {
        if (std::find(c.categories.begin(), c.categories.end(), cell) != c.categories.end())
            continue;
        // Tested only after the search for a known text, so 32 categories with any number of
        // repeats pass and just a 33rd distinct text fails.
        if (static_cast<int>(c.categories.size()) == kMaxCategories) {
            c.tooMany = true;
            c.categories.clear();
            return c;
        }
        c.categories.push_back(cell);
    }
    // std::string compares bytes as unsigned char: the ordinal order.
    std::sort(c.categories.begin(), c.categories.end());
    c.codes.reserve(cells.size());
    // Every cell was collected above, so lower_bound lands on its exact match and the offset is
    // its category number.
    for (const std::string& cell : cells)
        c.codes.push_back(static_cast<std::int32_t>(
            std::lower_bound(c.categories.begin(), c.categories.end(), cell) - c.categories.begin()));
    return c;
}

// The 32 is written out in the text and has to follow kMaxCategories if that changes.
std::string tooManyCategoriesMessage(const std::string& columnName) {
    return "Maximum displayable categories is 32.\nThe '" + columnName + "' category exceeds that.";
}

bool makeGroupCodeList(GroupCodingState& coding, const std::vector<std::string>& cells) {
    // Freed before coding, so a failure leaves no codes of an earlier column behind.
    FreeColorCodeList(coding);
    CategoryCoding c = codeCategories(cells);
    if (c.tooMany)
        return false;
    coding.groupCodeList = std::move(c.codes);
    return true;
}

// On failure neither the table nor `count` is touched. On success only the first `count` entries
// are rewritten; later ones keep what they held.
bool collectGroupCategories(GroupCodingState& coding, const std::vector<std::string>& cells,
                            const std::vector<std::array<float, 3>>& coordinates, int& count) {
    const CategoryCoding c = codeCategories(cells);
    if (c.tooMany)
        return false;
    auto& table = coding.groupCentroidTable;
    for (std::size_t k = 0; k < c.categories.size(); ++k)
        table[k] = GroupCentroid{0, 0, 0, 0, c.categories[k]};
    // Cells and coordinates are paired by position, up to the shorter of the two.
    for (std::size_t i = 0; i < c.codes.size() && i < coordinates.size(); ++i) {
        GroupCentroid& g = table[static_cast<std::size_t>(c.codes[i])];
        g.x += coordinates[i][0];
        g.y += coordinates[i][1];
        g.z += coordinates[i][2];
        ++g.count;
    }
    // A category whose rows all lack coordinates has count 0; it is skipped to avoid dividing by
    // zero and stays at the origin.
    for (std::size_t k = 0; k < c.categories.size(); ++k)
        if (table[k].count > 0) {
            table[k].x /= static_cast<float>(table[k].count);
            table[k].y /= static_cast<float>(table[k].count);
            table[k].z /= static_cast<float>(table[k].count);
        }
    count = static_cast<int>(c.categories.size());
    return true;
}

void makeGroupVariableList(GroupCodingState& g, bool secondOpen, std::int32_t secondRows,
                           std::int32_t graphRows, const std::vector<std::string>& columnNames,
                           const std::vector<std::string>& columnTypes) {
    if (!secondOpen || secondRows != graphRows)
        return;
    for (std::size_t i = 0; i < columnTypes.size() && i < columnNames.size(); ++i)
        if (columnTypes[i] == "C") {
            // Created at the first categorical column, so this function never leaves a set but
            // empty list.
            if (!g.groupVariableList)
                g.groupVariableList.emplace();
            g.groupVariableList->push_back({columnNames[i], static_cast<int>(i)});
        }
}

void countSpeciesFrequencies(GroupCodingState& coding, const std::vector<std::vector<float>>& rows,
                             int columns) {
    // A negative column count is taken as 0. Rows shorter than `columns` count just for the cells
    // they have.
    std::vector<std::int32_t> counts(static_cast<std::size_t>(std::max(columns, 0)), 0);
    for (const auto& row : rows)
        for (std::size_t j = 0; j < counts.size() && j < row.size(); ++j)
            if (row[j] > 0)
                ++counts[j];
    coding.speciesFrequencies = std::move(counts);
}

int speciesFrequencyThreshold(std::int32_t rowPoints, std::int32_t percent) {
    // The cast comes first, so the product cannot overflow 32 bits. In the default rounding mode 5
    // points at 50 percent give 2.5 and so 2, while 7 points give 3.5 and so 4.
    return static_cast<int>(std::nearbyint(static_cast<double>(rowPoints) * percent / 100.0));
}

// Reads the hidden list alone: a category left out by manual vectors is hidden for
// IsCategoryHidden, yet its points are not hidden here.
bool IsRowCategoryHidden(const GroupCodingState& g, int point) {
    if (!g.groupCodeList || !g.hiddenCategoryList)
        return false;
    const int k = pointCategory(g, point);
    return k >= 0 && contains(g.hiddenCategoryList, k);
}

bool IsCategoryHidden(const GroupCodingState& coding, int category) {
    return contains(coding.hiddenCategoryList, category) || hiddenByManualVectors(coding, category);
}

bool IsConvexHullHidden(const GroupCodingState& coding, int category) {
    return contains(coding.hiddenHullList, category) || hiddenByManualVectors(coding, category);
}

TColor GetPointGroupColor(const GraphState& state, int point, bool bw) {
    const TGraphOptions& o = state.graphOptions;
    if (bw)
        return foregroundColor(state.colorTables, o.GraphColor);
    const int k = pointCategory(state.coding, point);
    if (o.ColorCode && k >= 0)
        return categoryColour(state, k);
    return colorOfIndex(state.colorTables, o.ColorSymbolsRow, o.GraphColor);
}

// Unlike GetPointGroupColor, this does not look at ColorCode: a category gets its coded colour
// even when points are drawn in one colour.
TColor GetRowGroupColor(const GraphState& state, int category, bool bw) {
    const TGraphOptions& o = state.graphOptions;
    if (bw)
        return foregroundColor(state.colorTables, o.GraphColor);
    return categoryColour(state, category);
}

TColor GetColumnGroupColor(const GraphState& state, int k, bool bw) {
    const TGraphOptions& o = state.graphOptions;
    if (bw)
        return foregroundColor(state.colorTables, o.GraphColor);
    return ColumnGroupColorFor(state, k, o.GrayScale);
}

TColor ColumnGroupColorFor(const GraphState& state, int k, bool oneColourShading) {
    const TGraphOptions& o = state.graphOptions;
    // Shades share LegendOneColorOrder with the row categories, whereas full colours have an order
    // of their own.
    if (oneColourShading)
        return shadeOf(state, orderEntry(o.LegendOneColorOrder, k));
    return colorOfIndex(state.colorTables, orderEntry(o.LegendHillTopsOrder, k), o.GraphColor);
}

TColor GetCategoryColor(const GraphState& state, int index, bool bw) {
    const TGraphOptions& o = state.graphOptions;
    if (bw)
        return foregroundColor(state.colorTables, o.GraphColor);
    // Here `index` is used directly, without an order array, and the condition asks for available
    // grouping variables, not for codes already made.
    if (state.graphOptionExtras.ShadesForLines && o.GrayScale && o.ColorCode &&
        state.coding.groupVariableList)
        return shadeOf(state, index);
    return colorOfIndex(state.colorTables, index, o.GraphColor);
}

TColor GetPointColor(const GraphState& state, int point, bool bw) {
    const TGraphOptions& o = state.graphOptions;
    if (bw)
        return foregroundColor(state.colorTables, o.GraphColor);
    const int k = pointCategory(state.coding, point);
    if (o.ColorCodeVectors && k >= 0)
        return categoryColour(state, k);
    // Black and white was handled above, hence the fixed false.
    return GetCategoryColor(state, state.coding.vectors.gridShown ? o.ColorGrids : o.ColorVectors, false);
}

int GetPointSymbol(const GraphState& state, int point) {
    const TGraphOptions& o = state.graphOptions;
    const int k = pointCategory(state.coding, point);
    if (o.SymbolCode && k >= 0)
        return orderEntry(o.LegendSymbolOrder, k);
    // A symbol code holds the symbol times 32 plus the size, so 69 gives symbol 2 and drops size
    // 5.
    return o.SymbolsRow / 32;
}

void FreeSpeciesFrequencies(GroupCodingState& coding) {
    coding.speciesFrequencies.reset();
}
void FreeHiddenCategories(GroupCodingState& coding) {
    coding.hiddenCategoryList.reset();
}
void FreeHiddenHulls(GroupCodingState& coding) {
    coding.hiddenHullList.reset();
}
void FreeSelectedObservations(GroupCodingState& coding) {
    coding.selectedObservationList.reset();
}

// With codes 2, 0, 2, 1 and vectors ending at rows 0, 2 and 3, the selection becomes 2, 1.
void SelectVectorEndCategories(GroupCodingState& g, const std::vector<bool>& vectorEnds) {
    g.selectedObservationList.reset();
    if (g.vectors.vectorMethod != 1 || !g.groupCodeList)
        return;
    std::vector<std::int32_t> chosen;
    const auto& codes = *g.groupCodeList;
    for (std::size_t i = 0; i < vectorEnds.size() && i < codes.size(); ++i)
        if (vectorEnds[i] && codes[i] >= 0 &&
            std::find(chosen.begin(), chosen.end(), codes[i]) == chosen.end())
            chosen.push_back(codes[i]);
    // An empty selection stays unset, since a set but empty list would hide every category once
    // the vectors are translated.
    if (!chosen.empty())
        g.selectedObservationList = std::move(chosen);
}
void FreeColorCodeList(GroupCodingState& coding) {
    coding.groupCodeList.reset();
}

void FreeGroupVariableList(GroupCodingState& coding) {
    coding.groupVariableList.reset();
    // The codes go with the variable list, but the hidden and selected lists stay and have their
    // own Free functions.
    FreeColorCodeList(coding);
}

} // namespace graphs
