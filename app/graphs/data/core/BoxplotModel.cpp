/*
 * Holds the data of a box plot showing and rebuilds the boxes whenever a command changes something
 * they depend on. Data flows from the chosen columns to category lists and values, and from there
 * through MakeBoxLists into the boxes, missing boxes and axis range. Columns must be chosen before
 * the lists are made, and lists and values must be in place before the boxes are built. Options
 * and hidden categories live in the shared GraphState, so changes to them reach beyond this
 * object, while the legend order and range flags belong to the model.
 */
#include "graphs/data/core/BoxplotModel.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TBoxplotOptions.h"
#include "graphs/data/core/BoxValuesFileWriter.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace graphs {

// The state is held by reference and must outlive the model. Legend order starts as the identity:
// place k shows category k.
BoxplotModel::BoxplotModel(GraphState& state) : state_(state) {
    std::iota(LegendOrder.begin(), LegendOrder.end(), 0);
}

TBoxplotOptions& BoxplotModel::Options() {
    return state_.boxplotOptions;
}

const TBoxplotOptions& BoxplotModel::Options() const {
    return state_.boxplotOptions;
}

// The pointer is borrowed from Categories and dangles once the lists are rebuilt or the showing
// ends.
const BoxplotCategoryList* BoxplotModel::LegendCategories() const {
    return Categories[static_cast<std::size_t>(LegendVariable)].get();
}

int BoxplotModel::LegendEntryCount() const {
    const BoxplotCategoryList* legend = LegendCategories();
    return legend ? legend->Count() : 0;
}

bool BoxplotModel::LegendShown() const {
    const TBoxplotOptions& o = Options();
    return Grouped() && o.ShowLegend && (o.SymbolCode || o.ColorCode);
}

std::string BoxplotModel::LegendVariableName() const {
    return LegendVariable == 0 ? Options().GroupingVar : Options().NestingVar;
}

std::string BoxplotModel::GroupVariableName() const {
    return GroupVariable == 0 ? Options().GroupingVar : Options().NestingVar;
}

// Clearing UserRange lets the next MakeBoxLists start from the data range. Legend order is not
// touched here; MakeCategoryLists resets it on request.
void BoxplotModel::BeginShowing() {
    SetUpDone = false;
    ShadesAsked = false;
    UserRange = false;
    UserTickInterval = 0;
    XJitterOn = YJitterOn = false;
    FreeHiddenCategories(state_.coding);
}

// GroupingVariableCount must be set beforehand, since it decides which names are looked up. A name
// that is not found leaves -1, which MakeCategoryLists skips; if a name occurs twice, the last
// column wins.
void BoxplotModel::ChooseColumns(int variableColumn, const std::string& variableName,
                                 const std::vector<std::string>& groupingColumnNames) {
    const TBoxplotOptions& o = Options();
    VariableColumn = variableColumn;
    AxisTitles[1] = variableName;
    GroupingColumns = {-1, -1};
    for (std::size_t c = 0; c < groupingColumnNames.size(); ++c) {
        if (GroupingVariableCount >= 1 && groupingColumnNames[c] == o.GroupingVar)
            GroupingColumns[0] = static_cast<int>(c);
        if (GroupingVariableCount >= 2 && groupingColumnNames[c] == o.NestingVar)
            GroupingColumns[1] = static_cast<int>(c);
    }
    AxisTitles[0] = GroupingVariableCount >= 2 ? o.NestingVar : o.GroupingVar;
    LegendVariable = 0;
    GroupVariable = 1;
}

bool BoxplotModel::MakeCategoryLists(bool resetOrder, const BoxplotColumnCells& cells, std::string* tooMany) {
    if (resetOrder)
        std::iota(LegendOrder.begin(), LegendOrder.end(), 0);
    Categories[0].reset();
    Categories[1].reset();
    // An empty function means there are no cells to read, which counts as success without
    // grouping.
    if (!cells)
        return true;
    const TBoxplotOptions& o = Options();
    const bool use[2] = {o.UseGroupingVar && GroupingVariableCount >= 1,
                         o.UseNestingVar && GroupingVariableCount >= 2};
    for (std::size_t i = 0; i < 2; ++i) {
        if (!use[i] || GroupingColumns[i] < 0)
            continue;
        auto list = std::make_unique<BoxplotCategoryList>();
        if (!list->Make(cells(GroupingSlot, GroupingColumns[i]))) {
            if (tooMany)
                *tooMany = i == 0 ? o.GroupingVar : o.NestingVar;
            // The first list may already be stored when the second one fails, so both go and no
            // half-made grouping remains.
            Categories[0].reset();
            Categories[1].reset();
            return false;
        }
        Categories[i] = std::move(list);
    }
    return true;
}

void BoxplotModel::SetValues(BoxplotColumnValues column, std::vector<std::string> rowNames) {
    Values = std::move(column.values);
    DataMinimum = column.minimum;
    DataMaximum = column.maximum;
    MeanValue = column.mean;
    AxisMinimum = DataMinimum;
    AxisMaximum = DataMaximum;
    RowNames = std::move(rowNames);
}

void BoxplotModel::ClearValues() {
    Values.clear();
    // clear() alone keeps the capacity; this asks for the memory back.
    Values.shrink_to_fit();
}

void BoxplotModel::ChangeVariable(int column, const std::string& name) {
    VariableColumn = column;
    AxisTitles[1] = name;
    Options().BoxMatrixVar = name;
}

void BoxplotModel::MakeBoxLists() {
    const TBoxplotOptions& o = Options();
    // Restarting from the data range undoes an earlier widening. With data from 2 to 10 and
    // whiskers up to 12, the axis would otherwise stay at 12 after a change to percentiles.
    if (!UserRange) {
        AxisMinimum = DataMinimum;
        AxisMaximum = DataMaximum;
    }
    BoxplotBuildInput in;
    // The input borrows the model's vectors and lists by pointer, so they must stay unchanged
    // while BuildBoxes runs.
    in.Values = &Values;
    in.RowNames = &RowNames;
    in.VariableName = AxisTitles[1];
    // Out-of-range measures are pulled in, so 5 acts as 2, and the cutoff text is picked by the
    // clamped value. Text that is not a number gives a cutoff of 0, which under percentiles puts
    // the fences on the box edges.
    in.Measure = std::clamp<int>(o.MeasureOfSpread, 0, 2);
    in.Cutoff = CutoffValue(in.Measure == 0 ? o.InterquartileCutoff : o.SDCutoff);
    if (TwoGroupings()) {
        in.Legend = LegendCategories();
        in.Group = Categories[static_cast<std::size_t>(GroupVariable)].get();
        in.LegendVariableName = LegendVariableName();
        in.GroupVariableName = GroupVariableName();
    } else if (Categories[0]) {
        // A single grouping takes the first list whatever LegendVariable says, and no group is
        // set.
        in.Legend = Categories[0].get();
        in.LegendVariableName = o.GroupingVar;
    }
    if (in.Legend) {
        // One flag for each legend category, indexed like the list itself, so hiding applies to
        // legend categories and not to groups.
        in.HiddenLegendCategories.assign(static_cast<std::size_t>(in.Legend->Count()), false);
        for (int c = 0; c < in.Legend->Count(); ++c)
            in.HiddenLegendCategories[static_cast<std::size_t>(c)] = IsCategoryHidden(state_.coding, c);
    }
    BoxplotBoxes built = BuildBoxes(in);
    Boxes = std::move(built.Boxes);
    MissingBoxes = std::move(built.MissingBoxes);
    GroupBoundaries = built.GroupBoundaries;
    // Mean-based boxes with whiskers widen the automatic range to their ends.
    if (!UserRange && o.Whiskers && in.Measure != 0)
        WidenRangeToWhiskers(Boxes, AxisMinimum, AxisMaximum);
}

void BoxplotModel::EndShowing() {
    Boxes.clear();
    MissingBoxes.clear();
    Categories[0].reset();
    Categories[1].reset();
    ClearValues();
    SetUpDone = false;
    FreeHiddenCategories(state_.coding);
}

// Legend order and hidden flags are indexes into the legend's categories and mean nothing for the
// other variable. Both are therefore reset before MakeBoxLists, which reads the hidden flags.
bool BoxplotModel::SwitchGroupingVariables(bool down) {
    if (!TwoGroupings())
        return false;
    LegendVariable = down ? 1 : 0;
    GroupVariable = down ? 0 : 1;
    AxisTitles[0] = GroupVariableName();
    FreeHiddenCategories(state_.coding);
    std::iota(LegendOrder.begin(), LegendOrder.end(), 0);
    MakeBoxLists();
    return true;
}

std::vector<BoxplotCategoryEntry> BoxplotModel::LegendEntriesInOrder() const {
    std::vector<BoxplotCategoryEntry> entries;
    const BoxplotCategoryList* legend = LegendCategories();
    if (!legend)
        return entries;
    // LegendOrder maps place to category: 2, 0, 1 lists category 2 first. The limit of 32 is the
    // array's size, and indexes outside the list are skipped.
    for (int k = 0; k < legend->Count() && k < 32; ++k) {
        const int c = LegendOrder[static_cast<std::size_t>(k)];
        if (c >= 0 && c < legend->Count())
            entries.push_back({legend->Names[static_cast<std::size_t>(c)], c});
    }
    return entries;
}

// Groups are taken at their first appearance in Boxes, so a group without a box is absent. Boxes
// of groups 1, 1, 0 give 1, then 0.
std::vector<BoxplotCategoryEntry> BoxplotModel::GroupsInBoxOrder() const {
    std::vector<BoxplotCategoryEntry> groups;
    for (const TBoxPlotValuesRec& b : Boxes)
        if (std::none_of(groups.begin(), groups.end(),
                         [&b](const BoxplotCategoryEntry& g) { return g.category == b.GroupCategory; }))
            groups.push_back({b.GroupName, b.GroupCategory});
    return groups;
}

// A shorter list replaces just the leading places, and entries past the array's end are ignored.
void BoxplotModel::SetLegendOrder(const std::vector<int>& order) {
    for (std::size_t i = 0; i < order.size() && i < LegendOrder.size(); ++i)
        LegendOrder[i] = order[i];
    if (TwoGroupings())
        OrderBoxesByLegend(Boxes, LegendOrder);
}

// Works on copies so that Boxes survives a refusal. For boxes of groups 0, 0, 1 the list 1, 0
// gives 1, 0, 0, while the list 1 alone collects one box of three and fails. Boxes of a group keep
// their order among themselves.
bool BoxplotModel::ReorderGroups(const std::vector<int>& groupCategories) {
    std::vector<TBoxPlotValuesRec> ordered;
    ordered.reserve(Boxes.size());
    std::vector<bool> taken(Boxes.size(), false);
    for (int gcat : groupCategories)
        for (std::size_t i = 0; i < Boxes.size(); ++i)
            if (!taken[i] && Boxes[i].GroupCategory == gcat) {
                taken[i] = true;
                ordered.push_back(Boxes[i]);
            }
    if (ordered.size() != Boxes.size())
        return false;
    Boxes = std::move(ordered);
    return true;
}

// MakeBoxLists replaces the boxes without looking at the legend order, so the order is applied
// again afterwards.
void BoxplotModel::CategoriesHidden() {
    MakeBoxLists();
    if (TwoGroupings())
        OrderBoxesByLegend(Boxes, LegendOrder);
}

void BoxplotModel::CutoffChanged() {
    // The flag must be cleared before the rebuild, which reads it to decide whether the range
    // follows the data.
    UserRange = false;
    MakeBoxLists();
}

// Without a user range the two limits passed in are ignored, but the tick settings are stored
// either way. The rebuild may still widen an automatic range to the whiskers.
void BoxplotModel::SetRange(bool userRange, float minimum, float maximum, float tickInterval,
                            int tickDecimals) {
    UserRange = userRange;
    AxisMinimum = userRange ? minimum : DataMinimum;
    AxisMaximum = userRange ? maximum : DataMaximum;
    UserTickInterval = tickInterval;
    UserTickDecimals = tickDecimals;
    MakeBoxLists();
}

// Reordering needs at least two entries, whereas a single legend category can already be hidden.
BoxplotGroupCommandStates BoxplotModel::GroupCommandStates() const {
    const int legendCount = LegendEntryCount();
    const BoxplotCategoryList* group = Categories[static_cast<std::size_t>(GroupVariable)].get();
    BoxplotGroupCommandStates s;
    s.reorderCategories = Options().ShowLegend && legendCount > 1;
    s.reorderGroups = legendCount > 1 || (group && group->Count() > 1);
    s.hideCategories = legendCount >= 1;
    s.switchVariables = TwoGroupings();
    return s;
}

std::vector<BoxplotOutlierHit> BoxplotModel::OutliersAt(int x, int y, int reach) const {
    std::vector<BoxplotOutlierHit> hits;
    // Outlier positions are zero until the layout sets them, so an earlier search could report
    // hits near the origin.
    if (!SetUpDone)
        return hits;
    for (const TBoxPlotValuesRec& b : Boxes)
        for (const TOutlierRec& o : b.Outliers)
            if (std::abs(o.X - x) <= reach && std::abs(o.Y - y) <= reach)
                hits.push_back({o.Name, o.Value});
    return hits;
}

// Boxes and missing boxes are handed over as pointers into the model, so the input must be used
// before either list is rebuilt or cleared.
void BoxplotModel::FillValuesFile(BoxValuesFileInput& in) const {
    const TBoxplotOptions& o = Options();
    in.VariableName = AxisTitles[1];
    in.GroupingCount = TwoGroupings() ? 2 : Categories[0] ? 1 : 0;
    in.GroupVariableName = GroupVariableName();
    in.LegendVariableName = in.GroupingCount == 2 ? LegendVariableName() : o.GroupingVar;
    in.Measure = o.MeasureOfSpread;
    in.AxisMaximum = AxisMaximum;
    in.Boxes = &Boxes;
    in.MissingBoxes = &MissingBoxes;
}

} // namespace graphs
