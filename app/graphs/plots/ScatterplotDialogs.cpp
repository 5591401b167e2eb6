/*
 * Runs the dialogs of the scatterplot window. Each command fills a form from the model and the
 * shared graph state, shows it through the view's runDialog and redraws when something may have
 * changed. The forms that hide or reorder categories and hulls are handed the shared coding state,
 * and no list is copied back from them here. The range, grouping and coding box settings are
 * copied in before the dialog and taken back after it is accepted.
 */
#include "graphs/plots/ScatterplotCommands.h"

#include "graphs/common/AxisRangeDialog.h"
#include "graphs/common/GroupCodingBoxes.h"
#include "graphs/common/PreferencesFileCommands.h"
#include "graphs/common/TColorGroupForm.h"
#include "graphs/common/TConvexHullsForm.h"
#include "graphs/common/TConvexHullsIntersectionForm.h"
#include "graphs/common/THideCategoriesForm.h"
#include "graphs/common/THideConvexHullsForm.h"
#include "graphs/common/TLegendSymbolOrderForm.h"
#include "graphs/common/TReorderCategoriesForm.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/ConvexHull.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/HullMembership.h"
#include "graphs/common/core/TScatterplotOptions.h"
#include "graphs/plots/ScatterplotView.h"
#include "graphs/plots/TScatterplotOptionsForm.h"
#include "graphs/plots/core/ScatterplotModel.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"

#include <QDialog>

#include <cstdint>

namespace app = tavrel::app;

namespace graphs {

namespace {

// Made on first use and shared by opening and saving, so both offer the same kind of file and the
// same ending.
const PreferencesFileCommands& scatterPreferencesFile() {
    static const PreferencesFileCommands commands(QStringLiteral("Scatter Plot option file (*.op1)"),
                                                  QStringLiteral("op1"));
    return commands;
}

// The categories, in the order the user gave them, into a dialog's list.
template <class Form>
void addCategoriesInOrder(const GroupCodingState& coding, Form& form,
                          const std::vector<std::string>& categories) {
    // Each entry of the order is a category number. With categories A, B, C and an order that
    // starts 2, 0, 1, the form lists C, A, B. The number k goes along with the name, since the row
    // in the list no longer tells which category it is.
    const OrderArray& order = coding.categoryOrder;
    // The order has 32 places however many categories there are, so numbers without a category are
    // skipped.
    for (int position = 0; position < 32; ++position) {
        const int k = order[static_cast<std::size_t>(position)];
        if (k >= 0 && k < static_cast<int>(categories.size()))
            form.addCategory(platform::fromFileText(categories[static_cast<std::size_t>(k)]), k);
    }
}

} // namespace

// Row 0 is the horizontal axis and row 1 the vertical one, whichever variables they show. Ranges
// are stored by variable list, tick intervals and decimals by axis. With AxisSlot {1, 0}, row 0
// therefore uses PlotRange[1] but UserTickInterval[0].
void ScatterplotCommands::RangeButtonClick() {
    if (!model_.Loaded)
        return;
    // A mark for each point, so the data range takes in points of hidden categories too.
    const std::vector<std::uint8_t> all(model_.Points.size(), 1);
    std::vector<AxisRangeRow> rows(2);
    for (std::size_t a = 0; a < 2; ++a) {
        const auto slot = static_cast<std::size_t>(model_.AxisSlot[a]);
        AxisRangeRow& row = rows[a];
        row.title = platform::fromFileText(model_.VariableText(static_cast<int>(slot))).toStdString();
        ScatterAxisRange data;
        scatterDataRange(model_.Points, static_cast<int>(slot), all, data);
        row.dataMinimum = row.intervalMinimum = data.minimum;
        row.dataMaximum = row.intervalMaximum = data.maximum;
        // Without a range of the user's, the dialog starts from the data.
        if (!model_.UserRange)
            model_.PlotRange[slot] = data;
        row.plotMinimum = model_.PlotRange[slot].minimum;
        row.plotMaximum = model_.PlotRange[slot].maximum;
        row.userInterval = model_.UserTickInterval[a];
        row.userDecimals = model_.UserTickDecimals[a];
    }
    TScatterplotOptions& o = state_.scatterplotOptions;
    AxisRangeDialog dialog(rows, model_.UserRange, {o.TickMarks, o.TickLabels, o.LabelEveryOtherTick},
                           help::ScatterplotRange, view_.dialogParent());
    // Cancel skips this block and so keeps the user's range, ticks and decimals as they were.
    if (view_.runDialog(dialog) == QDialog::Accepted) {
        for (std::size_t a = 0; a < 2; ++a) {
            const auto slot = static_cast<std::size_t>(model_.AxisSlot[a]);
            // Stored through the same slot it was read from, so the range stays with its variable
            // when the axes are swapped.
            model_.PlotRange[slot] = {dialog.Rows()[a].plotMinimum, dialog.Rows()[a].plotMaximum};
            model_.UserTickInterval[a] = dialog.Rows()[a].userInterval;
            model_.UserTickDecimals[a] = dialog.Rows()[a].userDecimals;
        }
        model_.UserRange = dialog.UserRange();
        const AxisRangeDialog::TickOptions t = dialog.Ticks();
        o.TickMarks = t.TickMarks;
        o.TickLabels = t.TickLabels;
        o.LabelEveryOtherTick = t.LabelEveryOtherTick;
    }
    view_.redraw();
}

void ScatterplotCommands::ConvexHullsSpeedButtonClick() {
    // The button stays down whatever its state; only Cancel raises it.
    view_.setButtonChecked("ConvexHullsSpeedButton", true);
    // Set before the dialog opens, because the form can open the preferences, and those are told
    // whether hulls are on.
    model_.HullsOn = true;
    const int background = checkedBackground(state_.scatterplotOptions.GraphColor);
    TConvexHullsForm form(state_, view_.dialogParent(),
                          backgroundColor(state_.colorTables, background, false),
                          foregroundColor(state_.colorTables, background));
    // The form asks for the colours through these functions each time instead of keeping copies,
    // since the preferences opened from it can change them while it is open. The grey scale is a
    // pointer to the option itself.
    TConvexHullsForm::Owner owner;
    owner.grayScale = &state_.scatterplotOptions.GrayScale;
    owner.background = [this] { return static_cast<int>(state_.scatterplotOptions.GraphColor); };
    owner.symbolColor = [this] { return static_cast<int>(state_.scatterplotOptions.ColorSymbolsRow); };
    owner.preferences = [this] { PreferencesSpeedButtonClick(); };
    form.setOwner(std::move(owner));
    // Cancel switches the hulls off even when they were on before the click.
    if (view_.runDialog(form) != QDialog::Accepted) {
        view_.setButtonChecked("ConvexHullsSpeedButton", false);
        model_.HullsOn = false;
    }
    view_.redraw();
}

void ScatterplotCommands::HideCategoriesClick() {
    if (model_.Categories.empty())
        return;
    THideCategoriesForm form(state_.coding, view_.dialogParent());
    form.setHelpTopic(help::ScatterplotCategories);
    addCategoriesInOrder(state_.coding, form, model_.Categories);
    TScatterplotOptions& o = state_.scatterplotOptions;
    // The coding boxes start from the options and are taken back only on acceptance, so Cancel
    // leaves symbol and colour coding unchanged.
    setCodingBoxes(form, o);
    if (view_.runDialog(form) != QDialog::Accepted)
        return;
    takeCodingBoxes(form, o);
    view_.redraw();
}

void ScatterplotCommands::SelectGroupClick() {
    if (model_.GroupVariables.empty())
        return;
    // The dialog lists the shared variable list: this window's variables
    // stand in it while the dialog is open, and the other graphs' list is
    // put back afterwards.
    GroupCodingState& g = state_.coding;
    // A full copy, because the list itself is overwritten below.
    const auto savedList = g.groupVariableList;
    const int savedIndex = g.groupVariableIndex;
    std::vector<GroupVariable> mine;
    for (const ScatterGroupColumn& v : model_.GroupVariables)
        mine.push_back({v.name, v.column});
    g.groupVariableList = std::move(mine);
    g.groupVariableIndex = model_.GroupVariableIndex;
    TColorGroupForm form(state_.coding, view_.dialogParent());
    form.setHelpTopic(help::ScatterplotGroupColors);
    TScatterplotOptions& o = state_.scatterplotOptions;
    setCodingBoxes(form, o);
    const bool ok = view_.runDialog(form) == QDialog::Accepted;
    // The choice must be read before the saved index is put back, or it would be the other graphs'
    // choice.
    const int chosen = g.groupVariableIndex;
    // Put back before the result is tested, so that Cancel restores the shared list as well.
    g.groupVariableList = savedList;
    g.groupVariableIndex = savedIndex;
    if (!ok)
        return;
    // The boxes are taken first: SelectGroupVariable redraws with them, and CkCodingEnabled asks
    // its question only when both symbol and colour coding are off.
    takeCodingBoxes(form, o);
    SelectGroupVariable(chosen);
    CkCodingEnabled();
}

void ScatterplotCommands::LegendEdit() {
    TLegendSymbolOrderForm form(state_, view_.dialogParent());
    // The form gets the background and grey scale of this window, because those options belong to
    // the scatterplot and not to the shared coding.
    form.setColoring(checkedBackground(state_.scatterplotOptions.GraphColor),
                     state_.scatterplotOptions.GrayScale);
    if (view_.runDialog(form) == QDialog::Accepted)
        view_.redraw();
}

// Opens from two categories on, while HideCategoriesClick is content with one.
void ScatterplotCommands::HideConvexHullsClick() {
    if (model_.Categories.size() < 2)
        return;
    THideConvexHullsForm form(state_.coding, view_.dialogParent());
    addCategoriesInOrder(state_.coding, form, model_.Categories);
    if (view_.runDialog(form) == QDialog::Accepted)
        view_.redraw();
}

// A single category has only one order. The new order shows in each list built by
// addCategoriesInOrder and in the hull membership table.
void ScatterplotCommands::ReorderCategoriesClick() {
    if (model_.Categories.size() < 2)
        return;
    TReorderCategoriesForm form(state_.coding, view_.dialogParent());
    form.setHelpTopic(help::ScatterplotGroupColors);
    addCategoriesInOrder(state_.coding, form, model_.Categories);
    if (view_.runDialog(form) == QDialog::Accepted)
        view_.redraw();
}

void ScatterplotCommands::ConvexHullIsIntersectionClick() {
    const ScatterplotWindowLayout l = view_.currentLayout();
    // MakeColorList sets categories and codes together, and only when there is one code for each
    // point. Testing the categories here is therefore what allows the unchecked use of GroupCodes
    // and GroupVariableIndex below.
    if (!model_.HullsOn || model_.Categories.empty() || !l.valid)
        return;
    const auto xs = static_cast<std::size_t>(model_.AxisSlot[0]),
               ys = static_cast<std::size_t>(model_.AxisSlot[1]);
    // The hulls use the layout's plotted values, taken through AxisSlot so that swapped axes give
    // the hulls on the screen. The membership test below gets its pixels from the same layout.
    const GroupHulls hulls = computeGroupHulls(model_.GroupCodes, l.core.plotted[xs].data(),
                                               l.core.plotted[ys].data(), model_.Points.size());
    std::vector<std::int32_t> groups;
    HullMembershipNames names;
    const OrderArray& order = state_.coding.categoryOrder;
    for (int position = 0; position < 32; ++position) {
        const int k = order[static_cast<std::size_t>(position)];
        if (k >= 0 && k < static_cast<int>(model_.Categories.size())) {
            // The two lists grow together, so groups[i] is named by groupNames[i], both in the
            // user's order.
            groups.push_back(k);
            names.groupNames.push_back(model_.Categories[static_cast<std::size_t>(k)]);
        }
    }
    const app::TChildParams& main = table_.record(app::MainSlot);
    // The main matrix names the rows when it is open, otherwise the second one does.
    names.rowEntity = !main.fileName.empty() ? main.rowEntity : table_.record(app::SecondSlot).rowEntity;
    names.groupVariable = model_.GroupVariables[static_cast<std::size_t>(model_.GroupVariableIndex)].name;
    // Both lists run parallel to the points: entry i gives the name of point i and of its
    // category.
    for (std::size_t i = 0; i < model_.Points.size(); ++i) {
        names.rowNames.push_back(model_.Points.names[i]);
        names.rowGroupNames.push_back(model_.Categories[static_cast<std::size_t>(model_.GroupCodes[i])]);
    }
    HullMembershipTable table = buildHullMembership(
        model_.GroupCodes, groups, hulls,
        [&](std::int32_t row) {
            const QPoint p = scatterPointPixel(l, model_.AxisSlot, static_cast<std::size_t>(row));
            return Pixel{p.x(), p.y()};
        },
        model_.Points.size());
    // Table and names are moved into the form and must not be used after this.
    TConvexHullsIntersectionForm form(std::move(table), std::move(names), view_.folders(),
                                      view_.dialogParent());
    view_.runDialog(form);
}

void ScatterplotCommands::PreferencesSpeedButtonClick(int page) {
    ScatterplotPreferencesContext ctx;
    ctx.dominanceMode = model_.DominanceMode;
    const app::TChildParams& main = table_.record(app::MainSlot);
    ctx.rowEntity =
        platform::fromFileText(model_.DominanceMode ? model_.Dominance.rowEntity : main.rowEntity);
    for (const ScatterGroupColumn& v : model_.GroupVariables)
        ctx.groupVariables << platform::fromFileText(v.name);
    ctx.groupVariableIndex = model_.GroupVariableIndex;
    ctx.categoryCount = static_cast<int>(model_.Categories.size());
    ctx.hullsOn = model_.HullsOn;
    // A page of 0 or more is opened as asked; the default -1 returns to the page last left.
    ctx.page = page >= 0 ? page : model_.PreferencesPage;
    // A pointer into the model, unlike the copies around it, so what the form stores there is
    // still known the next time.
    ctx.shadesAsked = &model_.ShadesAsked;
    // With these two the form can apply a change while it is still open. Acceptance runs
    // UpdatePreferences again below.
    ctx.updatePreferences = [this] { UpdatePreferences(); };
    ctx.selectGroupVariable = [this](int index) { SelectGroupVariable(index); };
    TScatterplotOptionsForm form(state_, std::move(ctx), view_.dialogParent());
    const int result = view_.runDialog(form);
    // The page is remembered after Cancel too.
    model_.PreferencesPage = form.Page();
    if (result == QDialog::Accepted)
        UpdatePreferences();
}

// The file replaces options and fonts together. UpdatePreferences must follow a successful read,
// because the new options may switch on labelling for too many points or take the labels from
// another source.
void ScatterplotCommands::OpenPreferencesClick() {
    if (scatterPreferencesFile().Open(view_.folders(), [this](const std::string& path) {
            return readRecordFile(path, state_.scatterplotOptions, state_.scatterplotFonts);
        }))
        UpdatePreferences();
}

// Writes the same two records that OpenPreferencesClick reads. The model does not change, so
// nothing is redrawn.
void ScatterplotCommands::SavePreferencesAsClick() {
    scatterPreferencesFile().SaveAs(view_.folders(), [this](const std::string& path, std::string* reason) {
        return writeRecordFile(path, state_.scatterplotOptions, state_.scatterplotFonts, reason);
    });
}

} // namespace graphs
