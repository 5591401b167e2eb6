/*
 * Hands the graph to the output service as a bundle of callbacks and sends Copy and Print either
 * to the statistics text or to the graph. The callbacks read the options, the model and the view
 * when they are called, so a changed option counts without building the source again. Copy and
 * Print do nothing while the model is busy. After that the view decides: with the statistics shown
 * the text is handled right here, otherwise the request goes on to the view's output object.
 */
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
#include "graphs/ordination/GraphSessionParts.h"
#include "graphs/ordination/OrdinationView.h"
#include "graphs/ordination/TScatterPlot.h"
#include "graphs/ordination/core/OrdinationModel.h"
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

// The lambdas capture this object, so it must live as long as the source is in use. The parent
// widget is fetched once, here, while the other view queries run at each call.
GraphOutputSource OrdinationOutput::outputSource() {
    GraphOutputSource source;
    source.draw = [this](QPainter& painter, bool blackAndWhite, OutputTarget target) {
        // Labels and legends join the picture while the flag is set; the
        // screen does not repaint meanwhile.
        ScopedOutputDrawing output(state_.graphDrawState, target == OutputTarget::Printer);
        view_.paintGraph(painter, blackAndWhite);
    };
    source.size = [this] { return view_.graphSize(); };
    // The stored GraphColor passes through checkedBackground first, as it does in
    // blackAndWhiteNeedsGreys, so both answers rest on the same background number.
    source.background = [this](bool blackAndWhite) {
        return toQColor(backgroundColor(state_.colorTables, checkedBackground(state_.graphOptions.GraphColor),
                                        blackAndWhite));
    };
    source.saveBW = [this] { return state_.graphOptions.SaveBW; };
    source.copyBW = [this] { return state_.graphOptions.CopyBW; };
    source.printBW = [this] { return state_.graphOptions.PrintBW; };
    source.setPrintBW = [this](bool on) { state_.graphOptions.PrintBW = on; };
    source.transparentGif = [this] { return state_.graphOptions.TransparentGif; };
    // Black and white keeps greys on the silver background.
    source.blackAndWhiteNeedsGreys = [this] {
        return checkedBackground(state_.graphOptions.GraphColor) == 1;
    };
    // There may be no surface; the test comes first and the answer is then false.
    source.trueColour = [this] { return view_.surface() && view_.surface()->OverlayMode; };
    // An address instead of a callback: the service works on the shared setting itself, which must
    // outlive the source.
    source.saveType = &state_.graphSharedSettings.SaveType;
    source.parent = view_.dialogParent();
    source.description = [this] { return AnalysisDescription(parts_.options); };
    source.busy = [this] { return model_.BusyFlag; };
    return source;
}

// The asBitmap choice matters only for the graph; the statistics are copied as plain text either
// way.
void OrdinationOutput::CopyClick(bool asBitmap) {
    if (model_.BusyFlag)
        return;
    if (view_.statisticsShown()) {
        // Qt separates the paragraphs of a selection with U+2029 instead of a newline. Without the
        // replacement, two selected lines would reach the clipboard with no ordinary line break
        // between them.
        const QString selected =
            view_.statisticsText()->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n');
        // With nothing selected the clipboard keeps what it holds, and the return below still
        // prevents the graph from being copied in place of the text.
        if (!selected.isEmpty())
            platform::ui().setClipboardText(selected);
        return;
    }
    view_.output().CopyToClipboard(asBitmap);
}

// Graph printing is left whole to the output object. The text path checks for a printer, asks for
// the settings and then prints a document built for this one job.
void OrdinationOutput::PrintClick() {
    if (model_.BusyFlag)
        return;
    if (!view_.statisticsShown()) {
        view_.output().Print();
        return;
    }
    // An unset query counts as no printer, so the command ends without a message in both cases.
    const auto& available = platform::systemSeams().printerAvailable;
    if (!available || !available())
        return;
    QPrinter& printer = GraphPrinter();
    bool selection = false;
    const bool offered = view_.statisticsText()->textCursor().hasSelection();
    bool accepted = false;
    // A runner, when one is set, takes the place of the Qt dialog and returns whether printing was
    // accepted.
    if (PrintSeam::PrintDialogRunner()) {
        accepted = PrintSeam::PrintDialogRunner()(printer, offered, selection);
    } else {
        QPrintDialog dialog(&printer, view_.dialogParent());
        // The dialog offers to print the selection only when some text is selected.
        dialog.setOption(QAbstractPrintDialog::PrintSelection, offered);
        accepted = dialog.exec() == QDialog::Accepted;
        selection = accepted && dialog.printRange() == QAbstractPrintDialog::Selection;
    }
    if (!accepted)
        return;
    printer.setDocName(QStringLiteral("Tavrel"));
    QTextDocument document;
    // Both flags are needed: a selection that was asked for but not offered falls back to the
    // whole text instead of an empty page.
    document.setPlainText(selection && offered ? view_.statisticsText()->textCursor().selectedText().replace(
                                                     QChar::ParagraphSeparator, '\n')
                                               : view_.statisticsText()->toPlainText());
    // A new document starts with the default font, so the font of the text view is carried over to
    // print alike.
    document.setDefaultFont(view_.statisticsText()->font());
    document.print(&printer);
}

} // namespace graphs
