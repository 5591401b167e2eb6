#include "graphs/ordination/OrdinationOutput.h"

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
#include "base/PrintSeam.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/TChildParams.h"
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

GraphOutputSource OrdinationOutput::outputSource() {
    TGraphMainForm* const win = &form_;
    GraphOutputSource source;
    source.draw = [win](QPainter& painter, bool blackAndWhite, OutputTarget target) {
        // Labels and legends join the picture while the flag is set; the
        // screen does not repaint meanwhile.
        ScopedOutputDrawing output(win->State().graphDrawState, target == OutputTarget::Printer);
        win->PaintGraph(painter, blackAndWhite);
    };
    source.size = [win] {
        return win->Surface() && win->Surface()->Visible ? QSize(win->GetGraphWidth(), win->GraphHeight())
                                                         : QSize();
    };
    source.background = [this](bool blackAndWhite) {
        return toQColor(backgroundColor(form_.State().colorTables,
                                        checkedBackground(form_.State().graphOptions.GraphColor),
                                        blackAndWhite));
    };
    source.saveBW = [this] { return form_.State().graphOptions.SaveBW; };
    source.copyBW = [this] { return form_.State().graphOptions.CopyBW; };
    source.printBW = [this] { return form_.State().graphOptions.PrintBW; };
    source.setPrintBW = [this](bool on) { form_.State().graphOptions.PrintBW = on; };
    source.transparentGif = [this] { return form_.State().graphOptions.TransparentGif; };
    // Black and white keeps greys on the silver background.
    source.blackAndWhiteNeedsGreys = [this] {
        return checkedBackground(form_.State().graphOptions.GraphColor) == 1;
    };
    source.trueColour = [win] { return win->Surface() && win->Surface()->OverlayMode; };
    source.saveType = &form_.State().graphSharedSettings.SaveType;
    source.parent = win;
    source.description = [this] { return AnalysisDescription(form_.Parts().options); };
    source.busy = [win] { return win->Model().BusyFlag; };
    return source;
}

void OrdinationOutput::CopyClick(bool asBitmap) {
    TGraphMainForm* const win = &form_;
    if (win->Model().BusyFlag)
        return;
    if (win->Widgets().StatisticsText->isVisible()) {
        const QString selected = win->Widgets().StatisticsText->textCursor().selectedText().replace(
            QChar::ParagraphSeparator, '\n');
        if (!selected.isEmpty())
            platform::ui().setClipboardText(selected);
        return;
    }
    win->Output->CopyToClipboard(asBitmap);
}

void OrdinationOutput::PrintClick() {
    TGraphMainForm* const win = &form_;
    if (win->Model().BusyFlag)
        return;
    if (!win->Widgets().StatisticsText->isVisible()) {
        win->Output->Print();
        return;
    }
    const auto& available = platform::systemSeams().printerAvailable;
    if (!available || !available())
        return;
    QPrinter& printer = GraphPrinter();
    bool selection = false;
    const bool offered = win->Widgets().StatisticsText->textCursor().hasSelection();
    bool accepted = false;
    if (PrintSeam::PrintDialogRunner()) {
        accepted = PrintSeam::PrintDialogRunner()(printer, offered, selection);
    } else {
        QPrintDialog dialog(&printer, win);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, offered);
        accepted = dialog.exec() == QDialog::Accepted;
        selection = accepted && dialog.printRange() == QAbstractPrintDialog::Selection;
    }
    if (!accepted)
        return;
    printer.setDocName(QStringLiteral("Tavrel"));
    QTextDocument document;
    document.setPlainText(selection && offered
                              ? win->Widgets().StatisticsText->textCursor().selectedText().replace(
                                    QChar::ParagraphSeparator, '\n')
                              : win->Widgets().StatisticsText->toPlainText());
    document.setDefaultFont(win->Widgets().StatisticsText->font());
    document.print(&printer);
}

} // namespace graphs
