#include "graphs/ordination/GroupingCommands.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/AnalysisDescription.h"
#include "graphs/common/GraphMessages.h"
#include "graphs/common/GraphSizePanel.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/TColorGroupForm.h"
#include "graphs/common/THideCategoriesForm.h"
#include "graphs/common/TLegendSymbolOrderForm.h"
#include "graphs/common/TPtLabelForm.h"
#include "graphs/common/TReorderCategoriesForm.h"
#include "graphs/common/TooManyLabelsMsg.h"
#include "graphs/common/core/GraphDrawState.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "options/core/TGraphSharedSettings.h"
#include "graphs/ordination/GraphStatistics.h"
#include "graphs/ordination/OrdinationMenus.h"
#include "graphs/ordination/TCustomizeToolBarForm.h"
#include "graphs/ordination/TGraphMainForm.h"
#include "graphs/ordination/TGraphOptionsForm.h"
#include "graphs/ordination/TRepeatRotateForm.h"
#include "graphs/ordination/TRotateAForm.h"
#include "graphs/ordination/TRotateByForm.h"
#include "graphs/ordination/TRotateByVarForm.h"
#include "graphs/ordination/TSpeciesFrequencyCutoffForm.h"
#include "graphs/ordination/TTickIntervalForm.h"
#include "graphs/ordination/core/GraphCorrelations.h"
#include "graphs/ordination/core/GraphOptionsFile.h"
#include "help/HelpService.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "platform/SystemSeams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

namespace graphs {

void GroupingCommands::makeGroupVariableList() {
    TGraphMainForm* const win = &form_;
    GroupCodingState& g = form_.State().coding;
    const std::string remembered = g.groupVariableName;
    FreeGroupVariableList(form_.State().coding);
    g.groupVariableIndex = 0;
    const auto& second = form_.Parts().table.record(tavrel::app::SecondSlot);
    graphs::makeGroupVariableList(form_.State().coding, !second.fileName.empty(), second.dataRows,
                                  form_.State().points.declaredCount(0), second.columnNames,
                                  second.columnTypes);
    if (g.groupVariableList && g.groupVariableList->empty())
        g.groupVariableList.reset();
    if (g.groupVariableList)
        for (size_t i = 0; i < g.groupVariableList->size(); ++i)
            if ((*g.groupVariableList)[i].name == remembered)
                g.groupVariableIndex = static_cast<int>(i);
    win->codingGroupIndex_ = g.groupVariableIndex;
}

void GroupingCommands::freeLegendLabels() {
    TGraphMainForm* const win = &form_;
    ColorCodeLabels().clear();
    if (!win->ScatterPlot)
        return;
    if (win->ScatterPlot->LegendTitle)
        win->unregisterLabel(win->ScatterPlot->LegendTitle.get());
    for (auto& l : win->ScatterPlot->LegendEntries)
        win->unregisterLabel(l.get());
    for (auto& l : win->ScatterPlot->CategoryLabels)
        win->unregisterLabel(l.get());
    win->ScatterPlot->Legend.TitleLabel = nullptr;
    win->ScatterPlot->LegendTitle.reset();
    win->ScatterPlot->LegendEntries.clear();
    win->ScatterPlot->CategoryLabels.clear();
}

void GroupingCommands::loadRowLabels() {
    TGraphMainForm* const win = &form_;
    const auto& second = form_.Parts().table.record(tavrel::app::SecondSlot);
    const std::vector<std::string>* names = second.fileName.empty() ? nullptr : &second.rowNames;
    std::vector<std::string> cells;
    const GroupCodingState& g = form_.State().coding;
    if (g.groupVariableList && win->SecondMatrixColumnCells && g.groupVariableIndex >= 0 &&
        g.groupVariableIndex < static_cast<int>(g.groupVariableList->size()))
        cells = win->SecondMatrixColumnCells(
            (*g.groupVariableList)[static_cast<size_t>(g.groupVariableIndex)].column);
    LoadRowLabels(form_.State().points, form_.State().graphOptions.LabelsFrom, names,
                  cells.empty() ? nullptr : &cells);
}

void GroupingCommands::makeColorList(bool newLabels) {
    TGraphMainForm* const win = &form_;
    GroupCodingState& g = form_.State().coding;
    win->Categories.clear();
    if (!win->ScatterPlot || !g.groupVariableList || !win->SecondMatrixColumnCells)
        return;
    const GroupVariable& v = (*g.groupVariableList)[static_cast<size_t>(g.groupVariableIndex)];
    const std::vector<std::string> cells = win->SecondMatrixColumnCells(v.column);
    if (!MakeColorCodeList(win->State().coding, cells, platform::fromFileText(v.name))) {
        win->freeLegendLabels();
        win->ScatterPlot->CodingPossible = false;
        return;
    }
    win->Categories.build(v.name, cells);
    g.groupVariableName = v.name;
    win->ScatterPlot->CodingPossible = true;
    if (!newLabels && win->ScatterPlot->LegendTitle) {
        // Keep the legend's labels (and where the user put them); refresh their fonts.
        win->ScatterPlot->LegendTitle->setFont(win->fontOf(FontLegendLabels));
        for (auto& l : win->ScatterPlot->LegendEntries)
            l->setFont(win->fontOf(FontLegendLabels));
        for (auto& l : win->ScatterPlot->CategoryLabels)
            l->setFont(win->fontOf(FontGroupCentroids));
        return;
    }
    win->freeLegendLabels();
    if (newLabels)
        g.categoryOrder = TGraphOptions::identityOrder();
    win->ScatterPlot->LegendTitle = std::make_unique<TMyLabel>();
    win->ScatterPlot->LegendTitle->setFont(win->fontOf(FontLegendLabels));
    win->ScatterPlot->LegendTitle->setText(platform::fromFileText(v.name));
    // The legend's labels name the legend as their owner: pressing any of
    // them drags the whole legend.
    win->ScatterPlot->LegendTitle->OwnerBox = &win->ScatterPlot->Legend;
    win->ScatterPlot->Legend.TitleLabel = win->ScatterPlot->LegendTitle.get();
    win->registerLabel(win->ScatterPlot->LegendTitle.get());
    win->ScatterPlot->LegendEntries.clear();
    ColorCodeLabels().clear();
    for (int c = 0; c < win->Categories.count(); ++c) {
        auto l = std::make_unique<TMyLabel>();
        l->setFont(win->fontOf(FontLegendLabels));
        l->setText(platform::fromFileText(win->Categories.name(c)));
        l->Tag = static_cast<int>(c);
        l->OwnerBox = &win->ScatterPlot->Legend;
        ColorCodeLabels().push_back(l.get());
        win->registerLabel(l.get());
        win->ScatterPlot->LegendEntries.push_back(std::move(l));
    }
    // One label per category beside its centroid, tagged with the first row
    // in which the category occurs; the drawing places and shows it.
    for (int c = 0; c < win->Categories.count(); ++c) {
        auto l = std::make_unique<TMyLabel>();
        l->setFont(win->fontOf(FontGroupCentroids));
        l->FontColor = toQColor(
            form_.State().colorTables.foregroundBW[checkedBackground(form_.State().graphOptions.GraphColor)]);
        l->setText(platform::fromFileText(win->Categories.name(c)));
        l->Tag = win->Categories.firstRow(c);
        win->registerLabel(l.get());
        win->ScatterPlot->CategoryLabels.push_back(std::move(l));
    }
}

void GroupingCommands::SelectGroupClick() {
    TGraphMainForm* const win = &form_;
    if (win->BusyFlag)
        return;
    TGraphOptions& o = form_.State().graphOptions;
    TColorGroupForm form(form_.State().coding, win);
    form.SymbolCodeCheckBox->setChecked(o.SymbolCode);
    form.ColorCodeCheckBox->setChecked(o.ColorCode);
    if (form.exec() != QDialog::Accepted)
        return;
    o.SymbolCode = form.SymbolCodeCheckBox->isChecked();
    o.ColorCode = form.ColorCodeCheckBox->isChecked();
    FreeHiddenCategories(form_.State().coding);
    GroupCodingState& g = form_.State().coding;
    if (g.groupVariableList && g.groupVariableIndex >= 0 &&
        g.groupVariableIndex < static_cast<int>(g.groupVariableList->size()))
        g.groupVariableName = (*g.groupVariableList)[static_cast<size_t>(g.groupVariableIndex)].name;
    win->codingGroupIndex_ = g.groupVariableIndex;
    win->makeColorList(true);
    if (form_.State().graphOptions.LabelsFrom == 2)
        win->loadRowLabels();
    if (win->ScatterPlot)
        win->ScatterPlot->invalidateLayer();
    win->CkCodingEnabled();
    win->FormResize();
}

bool GroupingCommands::CkCodingEnabled() {
    TGraphMainForm* const win = &form_;
    if (!win->ScatterPlot)
        return true;
    const TGraphOptions& o = form_.State().graphOptions;
    const bool vectors = win->ScatterPlot->Mode > 3;
    if (o.SymbolCode || o.ColorCode || (vectors && o.ColorCodeVectors))
        return true;
    QString text = QStringLiteral(
        "Group Coding requires Preferences | Groups | Symbol Code Catergories and/or Color Code Categories");
    if (vectors)
        text += QStringLiteral(" and/or Color Code Vectors");
    text += QStringLiteral(" checked.\rDo you wish make that setting now?");
    if (platform::ui().messageBox(platform::MsgKind::Confirmation, text, QString(),
                                  platform::Yes | platform::No) == platform::Yes)
        win->ToolButtonClick(TbPreferences);
    return false;
}

QString GroupingCommands::categoryText(int category) const {
    TGraphMainForm* const win = &form_;
    // The legend's entry as the user may have retyped it; the name read
    // from the grouping variable when there is no legend entry.
    if (win->ScatterPlot && category >= 0 &&
        category < static_cast<int>(win->ScatterPlot->LegendEntries.size()))
        return win->ScatterPlot->LegendEntries[static_cast<size_t>(category)]->text();
    return platform::fromFileText(win->Categories.name(category));
}

void GroupingCommands::ReorderCategoriesClick() {
    TGraphMainForm* const win = &form_;
    if (win->BusyFlag || !win->ScatterPlot)
        return;
    TReorderCategoriesForm form(form_.State().coding, win);
    const auto& order = form_.State().coding.categoryOrder;
    for (int position = 0; position < kMaxCategories; ++position) {
        const int c = order[static_cast<size_t>(position)];
        if (c >= 0 && c < win->Categories.count())
            form.addCategory(win->categoryText(c), c);
    }
    if (form.exec() == QDialog::Accepted)
        win->FormResize();
}

void GroupingCommands::HideCategoriesClick() {
    TGraphMainForm* const win = &form_;
    if (win->BusyFlag || !win->ScatterPlot)
        return;
    if (!form_.State().coding.groupCodeList)
        win->makeColorList(true);
    TGraphOptions& o = form_.State().graphOptions;
    THideCategoriesForm form(form_.State().coding, win);
    const auto& order = form_.State().coding.categoryOrder;
    for (int position = 0; position < kMaxCategories; ++position) {
        const int c = order[static_cast<size_t>(position)];
        if (c >= 0 && c < win->Categories.count())
            form.addCategory(win->categoryText(c), c);
    }
    form.SymbolCodeCheckBox->setChecked(o.SymbolCode);
    form.ColorCodeCheckBox->setChecked(o.ColorCode);
    if (form.exec() != QDialog::Accepted)
        return;
    o.SymbolCode = form.SymbolCodeCheckBox->isChecked();
    o.ColorCode = form.ColorCodeCheckBox->isChecked();
    if (!o.SymbolCode && !o.ColorCode)
        win->ScatterPlot->Legend.Visible = false;
    win->ScatterPlot->invalidateLayer();
    win->FormResize();
}

void GroupingCommands::LegendEdit() {
    TGraphMainForm* const win = &form_;
    if (win->BusyFlag || !win->ScatterPlot)
        return;
    TLegendSymbolOrderForm form(form_.State(), win);
    form.BackgroundSetting = form_.State().graphOptions.GraphColor;
    form.ShadeMode = form_.State().graphOptions.GrayScale;
    form.CategoryNames = &win->Categories.names();
    if (form.exec() == QDialog::Accepted) {
        win->ScatterPlot->invalidateLayer();
        win->FormResize();
    }
}

} // namespace graphs
