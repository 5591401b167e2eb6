/*
 * Fills the scatterplot model from the open matrices and changes what it plots, groups and labels.
 * LoadScatterPoints empties the model, builds the variable lists, reads both columns and then runs
 * the grouping and labelling steps, which need the finished points. The later commands each change
 * one part of the model and then tell the view what to refresh. The name of the grouping variable
 * and the label options sit in the shared graph state, so they outlast a reload of the points.
 */
#include "graphs/plots/ScatterplotCommands.h"

#include "graphs/common/TooManyLabelsMsg.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TScatterplotOptions.h"
#include "graphs/plots/ScatterplotView.h"
#include "graphs/plots/core/ScatterplotModel.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "options/core/TGraphSharedSettings.h"
#include "platform/SystemSeams.h"
#include "platform/TextCodec.h"

#include <cstdint>
#include <filesystem>

namespace app = tavrel::app;

namespace graphs {

namespace {

// An empty file name is what marks a slot as not open. The row count is taken from the row names.
ScatterSource sourceOf(app::SlotTable& table, int slot) {
    const app::TChildParams& r = table.record(slot);
    ScatterSource s;
    s.open = !r.fileName.empty();
    s.rows = static_cast<std::int64_t>(r.rowNames.size());
    s.columnNames = r.columnNames;
    s.columnTypes = r.columnTypes;
    return s;
}

} // namespace

// Everything read before is dropped first, so each return of false leaves Loaded false and no
// points. ChooseVariable and RangeButtonClick test Loaded before they touch the points.
bool ScatterplotCommands::LoadScatterPoints() {
    ScatterplotModel& m = model_;
    // Each showing reads the matrices as they are now, never a copy kept
    // from an earlier file in the same slot.
    singles_.free();
    m.Loaded = false;
    m.Points = ScatterPoints();
    m.Categories.clear();
    m.GroupCodes.clear();
    m.LabelToggled.clear();
    m.LabelTexts.clear();
    view_.freePointLabels();
    m.Dominance = DominanceMatrix();
    if (m.DominanceMode) {
        // The memory query is a hook that may be unset. The limit is then the largest 64-bit
        // number, so memory does not stop the read.
        const auto& memory = platform::systemSeams().availableMemory;
        const DominanceReadStatus status = readDominanceMatrix(std::filesystem::path(m.DominanceFile),
                                                               memory ? memory() : UINT64_MAX, m.Dominance);
        if (status == DominanceReadStatus::NoMemory)
            view_.showError(QStringLiteral("Not enough memory"));
        else if (status == DominanceReadStatus::Invalid)
            view_.showError(QString::fromStdString(m.DominanceFile) +
                            QStringLiteral(" is not a valid dominance matrix."));
        m.Lists = buildDominanceVariableLists(m.Dominance.columnNames, m.Dominance.rows,
                                              sourceOf(table_, app::SecondSlot));
    } else {
        m.Lists = buildScatterVariableLists(m.Kind, {sourceOf(table_, app::MainSlot),
                                                     sourceOf(table_, app::SecondSlot),
                                                     sourceOf(table_, app::TraitsSlot)});
    }
    // The lists' first choices are also what ChooseVariable goes back to when it refuses an item.
    m.PreviousItemIndex = {m.Lists.xIndex, m.Lists.yIndex};
    view_.showVariableLists();
    m.GroupVariables.clear();
    m.GroupVariableIndex = 0;
    view_.showGroupVariables();
    // A negative index means that a list has nothing to plot. The grouping list has been emptied
    // and shown by now, so it does not keep the variables of an earlier matrix.
    if (m.Lists.xIndex < 0 || m.Lists.yIndex < 0 || !m.ReadColumn)
        return false;
    const ScatterVariable& xv = m.Lists.x[static_cast<std::size_t>(m.Lists.xIndex)];
    std::vector<float> x, y;
    if (!m.ReadColumn(xv, x))
        return false;
    // A dominance column takes its row names from the dominance matrix. Its slot number must be
    // tested before the slot table is asked for a record.
    const std::vector<std::string>& rowNames =
        xv.slot == kDominanceSlot ? m.Dominance.rowNames : table_.record(xv.slot).rowNames;
    m.Points.names = scatterPointNames(rowNames, x.size());
    // Y holds zeros, one for each X value, until its own column is read below.
    m.Points.values[1].assign(x.size(), 0.0f);
    if (!setScatterAxis(m.Points, 0, x) ||
        !m.ReadColumn(m.Lists.y[static_cast<std::size_t>(m.Lists.yIndex)], y) ||
        !setScatterAxis(m.Points, 1, y)) {
        // X may already be set when Y fails, so the half-filled points are thrown away.
        m.Points = ScatterPoints();
        return false;
    }
    m.Loaded = true;
    // One flag for each point. ToggleLabelsAt indexes this list without a check, so its length
    // must follow the points.
    m.LabelToggled.assign(m.Points.size(), 0);
    // The categorical columns of a second matrix whose rows are the points.
    if (!m.DominanceMode)
        m.GroupVariables = scatterGroupColumns(sourceOf(table_, app::SecondSlot), m.Points.size());
    // The grouping variable last chosen, when this matrix has it.
    m.GroupVariableIndex =
        scatterGroupColumnIndex(m.GroupVariables, state_.graphSharedSettings.ScatterplotGroupVariableName);
    view_.showGroupVariables();
    // These three need the points, their names and the grouping variable found above, so they come
    // last.
    MakeColorList();
    CheckLabelsAssigned();
    LoadRowLabels();
    return true;
}

// The tests run from left to right: the index is checked before the list is read, and the points
// are touched only once a column has loaded. Whatever fails, the list goes back to the previous
// item.
void ScatterplotCommands::ChooseVariable(int axis, int index) {
    ScatterplotModel& m = model_;
    const auto& list = axis == 0 ? m.Lists.x : m.Lists.y;
    int& previous = m.PreviousItemIndex[static_cast<std::size_t>(axis)];
    std::vector<float> column;
    // A choice that cannot be plotted (the separator, a matrix that does not
    // load, another row count) leaves the list showing what is plotted.
    if (!m.Loaded || index < 0 || index >= static_cast<int>(list.size()) || !m.ReadColumn ||
        !m.ReadColumn(list[static_cast<std::size_t>(index)], column) ||
        !setScatterAxis(m.Points, axis, column)) {
        view_.showVariableChoice(axis, previous);
        return;
    }
    previous = index;
    view_.showVariableChoice(axis, index);
    // A range the user typed was meant for the old variable, so the axes go back to the range of
    // the data.
    m.UserRange = false;
    view_.updateButtons();
    view_.variablesChanged();
    view_.redraw();
}

// With a separator at item 4, a step of 1 from item 3 gives 4 and then 5, and a step of -1 from
// item 5 gives 3. A step past either end of the list does nothing.
void ScatterplotCommands::StepVariable(int axis, int step) {
    const auto& list = axis == 0 ? model_.Lists.x : model_.Lists.y;
    int index = model_.PreviousItemIndex[static_cast<std::size_t>(axis)] + step;
    // Never stop on the separator.
    if (index >= 0 && index < static_cast<int>(list.size()) &&
        list[static_cast<std::size_t>(index)].separator())
        index += step;
    if (index < 0 || index >= static_cast<int>(list.size()))
        return;
    ChooseVariable(axis, index);
}

void ScatterplotCommands::SwapAxes(bool down) {
    // Down: the X list feeds the vertical axis and the tool bar says so.
    model_.AxisSlot = down ? std::array<int, 2>{1, 0} : std::array<int, 2>{0, 1};
    view_.showSwapped(down);
    view_.redraw();
}

void ScatterplotCommands::SetJitter(bool x, bool y) {
    model_.XJitterOn = x;
    model_.YJitterOn = y;
    view_.redraw();
}

// Each early return leaves the categories and codes empty, which the labels and dialogs read as
// ungrouped. The centroid labels go first, because there is one for each category and the
// categories are about to change.
void ScatterplotCommands::MakeColorList() {
    ScatterplotModel& m = model_;
    view_.freeCentroidLabels();
    m.Categories.clear();
    m.GroupCodes.clear();
    const ScatterGroupColumn* v = m.GroupVariable();
    if (!v || !m.SecondMatrixColumnCells)
        return;
    const CategoryCoding coding = codeCategories(m.SecondMatrixColumnCells(v->column));
    if (coding.tooMany) {
        view_.tooManyCategories(platform::fromFileText(v->name));
        return;
    }
    // GroupCodes[i] is the category of point i, so a column with another number of cells cannot be
    // used.
    if (coding.codes.size() != m.Points.size())
        return;
    m.Categories = coding.categories;
    m.GroupCodes = coding.codes;
}

void ScatterplotCommands::SelectGroupVariable(int index) {
    ScatterplotModel& m = model_;
    if (index < 0 || index >= static_cast<int>(m.GroupVariables.size()))
        return;
    m.GroupVariableIndex = index;
    // The name is kept rather than the index, so that LoadScatterPoints finds the variable again
    // where it stands at another place in the list.
    state_.graphSharedSettings.ScatterplotGroupVariableName =
        m.GroupVariables[static_cast<std::size_t>(index)].name;
    // Categories are hidden by number, and the same numbers mean other categories under the new
    // variable.
    FreeHiddenCategories(state_.coding);
    view_.showGroupVariables();
    MakeColorList();
    if (state_.scatterplotOptions.LabelsFrom == 2)
        LoadRowLabels();
    view_.updateButtons();
    view_.redraw();
}

void ScatterplotCommands::CkCodingEnabled() {
    const TScatterplotOptions& o = state_.scatterplotOptions;
    if (o.SymbolCode || o.ColorCode)
        return;
    // A yes opens the preferences at page 0 instead of the page last used.
    if (view_.askYesNo(QStringLiteral("Group Coding requires Preferences | Groups | Symbol Code Catergories "
                                      "and/or Color Code Categories checked.\rDo you wish make that "
                                      "setting now?")))
        PreferencesSpeedButtonClick(0);
}

// A count equal to kMaxLabelledPoints passes without a question; one point more asks.
void ScatterplotCommands::CheckLabelsAssigned() {
    TScatterplotOptions& o = state_.scatterplotOptions;
    const std::size_t count = model_.Points.size();
    if (!o.LabelPointsRow || count <= static_cast<std::size_t>(kMaxLabelledPoints))
        return;
    // Too many to label: the user chooses whether labelling stays on (it
    // then waits for fewer points).
    const app::TChildParams& main = table_.record(app::MainSlot);
    const std::string& kind = model_.DominanceMode     ? main.columnEntity
                              : !main.fileName.empty() ? main.rowEntity
                                                       : table_.record(app::SecondSlot).rowEntity;
    o.LabelPointsRow = view_.keepLabellingTooMany(platform::fromFileText(kind), static_cast<int>(count));
}

void ScatterplotCommands::LoadRowLabels() {
    ScatterplotModel& m = model_;
    // Dominance curves and "Graph Row File" label points by their names;
    // the second matrix's row names or the grouping variable's texts only
    // when they belong to the same rows.
    m.LabelTexts = m.Points.names;
    // Dominance mode ignores LabelsFrom and keeps the point names.
    const int from = m.DominanceMode ? 0 : state_.scatterplotOptions.LabelsFrom;
    const app::TChildParams& second = table_.record(app::SecondSlot);
    const ScatterGroupColumn* v = m.GroupVariable();
    // Row i labels point i, so another source replaces the names only when it has exactly one text
    // for each point.
    if (from == 1 && !second.fileName.empty() && second.rowNames.size() == m.Points.size()) {
        m.LabelTexts = second.rowNames;
    } else if (from == 2 && v && m.SecondMatrixColumnCells) {
        std::vector<std::string> cells = m.SecondMatrixColumnCells(v->column);
        if (cells.size() == m.Points.size())
            m.LabelTexts = std::move(cells);
    }
}

// MakeColorList has the view free the centroid labels, so they are built anew after any change of
// options.
void ScatterplotCommands::UpdatePreferences() {
    CheckLabelsAssigned();
    MakeColorList();
    LoadRowLabels();
    view_.updateButtons();
    view_.redraw();
}

} // namespace graphs
