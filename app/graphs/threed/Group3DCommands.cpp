// The 3D window's Groups menu: which categorical variable of the second
// matrix colours the points, the order of its categories in the legend and
// the categories left out. The dialogs are those of the 2D graph.
#include "graphs/threed/Group3DCommands.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/threed/Ordination3DView.h"
#include "graphs/threed/core/Ordination3DModel.h"

#include "graphs/common/GroupCodingBoxes.h"
#include "graphs/common/TColorGroupForm.h"
#include "graphs/common/TColorOrderForm.h"
#include "graphs/common/THideCategoriesForm.h"
#include "graphs/common/TReorderCategoriesForm.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/common/core/TOrdination3DOptions.h"
#include "platform/Ui.h"
#include "base/StdText.h"

#include <QCheckBox>
#include <QTabWidget>

namespace graphs {

namespace {

using stdtext::local8;

// An empty message means the list was built, so the result of MakeColorList can be passed straight
// in.
void showColorListError(const std::string& message) {
    if (!message.empty())
        platform::ui().messageBox(platform::MsgKind::Error, local8(message));
}

// Lists the categories in the legend's order, each once.
template <class Form, class Order>
void addGroupCategories(Form& form, const std::vector<std::string>& texts, const Order& order) {
    // Guards against codes outside the texts and against repeats. With three texts and the order
    // 2, 0, 2, 7 the form receives categories 2 and 0: the second 2 is already marked and 7 has no
    // text. A category missing from the order, here 1, is not added.
    std::vector<bool> listed(texts.size(), false);
    for (const std::int32_t c : order)
        if (c >= 0 && static_cast<std::size_t>(c) < texts.size() && !listed[static_cast<std::size_t>(c)]) {
            listed[static_cast<std::size_t>(c)] = true;
            form.addCategory(local8(texts[static_cast<std::size_t>(c)]), c);
        }
}

} // namespace

void Group3DCommands::SelectGroupClick() {
    if (m.Busy || !m.Activated || !m.State().coding.groupVariableList)
        return;
    TOrdination3DOptions& o = m.State().ordination3DOptions;
    TColorGroupForm form(m.State().coding, v.DialogParent());
    // The 3D graph codes by colour only.
    symbolCodeBox(form)->hide();
    colorCodeBox(form)->setChecked(o.ColorCode);
    if (form.exec() != QDialog::Accepted)
        return;
    // Nothing is written to the options before OK, so a cancelled dialog leaves the colour setting
    // alone.
    o.ColorCode = colorCodeBox(form)->isChecked();
    FreeHiddenCategories(m.State().coding);
    GroupCodingState& g = m.State().coding;
    // An index outside the list, such as -1, leaves the stored name and the category order as they
    // were.
    if (g.groupVariableIndex >= 0 && g.groupVariableIndex < static_cast<int>(g.groupVariableList->size())) {
        const std::string& name = (*g.groupVariableList)[static_cast<std::size_t>(g.groupVariableIndex)].name;
        // Another variable has other categories: their order starts afresh.
        if (name != g.groupVariableName)
            g.categoryOrder = TGraphOptions::identityOrder();
        // Stored after the comparison above. Storing it earlier would make the names equal and
        // keep the order of the previous variable's categories.
        g.groupVariableName = name;
    }
    // Runs once the variable's name and the order are settled. An error is reported, but the
    // command still goes on to refresh the window.
    showColorListError(m.MakeColorList());
    if (o.LabelsFrom == 2)
        m.LoadRowLabels();
    // The answer is not used: the chosen variable stays and the window is redrawn even if the user
    // declines colour coding.
    CkCodingEnabled();
    if (m.GraphShown)
        v.RebuildScene();
    v.RefreshCommands();
    v.Redraw();
}

void Group3DCommands::LegendEdit() {
    if (m.Busy || !m.LegendVisible)
        return;
    const TOrdination3DOptions& o = m.State().ordination3DOptions;
    TColorOrderForm form(m.State(), v.DialogParent());
    form.setColoring(o.ThreeDColor, o.GrayScale);
    if (form.exec() != QDialog::Accepted)
        return;
    // The colours are part of the built scene, so a repaint alone would not be enough while the
    // graph is shown.
    if (m.GraphShown)
        v.RebuildScene();
    v.Redraw();
}

// False is returned after Yes as well as after No, whatever was set in the preferences meanwhile.
// A caller that depends on the setting has to ask again.
bool Group3DCommands::CkCodingEnabled() {
    if (m.State().ordination3DOptions.ColorCode)
        return true;
    const auto answer = platform::ui().messageBox(
        platform::MsgKind::Information,
        QStringLiteral("Group Coding requires Preferences | Groups | Color Code Categories checked.\n"
                       "Do you wish make that setting now?"),
        QString(), platform::Yes | platform::No);
    if (answer == platform::Yes) {
        // Set before the call, because the view opens the preferences on the page the model names.
        m.OptionsPage = 0;
        v.OpenPreferences();
    }
    return false;
}

// Ends with a repaint and no rebuild: the order concerns the legend, which is painted over the
// rendered picture.
void Group3DCommands::ReorderCategoriesClick() {
    if (m.Busy || !m.Activated || m.CategoryTexts.empty())
        return;
    TReorderCategoriesForm form(m.State().coding, v.DialogParent());
    addGroupCategories(form, m.CategoryTexts, m.State().coding.categoryOrder);
    if (form.exec() == QDialog::Accepted)
        v.Redraw();
}

void Group3DCommands::HideCategoriesClick() {
    if (m.Busy || !m.Activated || !m.State().coding.groupVariableList)
        return;
    // Built on demand, before the form below is filled from CategoryTexts. After an error the
    // dialog still opens, with whatever categories there are.
    if (!m.State().coding.groupCodeList)
        showColorListError(m.MakeColorList());
    TOrdination3DOptions& o = m.State().ordination3DOptions;
    THideCategoriesForm form(m.State().coding, v.DialogParent());
    addGroupCategories(form, m.CategoryTexts, m.State().coding.categoryOrder);
    symbolCodeBox(form)->hide();
    colorCodeBox(form)->setChecked(o.ColorCode);
    if (form.exec() != QDialog::Accepted)
        return;
    o.ColorCode = colorCodeBox(form)->isChecked();
    // Hidden rows leave the scene and the legend.
    if (m.GraphShown)
        v.RebuildScene();
    v.Redraw();
}

} // namespace graphs
