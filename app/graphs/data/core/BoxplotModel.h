// The box plot window's state without its widgets: the slots and columns it
// reads, the plotted values, the category lists of the grouping variables
// and which of them colours the boxes, the legend order, the boxes with
// their statistics and order, the value range, jittering and the flags of
// a showing. The window owns one and draws from it; its commands change it.
#pragma once

#include "graphs/data/core/BoxplotBoxBuilder.h"
#include "graphs/data/core/BoxplotColumnValues.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace graphs {

struct BoxValuesFileInput;
struct GraphState;
struct TBoxplotOptions;

// The cells of a data column (0-based) of a slot as text, in row order.
using BoxplotColumnCells = std::function<std::vector<std::string>(int slot, int column)>;

// A category as the ordering and hiding dialogs list it.
struct BoxplotCategoryEntry {
    std::string name;
    int category = 0;
    bool operator==(const BoxplotCategoryEntry&) const = default;
};

// Which of the Groups menu's commands can run.
struct BoxplotGroupCommandStates {
    bool reorderCategories = false, reorderGroups = false, hideCategories = false, switchVariables = false;
};

// An outlier under a point of the paint box.
struct BoxplotOutlierHit {
    std::string name;
    double value = 0;
};

class BoxplotModel {
  public:
    explicit BoxplotModel(GraphState& state);
    BoxplotModel(const BoxplotModel&) = delete;
    BoxplotModel& operator=(const BoxplotModel&) = delete;

    GraphState& State() { return state_; }
    const GraphState& State() const { return state_; }
    TBoxplotOptions& Options();
    const TBoxplotOptions& Options() const;

    // ---- what the caller sets before showing ----
    int Slot = 0;         // data slot
    int GroupingSlot = 0; // slot of the grouping columns
    int GroupingVariableCount = 0;

    // ---- state of a showing ----
    bool SetUpDone = false;
    bool Busy = false;
    std::vector<double> Values;
    std::vector<std::string> RowNames;
    int VariableColumn = 0;
    std::array<int, 2> GroupingColumns{-1, -1};
    std::array<std::unique_ptr<BoxplotCategoryList>, 2> Categories;
    int LegendVariable = 0, GroupVariable = 1;
    std::array<int, 32> LegendOrder{};
    std::vector<TBoxPlotValuesRec> Boxes;
    std::vector<std::vector<std::string>> MissingBoxes;
    int GroupBoundaries = 0;
    // [0] the group axis title (a grouping variable's name), [1] the value
    // axis title (the plotted variable's name); file text.
    std::array<std::string, 2> AxisTitles;
    float MeanValue = 0;
    float DataMinimum = 0, DataMaximum = 0;
    float AxisMinimum = 0, AxisMaximum = 0;
    bool UserRange = false;
    float UserTickInterval = 0;
    int UserTickDecimals = 0;
    bool XJitterOn = false, YJitterOn = false;
    // The one-colour shading question was asked during this showing.
    bool ShadesAsked = false;
    // The preferences tab shown last.
    int PreferencesPage = 0;

    bool Grouped() const { return GroupingVariableCount > 0 && Categories[0] != nullptr; }
    bool TwoGroupings() const { return Categories[0] && Categories[1]; }
    // The legend variable's categories; null without grouping.
    const BoxplotCategoryList* LegendCategories() const;
    // Legend entries (categories of the legend variable), 0 without grouping.
    int LegendEntryCount() const;
    bool LegendShown() const;
    // The names of the legend and the group variable (file text).
    std::string LegendVariableName() const;
    std::string GroupVariableName() const;

    // A new showing: no user range, no jitter, no hidden categories.
    void BeginShowing();
    // The plotted column and its name, and the grouping columns found by
    // name among `groupingColumnNames`; the legend variable is the first.
    void ChooseColumns(int variableColumn, const std::string& variableName,
                       const std::vector<std::string>& groupingColumnNames);
    // Builds the category lists from the grouping columns' cells; with
    // `resetOrder` the legend order starts afresh. False, with no lists and
    // the variable's name in `tooMany`, when a grouping variable has more
    // categories than fit.
    bool MakeCategoryLists(bool resetOrder, const BoxplotColumnCells& cells, std::string* tooMany);
    // Takes the plotted variable's values; the axis spans their range.
    void SetValues(BoxplotColumnValues column, std::vector<std::string> rowNames);
    void ClearValues();
    // Another plotted variable (its column and name); the user range goes.
    void ChangeVariable(int column, const std::string& name);
    // Recomputes the boxes and their statistics.
    void MakeBoxLists();
    // Forgets everything of a showing.
    void EndShowing();

    // ---- what the commands change ----
    // Exchanges the legend and the group variable (`down`: the second
    // grouping variable fills the legend); false with fewer than two.
    bool SwitchGroupingVariables(bool down);
    // The legend's categories in legend order, and the groups in box order.
    std::vector<BoxplotCategoryEntry> LegendEntriesInOrder() const;
    std::vector<BoxplotCategoryEntry> GroupsInBoxOrder() const;
    // A new legend order (category indexes); with two grouping variables
    // the boxes within each group follow it.
    void SetLegendOrder(const std::vector<int>& order);
    // Rearranges the boxes group by group in the order of `groupCategories`;
    // false (boxes unchanged) when the list does not name every group.
    bool ReorderGroups(const std::vector<int>& groupCategories);
    // After the hidden categories changed: the boxes again, in legend order.
    void CategoriesHidden();
    // After the outlier cutoff changed: the automatic range and new boxes.
    void CutoffChanged();
    // The range dialog's answer.
    void SetRange(bool userRange, float minimum, float maximum, float tickInterval, int tickDecimals);
    BoxplotGroupCommandStates GroupCommandStates() const;
    // The outliers whose places lie within `reach` pixels of (x, y).
    std::vector<BoxplotOutlierHit> OutliersAt(int x, int y, int reach) const;
    // The values file's content but for the file's own fields (format,
    // description, date, decimal separator).
    void FillValuesFile(BoxValuesFileInput& in) const;

  private:
    GraphState& state_;
};

} // namespace graphs
