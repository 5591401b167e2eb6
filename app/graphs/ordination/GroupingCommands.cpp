/*
 * Colors and marks plotted points by the categories of one second-matrix column, and keeps the
 * legend and centroid labels in step with that choice. A list of candidate columns is built first.
 * The chosen column's cells are then turned into codes and categories, and from these come the
 * labels held by the plot surface. The dialogs work on the same shared coding state, and when
 * accepted they have the plot laid out again. The surface owns the labels, while the view's
 * register, the legend and the color code list refer to them by plain pointer, so labels must be
 * made and removed through the methods here.
 */
#include "graphs/ordination/GroupingCommands.h"

#include "base/core/GraphFileReader.h"
#include "graphs/common/GraphMessages.h"
#include "graphs/common/GroupCodingBoxes.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/TColorGroupForm.h"
#include "graphs/common/THideCategoriesForm.h"
#include "graphs/common/TLegendSymbolOrderForm.h"
#include "graphs/common/TReorderCategoriesForm.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/ordination/GraphSessionParts.h"
#include "graphs/ordination/OrdinationView.h"
#include "graphs/ordination/TScatterPlot.h"
#include "graphs/ordination/core/OrdinationModel.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QCheckBox>

namespace graphs {

// Rebuilds the list of grouping variables and finds the earlier choice again by name, since its
// index may differ in the new list. If the name is gone the index stays 0; if several entries bear
// it, the last one wins.
void GroupingCommands::makeGroupVariableList() {
    GroupCodingState& g = state_.coding;
    // Copied by value before the old list is freed, so the search below does not depend on what
    // the freeing leaves in the state.
    const std::string remembered = g.groupVariableName;
    FreeGroupVariableList(state_.coding);
    g.groupVariableIndex = 0;
    const auto& second = parts_.table.record(tavrel::app::SecondSlot);
    graphs::makeGroupVariableList(state_.coding, !second.fileName.empty(), second.dataRows,
                                  state_.points.declaredCount(0), second.columnNames, second.columnTypes);
    // An empty list is dropped, so a list that is present after this call has at least one entry
    // and index 0 is valid in it.
    if (g.groupVariableList && g.groupVariableList->empty())
        g.groupVariableList.reset();
    if (g.groupVariableList)
        for (size_t i = 0; i < g.groupVariableList->size(); ++i)
            if ((*g.groupVariableList)[i].name == remembered)
                g.groupVariableIndex = static_cast<int>(i);
    model_.CodingGroupIndex = g.groupVariableIndex;
}

// Takes down all labels in an order that leaves no dangling pointers: the color code list, the
// view's register and the legend's title pointer let go of them before the owning pointers are
// reset. The color code list is emptied even when there is no surface.
void GroupingCommands::freeLegendLabels() {
    ColorCodeLabels().clear();
    if (!view_.surface())
        return;
    if (view_.surface()->LegendTitle)
        view_.unregisterLabel(view_.surface()->LegendTitle.get());
    for (auto& l : view_.surface()->LegendEntries)
        view_.unregisterLabel(l.get());
    for (auto& l : view_.surface()->CategoryLabels)
        view_.unregisterLabel(l.get());
    view_.surface()->Legend.TitleLabel = nullptr;
    view_.surface()->LegendTitle.reset();
    view_.surface()->LegendEntries.clear();
    view_.surface()->CategoryLabels.clear();
}

// Row names are passed only when a second matrix is loaded, and cells only when a valid grouping
// variable yields some; a null pointer stands for either one being absent.
void GroupingCommands::loadRowLabels() {
    const auto& second = parts_.table.record(tavrel::app::SecondSlot);
    const std::vector<std::string>* names = second.fileName.empty() ? nullptr : &second.rowNames;
    std::vector<std::string> cells;
    const GroupCodingState& g = state_.coding;
    if (g.groupVariableList && model_.SecondMatrixColumnCells && g.groupVariableIndex >= 0 &&
        g.groupVariableIndex < static_cast<int>(g.groupVariableList->size()))
        cells = model_.SecondMatrixColumnCells(
            (*g.groupVariableList)[static_cast<size_t>(g.groupVariableIndex)].column);
    LoadRowLabels(state_.points, state_.graphOptions.LabelsFrom, names, cells.empty() ? nullptr : &cells);
}

// Recodes the points from the current grouping variable. The index is used unchecked, so it must
// lie within the list. With `newLabels` false, existing legend labels survive with their texts and
// places, which suits only a recoding that leaves the categories as they were.
void GroupingCommands::makeColorList(bool newLabels) {
    GroupCodingState& g = state_.coding;
    model_.Categories.clear();
    if (!view_.surface() || !g.groupVariableList || !model_.SecondMatrixColumnCells)
        return;
    const GroupVariable& v = (*g.groupVariableList)[static_cast<size_t>(g.groupVariableIndex)];
    const std::vector<std::string> cells = model_.SecondMatrixColumnCells(v.column);
    // When no code list can be made, the old labels go too, because the categories were already
    // cleared and the labels would name nothing.
    if (!MakeColorCodeList(state_.coding, cells, platform::fromFileText(v.name))) {
        freeLegendLabels();
        view_.surface()->CodingPossible = false;
        return;
    }
    model_.Categories.build(v.name, cells);
    g.groupVariableName = v.name;
    view_.surface()->CodingPossible = true;
    if (!newLabels && view_.surface()->LegendTitle) {
        // Keep the legend's labels (and where the user put them); refresh their fonts.
        view_.surface()->LegendTitle->setFont(view_.graphFont(FontLegendLabels));
        for (auto& l : view_.surface()->LegendEntries)
            l->setFont(view_.graphFont(FontLegendLabels));
        for (auto& l : view_.surface()->CategoryLabels)
            l->setFont(view_.graphFont(FontGroupCentroids));
        return;
    }
    freeLegendLabels();
    // The order is a permutation of category numbers, so one made for another variable has no
    // meaning here. Without `newLabels` the order is kept even though the labels are rebuilt.
    if (newLabels)
        g.categoryOrder = TGraphOptions::identityOrder();
    view_.surface()->LegendTitle = std::make_unique<TMyLabel>();
    view_.surface()->LegendTitle->setFont(view_.graphFont(FontLegendLabels));
    view_.surface()->LegendTitle->setText(platform::fromFileText(v.name));
    // The legend's labels name the legend as their owner: pressing any of
    // them drags the whole legend.
    view_.surface()->LegendTitle->OwnerBox = &view_.surface()->Legend;
    view_.surface()->Legend.TitleLabel = view_.surface()->LegendTitle.get();
    view_.registerLabel(view_.surface()->LegendTitle.get());
    view_.surface()->LegendEntries.clear();
    ColorCodeLabels().clear();
    for (int c = 0; c < model_.Categories.count(); ++c) {
        auto l = std::make_unique<TMyLabel>();
        l->setFont(view_.graphFont(FontLegendLabels));
        l->setText(platform::fromFileText(model_.Categories.name(c)));
        // The tag is the category number, not the position in the legend: three categories get 0,
        // 1 and 2 whatever the display order.
        l->Tag = static_cast<int>(c);
        l->OwnerBox = &view_.surface()->Legend;
        // The plain pointer is taken before the move below empties `l`; it stays good because the
        // label itself does not move in memory.
        ColorCodeLabels().push_back(l.get());
        view_.registerLabel(l.get());
        view_.surface()->LegendEntries.push_back(std::move(l));
    }
    // One label per category beside its centroid, tagged with the first row
    // in which the category occurs; the drawing places and shows it.
    for (int c = 0; c < model_.Categories.count(); ++c) {
        auto l = std::make_unique<TMyLabel>();
        l->setFont(view_.graphFont(FontGroupCentroids));
        l->FontColor =
            toQColor(state_.colorTables.foregroundBW[checkedBackground(state_.graphOptions.GraphColor)]);
        l->setText(platform::fromFileText(model_.Categories.name(c)));
        l->Tag = model_.Categories.firstRow(c);
        view_.registerLabel(l.get());
        view_.surface()->CategoryLabels.push_back(std::move(l));
    }
}

// Lets the user choose the grouping variable, then rebuilds all that depends on it. The name and
// index must be settled before the color list is made, since that reads the index.
void GroupingCommands::SelectGroupClick() {
    if (model_.BusyFlag)
        return;
    TGraphOptions& o = state_.graphOptions;
    TColorGroupForm form(state_.coding, view_.dialogParent());
    setCodingBoxes(form, o);
    if (form.exec() != QDialog::Accepted)
        return;
    takeCodingBoxes(form, o);
    // Hidden categories were picked for the previous coding and must not carry over to the new
    // one.
    FreeHiddenCategories(state_.coding);
    GroupCodingState& g = state_.coding;
    if (g.groupVariableList && g.groupVariableIndex >= 0 &&
        g.groupVariableIndex < static_cast<int>(g.groupVariableList->size()))
        g.groupVariableName = (*g.groupVariableList)[static_cast<size_t>(g.groupVariableIndex)].name;
    model_.CodingGroupIndex = g.groupVariableIndex;
    makeColorList(true);
    // With this setting the row labels are reloaded, as the cells handed to the loader come from
    // the variable just chosen.
    if (state_.graphOptions.LabelsFrom == 2)
        loadRowLabels();
    if (view_.surface())
        view_.surface()->invalidateLayer();
    CkCodingEnabled();
    view_.relayout();
}

// Returns whether some coding option is in effect, and offers the preferences if none is. The
// result is false even when the user answers Yes. Vector coloring counts only in modes above 3:
// with that option alone checked, mode 4 returns true and mode 3 asks.
bool GroupingCommands::CkCodingEnabled() {
    if (!view_.surface())
        return true;
    const TGraphOptions& o = state_.graphOptions;
    const bool vectors = view_.surface()->Mode > 3;
    if (o.SymbolCode || o.ColorCode || (vectors && o.ColorCodeVectors))
        return true;
    QString text = QStringLiteral(
        "Group Coding requires Preferences | Groups | Symbol Code Catergories and/or Color Code Categories");
    if (vectors)
        text += QStringLiteral(" and/or Color Code Vectors");
    text += QStringLiteral(" checked.\rDo you wish make that setting now?");
    if (platform::ui().messageBox(platform::MsgKind::Confirmation, text, QString(),
                                  platform::Yes | platform::No) == platform::Yes)
        view_.clickToolButton(TbPreferences);
    return false;
}

QString GroupingCommands::categoryText(int category) const {
    // The legend's entry as the user may have retyped it; the name read
    // from the grouping variable when there is no legend entry.
    if (view_.surface() && category >= 0 &&
        category < static_cast<int>(view_.surface()->LegendEntries.size()))
        return view_.surface()->LegendEntries[static_cast<size_t>(category)]->text();
    return platform::fromFileText(model_.Categories.name(category));
}

// Offers the categories in their present display order and lays the plot out again if the dialog
// is accepted.
void GroupingCommands::ReorderCategoriesClick() {
    if (model_.BusyFlag || !view_.surface())
        return;
    TReorderCategoriesForm form(state_.coding, view_.dialogParent());
    const auto& order = state_.coding.categoryOrder;
    for (int position = 0; position < kMaxCategories; ++position) {
        const int c = order[static_cast<size_t>(position)];
        // The order covers all `kMaxCategories` positions, so numbers beyond the real categories
        // are skipped. With three categories and an order starting 2, 0, 1, 3, the form gets 2, 0,
        // 1 and passes over 3.
        if (c >= 0 && c < model_.Categories.count())
            form.addCategory(categoryText(c), c);
    }
    if (form.exec() == QDialog::Accepted)
        view_.relayout();
}

void GroupingCommands::HideCategoriesClick() {
    if (model_.BusyFlag || !view_.surface())
        return;
    // The codes may not have been made yet. This has to come before the order is read, because it
    // resets the order and fills the categories listed below.
    if (!state_.coding.groupCodeList)
        makeColorList(true);
    TGraphOptions& o = state_.graphOptions;
    THideCategoriesForm form(state_.coding, view_.dialogParent());
    const auto& order = state_.coding.categoryOrder;
    for (int position = 0; position < kMaxCategories; ++position) {
        const int c = order[static_cast<size_t>(position)];
        if (c >= 0 && c < model_.Categories.count())
            form.addCategory(categoryText(c), c);
    }
    setCodingBoxes(form, o);
    if (form.exec() != QDialog::Accepted)
        return;
    takeCodingBoxes(form, o);
    // With neither symbols nor colors coded the legend has nothing to explain. It is only switched
    // off here; checking a box again does not bring it back at this point.
    if (!o.SymbolCode && !o.ColorCode)
        view_.surface()->Legend.Visible = false;
    view_.surface()->invalidateLayer();
    view_.relayout();
}

// Edits the legend's symbols with the graph's current coloring. The form is given the names read
// from the grouping variable, so texts retyped in the legend, which `categoryText` would return,
// do not appear in it.
void GroupingCommands::LegendEdit() {
    if (model_.BusyFlag || !view_.surface())
        return;
    TLegendSymbolOrderForm form(state_, view_.dialogParent());
    form.setColoring(state_.graphOptions.GraphColor, state_.graphOptions.GrayScale);
    form.setCategoryNames(&model_.Categories.names());
    if (form.exec() == QDialog::Accepted) {
        view_.surface()->invalidateLayer();
        view_.relayout();
    }
}

} // namespace graphs
