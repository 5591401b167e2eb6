/*
 * Turns a categorical column of the second matrix into a colour and symbol for each row of a
 * cluster graph. Match checks that both matrices have the same rows and collects the candidate
 * columns, Select picks one, and Build fetches its cells and has DendrogramGroupStyle::build fill
 * the row style. The categories and legend order are kept in DendrogramGroups between builds,
 * which is how a user's reordering lasts. Reorder and EditLegend work on the categories of the
 * latest build.
 */
#include "graphs/dendrogram/DendrogramGroupStyle.h"

#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TDendrogramOptions.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/dendrogram/core/RowNameMatch.h"
#include "platform/Ui.h"

#include <algorithm>

namespace graphs {

DendrogramGroupStyle::Result DendrogramGroupStyle::build(const GraphState& state,
                                                         const std::string& variableName,
                                                         const std::vector<std::string>& cells, int rowCount,
                                                         std::vector<std::string>& categories,
                                                         std::vector<int>& legendOrder,
                                                         DendrogramRowStyle& style) {
    // The old names are kept for the comparison below, and the list is emptied at once so that
    // each early return leaves no categories. Those returns do not touch `style` or `legendOrder`.
    const std::vector<std::string> previous = std::move(categories);
    categories.clear();
    const TDendrogramOptions& o = state.dendrogramOptions;
    if (!(o.ColorCode || o.SymbolCode))
        return Result::NotCoded;
    const CategoryCoding coding = codeCategories(cells);
    if (coding.tooMany)
        return Result::TooMany;
    // Codes are matched to rows by position, so a different count cannot be assigned.
    if (static_cast<int>(coding.codes.size()) != rowCount)
        return Result::NotCoded;
    // A user's order holds category numbers, which mean something only for the same list of names.
    // A differing size also forces the reset, which is how an emptied order asks for sorted order.
    if (previous != coding.categories || legendOrder.size() != coding.categories.size()) {
        // New categories list in sorted order until the user reorders them.
        legendOrder.resize(coding.categories.size());
        for (std::size_t i = 0; i < legendOrder.size(); ++i)
            legendOrder[i] = static_cast<int>(i);
    }
    categories = coding.categories;
    const TGraphOptions& g = state.graphOptions;
    const int bg = checkedBackground(o.GraphColor);
    style.legendTitle = variableName;
    style.categories = categories;
    style.legendOrder = legendOrder;
    style.categoryColor.clear();
    style.categorySymbol.clear();
    for (std::size_t c = 0; c < categories.size(); ++c) {
        // The plain foreground colour stays when only symbols are coded. With colour coding,
        // one-colour shading takes a shade from the table, its index held to 0 to 31, and
        // otherwise the legend's colour order decides.
        TColor colour = foregroundColor(state.colorTables, bg);
        if (o.ColorCode)
            colour = o.GrayScale
                         ? state.colorTables
                               .shade[static_cast<std::size_t>(std::clamp(g.LegendOneColorOrder[c], 0, 31))]
                         : colorOfIndex(state.colorTables, g.LegendColorOrder[c], bg);
        style.categoryColor.push_back(colour);
        style.categorySymbol.push_back(std::clamp(g.LegendSymbolOrder[c], 0, 31));
    }
    style.itemColor.clear();
    style.itemSymbol.clear();
    style.itemColor.reserve(coding.codes.size());
    style.itemSymbol.reserve(coding.codes.size());
    // Each code is an index into the categories: codes 1, 0, 1 give the rows the second, first and
    // second category's colour and symbol.
    for (std::int32_t k : coding.codes) {
        style.itemColor.push_back(style.categoryColor[static_cast<std::size_t>(k)]);
        style.itemSymbol.push_back(style.categorySymbol[static_cast<std::size_t>(k)]);
    }
    return Result::Coded;
}

namespace {
QString latinText(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}
} // namespace

void DendrogramGroups::Clear() {
    variables.clear();
    selected = 0;
    categories.clear();
    legendOrder.clear();
}

// State is cleared first, so a failed match leaves no variables and the later commands do nothing.
bool DendrogramGroups::Match(const SecondMatrixHost& second, const std::vector<std::string>& rows) {
    Clear();
    if (!second.SecondOpen || !second.SecondOpen() || !second.SecondRowNames)
        return false;
    const std::vector<std::string> names = second.SecondRowNames();
    // A different number of rows ends the match without a message. Past this point one index is
    // valid in both lists.
    if (names.size() != rows.size())
        return false;
    const int i = firstRowNameMismatch(rows, names);
    if (i >= 0) {
        const auto at = static_cast<std::size_t>(i);
        message(static_cast<int>(platform::MsgKind::Error),
                latinText(rowNameMismatchMessage(i, second.MainSlotName.toStdString(), rows[at],
                                                 second.SecondSlotName.toStdString(), names[at])));
        return false;
    }
    // Without this callback the match still succeeds, but with no variables to choose from.
    if (second.SecondCategoricalColumns)
        variables = second.SecondCategoricalColumns();
    return true;
}

void DendrogramGroups::Build(const SecondMatrixHost& second, int rowCount, DendrogramRowStyle& style) {
    const TDendrogramOptions& o = state_.dendrogramOptions;
    // The test for variables comes before the clamp below, whose upper bound would be -1 for an
    // empty list.
    if (!(o.ColorCode || o.SymbolCode) || variables.empty() || !second.SecondColumnCells) {
        categories.clear();
        return;
    }
    // A selection beyond the list falls back to its last entry: 5 with three variables uses index
    // 2.
    const auto& variable =
        variables[static_cast<std::size_t>(std::clamp(selected, 0, static_cast<int>(variables.size()) - 1))];
    const auto result =
        DendrogramGroupStyle::build(state_, variable.first, second.SecondColumnCells(variable.second),
                                    rowCount, categories, legendOrder, style);
    if (result == DendrogramGroupStyle::Result::TooMany)
        message(static_cast<int>(platform::MsgKind::Information),
                latinText(tooManyCategoriesMessage(variable.first)));
}

bool DendrogramGroups::Select(GraphState& state, QWidget* parent, const DialogRunner& run) {
    if (variables.empty() || !SelectDendrogramGroup(state, parent, variables, selected, run))
        return false;
    // The empty order makes the next Build start from sorted order, even if the new column has the
    // same category names as the old one. The style changes only with that Build.
    legendOrder.clear();
    return true;
}

bool DendrogramGroups::Reorder(GraphState& state, QWidget* parent, const DialogRunner& run,
                               DendrogramRowStyle& style) {
    if (categories.empty() || !ReorderDendrogramCategories(state, parent, categories, legendOrder, run))
        return false;
    // The numbers still refer to the same categories, so copying the order is enough and the row
    // colours need no rebuild.
    style.legendOrder = legendOrder;
    return true;
}

bool DendrogramGroups::EditLegend(GraphState& state, QWidget* parent, const DialogRunner& run) {
    return !categories.empty() && EditDendrogramLegend(state, parent, categories, run);
}

void DendrogramGroups::message(int kind, const QString& text) const {
    if (BeforeMessage)
        BeforeMessage();
    platform::ui().messageBox(static_cast<platform::MsgKind>(kind), text);
}

} // namespace graphs
