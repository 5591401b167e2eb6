// The 3D window's Groups menu: which categorical variable of the second
// matrix colours the points, the order of its categories in the legend and
// the categories left out. The dialogs are those of the 2D graph.
#include "graphs/threed/Group3DCommands.h"

#include "graphs/common/core/GraphState.h"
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

QString q(const std::string& s) {
    return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

void Group3DCommands::BuildGroupCommands(QMenuBar* bar) {
    QMenu* groups = bar->addMenu(QStringLiteral("Grou&ps"));
    groups->setObjectName(QStringLiteral("Groups"));
    const auto grouped = [this] { return w.Activated && w.State().coding.groupVariableList.has_value(); };
    auto add = [&](const char* name, const char* caption, std::function<void()> handler,
                   std::function<bool()> enabled) {
        Command c;
        c.name = name;
        c.text = caption;
        c.handler = std::move(handler);
        c.enabled = std::move(enabled);
        w.CommandTable().add(groups, std::move(c), &w);
    };
    add(
        "SelectGroup", "&Select Grouping Variable...", [this] { w.SelectGroupClick(); }, grouped);
    add(
        "ReorderCategories", "&Reorder Categories...", [this] { w.ReorderCategoriesClick(); },
        [this, grouped] {
            return grouped() && w.categoryTexts_.size() > 1 && w.State().ordination3DOptions.ShowLegend;
        });
    add(
        "HideCategories", "&Hide Categories...", [this] { w.HideCategoriesClick(); }, grouped);
    QObject::connect(groups, &QMenu::aboutToShow, &w, [this, groups] { w.CommandTable().refresh(groups); });
}

void Group3DCommands::SelectGroupClick() {
    if (w.busy_ || !w.Activated || !w.State().coding.groupVariableList)
        return;
    TOrdination3DOptions& o = w.State().ordination3DOptions;
    TColorGroupForm form(w.State().coding, &w);
    // The 3D graph codes by colour only.
    form.SymbolCodeCheckBox->hide();
    form.ColorCodeCheckBox->setChecked(o.ColorCode);
    if (form.exec() != QDialog::Accepted)
        return;
    o.ColorCode = form.ColorCodeCheckBox->isChecked();
    FreeHiddenCategories(w.State().coding);
    GroupCodingState& g = w.State().coding;
    if (g.groupVariableIndex >= 0 && g.groupVariableIndex < static_cast<int>(g.groupVariableList->size())) {
        const std::string& name = (*g.groupVariableList)[static_cast<std::size_t>(g.groupVariableIndex)].name;
        // Another variable has other categories: their order starts afresh.
        if (name != g.groupVariableName)
            g.categoryOrder = TGraphOptions::identityOrder();
        g.groupVariableName = name;
    }
    w.MakeColorList();
    if (o.LabelsFrom == 2)
        w.LoadRowLabels();
    w.CkCodingEnabled();
    if (w.GraphShown)
        w.Ordination3DPaintBoxResize();
    w.CommandTable().refresh();
    w.Ordination3DPaintBox->update();
}

void Group3DCommands::LegendEdit() {
    if (w.busy_ || !w.LegendVisible)
        return;
    const TOrdination3DOptions& o = w.State().ordination3DOptions;
    TColorOrderForm form(w.State(), &w);
    form.BackgroundSetting = o.ThreeDColor;
    form.ShadeMode = o.GrayScale;
    if (form.exec() != QDialog::Accepted)
        return;
    if (w.GraphShown)
        w.Ordination3DPaintBoxResize();
    w.Ordination3DPaintBox->update();
}

bool Group3DCommands::CkCodingEnabled() {
    if (w.State().ordination3DOptions.ColorCode)
        return true;
    const auto answer = platform::ui().messageBox(
        platform::MsgKind::Information,
        QStringLiteral("Group Coding requires Preferences | Groups | Color Code Categories checked.\n"
                       "Do you wish make that setting now?"),
        QString(), platform::Yes | platform::No);
    if (answer == platform::Yes) {
        w.OptionsPage = 0;
        w.PreferencesSpeedButtonClick();
    }
    return false;
}

void Group3DCommands::ReorderCategoriesClick() {
    if (w.busy_ || !w.Activated || w.categoryTexts_.empty())
        return;
    TReorderCategoriesForm form(w.State().coding, &w);
    std::vector<bool> listed(w.categoryTexts_.size(), false);
    for (const std::int32_t c : w.State().coding.categoryOrder)
        if (c >= 0 && static_cast<std::size_t>(c) < w.categoryTexts_.size() &&
            !listed[static_cast<std::size_t>(c)]) {
            listed[static_cast<std::size_t>(c)] = true;
            form.addCategory(q(w.categoryTexts_[static_cast<std::size_t>(c)]), c);
        }
    if (form.exec() == QDialog::Accepted)
        w.Ordination3DPaintBox->update();
}

void Group3DCommands::HideCategoriesClick() {
    if (w.busy_ || !w.Activated || !w.State().coding.groupVariableList)
        return;
    if (!w.State().coding.groupCodeList)
        w.MakeColorList();
    TOrdination3DOptions& o = w.State().ordination3DOptions;
    THideCategoriesForm form(w.State().coding, &w);
    std::vector<bool> listed(w.categoryTexts_.size(), false);
    for (const std::int32_t c : w.State().coding.categoryOrder)
        if (c >= 0 && static_cast<std::size_t>(c) < w.categoryTexts_.size() &&
            !listed[static_cast<std::size_t>(c)]) {
            listed[static_cast<std::size_t>(c)] = true;
            form.addCategory(q(w.categoryTexts_[static_cast<std::size_t>(c)]), c);
        }
    form.SymbolCodeCheckBox->hide();
    form.ColorCodeCheckBox->setChecked(o.ColorCode);
    if (form.exec() != QDialog::Accepted)
        return;
    o.ColorCode = form.ColorCodeCheckBox->isChecked();
    // Hidden rows leave the scene and the legend.
    if (w.GraphShown)
        w.Ordination3DPaintBoxResize();
    w.Ordination3DPaintBox->update();
}

} // namespace graphs
