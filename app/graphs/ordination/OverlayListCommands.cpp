#include "graphs/ordination/OverlayListCommands.h"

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
#include "graphs/ordination/core/OrdinationLayoutInput.h"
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

namespace {
// The separator line of the overlay list: twelve em dashes.
QString separatorLine() {
    return platform::fromFileText(std::string(12, '\x97'));
}
} // namespace

void OverlayListCommands::OverlayVarComboBoxChange() {
    TGraphMainForm* const win = &form_;
    if (!win->ScatterPlot)
        return;
    win->OverlayIndex = win->OverlayVarComboBox->currentIndex();
    win->BusyFlag = true;
    GroupCodingState& g = form_.State().coding;
    const auto& overlay = form_.Parts().table.record(win->OverlaySlot);
    if (win->OverlayIndex >= 0 && win->OverlayIndex < static_cast<int>(overlay.columnTypes.size())) {
        const std::string& type = overlay.columnTypes[static_cast<size_t>(win->OverlayIndex)];
        win->ScatterPlot->QuantitativeOverlayMode = type == "Q";
        // A quantitative overlay brings back the grouping the user chose.
        if (type == "Q" && g.groupVariableIndex != win->codingGroupIndex_) {
            g.groupVariableIndex = win->codingGroupIndex_;
            win->makeColorList(true);
        }
        // A categorical column of the second matrix groups the points.
        if (type == "C" && win->OverlaySlot == tavrel::app::SecondSlot && g.groupVariableList &&
            win->OverlayIndex < static_cast<int>(overlay.columnNames.size()))
            for (size_t i = 0; i < g.groupVariableList->size(); ++i)
                if ((*g.groupVariableList)[i].name ==
                    overlay.columnNames[static_cast<size_t>(win->OverlayIndex)]) {
                    g.groupVariableIndex = static_cast<int>(i);
                    win->makeColorList(true);
                    break;
                }
    }
    win->ScatterPlot->ShowQuantitative =
        win->ScatterPlot->QuantitativeOverlayMode && form_.State().graphOptions.ShowQuantitative;
    win->Overlays.UpdateSymbolSizes();
    win->ScatterPlot->invalidateLayer();
    win->BusyFlag = false;
    win->UpdateButtons();
    win->FormResize();
}

void OverlayListCommands::OverlaySpinButtonDownClick() {
    TGraphMainForm* const win = &form_;
    if (win->BusyFlag || form_.State().graphDrawState.labelEditing)
        return;
    const int n = win->OverlayVarComboBox->count();
    int i = win->OverlayVarComboBox->currentIndex() + 1;
    while (i < n && win->OverlayVarComboBox->itemText(i) == separatorLine())
        ++i;
    if (i >= n)
        return;
    win->OverlayVarComboBox->setCurrentIndex(i);
    win->OverlayVarComboBoxChange();
}

void OverlayListCommands::OverlaySpinButtonUpClick() {
    TGraphMainForm* const win = &form_;
    if (win->BusyFlag || form_.State().graphDrawState.labelEditing)
        return;
    int i = win->OverlayVarComboBox->currentIndex() - 1;
    while (i >= 0 && win->OverlayVarComboBox->itemText(i) == separatorLine())
        --i;
    if (i < 0)
        return;
    win->OverlayVarComboBox->setCurrentIndex(i);
    win->OverlayVarComboBoxChange();
}

} // namespace graphs
