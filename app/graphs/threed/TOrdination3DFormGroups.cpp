// The 3D window's Groups menu: which categorical variable of the second
// matrix colours the points, the order of its categories in the legend and
// the categories left out. The dialogs are those of the 2D graph.
#include "graphs/threed/TOrdination3DForm.h"

#include "graphs/common/TColorGroupForm.h"
#include "graphs/common/TColorOrderForm.h"
#include "graphs/common/THideCategoriesForm.h"
#include "graphs/common/TReorderCategoriesForm.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/common/core/TOrdination3DOptions.h"
#include "platform/Ui.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

namespace graphs {

namespace {

// Lets the user choose the grouping variable, edit the legend's colours, and reorder or hide
// categories. The handlers work on the shared group coding state and the 3D options: a dialog is
// filled from them, and after OK the window is brought up to date. Changes that affect the scene
// rebuild it through Ordination3DPaintBoxResize before the repaint, while a new category order
// needs the repaint alone. Choosing a variable has a fixed order of steps: hidden categories are
// dropped, the name and order are settled, and then the colour list is made.
QString q(const std::string& s) {
    return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

void TOrdination3DForm::BuildGroupCommands(QMenuBar* bar) {
    QMenu* groups = bar->addMenu(QStringLiteral("Grou&ps"));
    groups->setObjectName(QStringLiteral("Groups"));
    // Shared by the enabling tests below; the reorder test copies it, since this local is gone by
    // the time the test runs.
    const auto grouped = [this] { return Activated && groupCoding().groupVariableList.has_value(); };
    auto add = [&](const char* name, const char* caption, std::function<void()> handler,
                   std::function<bool()> enabled) {
        GraphCommand c;
        c.name = QString::fromLatin1(name);
        c.caption = QString::fromLatin1(caption);
        c.handler = std::move(handler);
        c.enabled = std::move(enabled);
        CommandTable().add(groups, std::move(c), this);
    };
    add(
        "SelectGroup", "&Select Grouping Variable...", [this] { SelectGroupClick(); }, grouped);
    add(
        "ReorderCategories", "&Reorder Categories...", [this] { ReorderCategoriesClick(); },
        [this, grouped] {
            // With a single category there is nothing to reorder, and the order shows in the
            // legend, so the legend must be on.
            return grouped() && categoryTexts_.size() > 1 && Ordination3DOptions().ShowLegend;
        });
    add(
        "HideCategories", "&Hide Categories...", [this] { HideCategoriesClick(); }, grouped);
    connect(groups, &QMenu::aboutToShow, this, [this, groups] { CommandTable().refresh(groups); });
}

void TOrdination3DForm::SelectGroupClick() {
    if (busy_ || !Activated || !groupCoding().groupVariableList)
        return;
    // Held by reference, so the later reads see what the dialogs and Preferences have changed.
    TOrdination3DOptions& o = Ordination3DOptions();
    TColorGroupForm form(this);
    // The 3D graph codes by colour only.
    form.SymbolCodeCheckBox->hide();
    form.ColorCodeCheckBox->setChecked(o.ColorCode);
    if (form.exec() != QDialog::Accepted)
        return;
    o.ColorCode = form.ColorCodeCheckBox->isChecked();
    // Hidden categories belong to the variable chosen before, so they are released before the new
    // colour list is made.
    FreeHiddenCategories();
    GroupCodingState& g = groupCoding();
    // The index may point at no variable, for example -1 or past the list's end; the former name
    // and category order then stay.
    if (g.groupVariableIndex >= 0 && g.groupVariableIndex < static_cast<int>(g.groupVariableList->size())) {
        const std::string& name = (*g.groupVariableList)[static_cast<std::size_t>(g.groupVariableIndex)].name;
        // Another variable has other categories: their order starts afresh.
        if (name != g.groupVariableName)
            g.categoryOrder = TGraphOptions::identityOrder();
        // Stored after the comparison above, which needs the former name. Choosing the same
        // variable again therefore keeps the user's category order.
        g.groupVariableName = name;
    }
    MakeColorList();
    if (o.LabelsFrom == 2)
        LoadRowLabels();
    // Asked before the rebuild, so that a setting made in Preferences is in force when the scene
    // is built. The answer is not needed here, as the scene is rebuilt either way.
    CkCodingEnabled();
    if (GraphShown)
        Ordination3DPaintBoxResize();
    CommandTable().refresh();
    Ordination3DPaintBox->update();
}

void TOrdination3DForm::LegendEdit() {
    if (busy_ || !LegendVisible)
        return;
    const TOrdination3DOptions& o = Ordination3DOptions();
    TColorOrderForm form(this);
    form.BackgroundSetting = o.ThreeDColor;
    form.ShadeMode = o.GrayScale;
    if (form.exec() != QDialog::Accepted)
        return;
    // The points carry their group colours in the built scene, so a repaint alone would show the
    // former ones.
    if (GraphShown)
        Ordination3DPaintBoxResize();
    Ordination3DPaintBox->update();
}

// Returns true only if colour coding was already on at the call. Otherwise it offers to open
// Preferences and returns false whatever the answer, so a caller that needs the new setting must
// read ColorCode again.
bool TOrdination3DForm::CkCodingEnabled() {
    if (Ordination3DOptions().ColorCode)
        return true;
    const auto answer = platform::ui().messageBox(
        platform::MsgKind::Information,
        QStringLiteral("Group Coding requires Preferences | Groups | Color Code Categories checked.\n"
                       "Do you wish make that setting now?"),
        QString(), platform::Yes | platform::No);
    if (answer == platform::Yes) {
        // The page must be chosen before the dialog opens.
        OptionsPage = 0;
        PreferencesSpeedButtonClick();
    }
    return false;
}

void TOrdination3DForm::ReorderCategoriesClick() {
    if (busy_ || !Activated || categoryTexts_.empty())
        return;
    TReorderCategoriesForm form(this);
    std::vector<bool> listed(categoryTexts_.size(), false);
    // The saved order may hold numbers beyond the present categories or the same one twice; both
    // are skipped. With three categories, the order 2, 0, 7, 2, 1 lists 2, 0, 1. The category
    // number goes along with its text, so the dialog can tell which category stands where.
    for (const std::int32_t c : groupCoding().categoryOrder)
        if (c >= 0 && static_cast<std::size_t>(c) < categoryTexts_.size() &&
            !listed[static_cast<std::size_t>(c)]) {
            listed[static_cast<std::size_t>(c)] = true;
            form.addCategory(q(categoryTexts_[static_cast<std::size_t>(c)]), c);
        }
    // The legend is painted over the picture, so its new order needs no rebuilt scene.
    if (form.exec() == QDialog::Accepted)
        Ordination3DPaintBox->update();
}

void TOrdination3DForm::HideCategoriesClick() {
    if (busy_ || !Activated || !groupCoding().groupVariableList)
        return;
    // Made first, before the category texts are read and the listed flags are sized from them.
    if (!groupCoding().groupCodeList)
        MakeColorList();
    TOrdination3DOptions& o = Ordination3DOptions();
    THideCategoriesForm form(this);
    std::vector<bool> listed(categoryTexts_.size(), false);
    // Same filter as in ReorderCategoriesClick: the dialog shows the categories in legend order,
    // without repeats or numbers out of range.
    for (const std::int32_t c : groupCoding().categoryOrder)
        if (c >= 0 && static_cast<std::size_t>(c) < categoryTexts_.size() &&
            !listed[static_cast<std::size_t>(c)]) {
            listed[static_cast<std::size_t>(c)] = true;
            form.addCategory(q(categoryTexts_[static_cast<std::size_t>(c)]), c);
        }
    form.SymbolCodeCheckBox->hide();
    form.ColorCodeCheckBox->setChecked(o.ColorCode);
    if (form.exec() != QDialog::Accepted)
        return;
    o.ColorCode = form.ColorCodeCheckBox->isChecked();
    // Hidden rows leave the scene and the legend.
    if (GraphShown)
        Ordination3DPaintBoxResize();
    Ordination3DPaintBox->update();
}

} // namespace graphs
