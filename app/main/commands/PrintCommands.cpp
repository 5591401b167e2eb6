/*
 * Prints one slot's matrix or text on the shared printer and shows the page set-up dialog. A print
 * follows a fixed path: refuse when busy or without a window, mark the work busy, find out whether
 * a selection exists, ask for the print options, see that the progress gauge is loaded, then hand
 * over to PrintMatrixSlot or PrintTextSlot. The busy mark stays set until PrintAFile returns, so a
 * second print or a page set-up cannot start meanwhile. Both dialogs can be replaced by runners
 * set in PrintSeam.
 */
#include "main/commands/PrintCommands.h"
#include "main/runner/TAnalysisRunner.h"
#include "main/runner/GaugeLoader.h"

#include "base/PrintSeam.h"
#include "main/commands/EditCommands.h"
#include "main/commands/MatrixSlotOutput.h"
#include "main/project/TTextForm.h"
#include "main/commands/TextSlotPrinting.h"
#include "base/core/ChildFonts.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"
#include "platform/Ui.h"
#include "session/core/Session.h"

#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>

namespace app = tavrel::app;

namespace {

// Bit value 1 of the style is bold and bit value 2 italic, so a style of 3 gives both and 0 gives
// neither.
QFont printerFont(const app::TChildFont& f) {
    QFont font(QString::fromStdString(f.name), f.size);
    font.setBold(f.style & 1);
    font.setItalic(f.style & 2);
    return font;
}

// Clears the busy mark however the print ends.
struct BusyScope {
    explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = false; }
    // A copy would clear the flag when it ends, while the print it stands for still runs.
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    bool& flag_;
};

} // namespace

bool PrintCommands::PrintAFile(int tag) {
    if (work_.Busy() || tag < 0 || tag > 6)
        return false;
    // Tag 6 has no record of its own and uses that of the result slot.
    const int slot = tag == 6 ? app::ResultSlot : tag;
    app::TChildParams& record = session_.slotTable().record(slot);
    QObject* window = dynamic_cast<QObject*>(record.window);
    auto* matrix = qobject_cast<app::TMatrixForm*>(window);
    auto* text = qobject_cast<TTextForm*>(window);
    if (!matrix && !text)
        return false;
    BusyScope busy(work_.Busy());

    const int half = slot == app::ColumnSlot ? 1 : 0;
    bool selectionOffered = false;
    if (matrix) {
        int cells = 0;
        EditCommands::SelectedRange(*matrix, &cells);
        // One cell is just the cursor's place, so a selection is offered from two cells up.
        selectionOffered = cells > 1;
    } else {
        selectionOffered = text->half(half)->textCursor().hasSelection();
    }
    QPrinter& printer = PrintSeam::Printer();
    bool selection = false;
    bool accepted = false;
    if (PrintSeam::PrintDialogRunner()) {
        accepted = PrintSeam::PrintDialogRunner()(printer, selectionOffered, selection);
    } else {
        QPrintDialog dialog(&printer, windows_.MainWindow());
        dialog.setOption(QAbstractPrintDialog::PrintSelection, selectionOffered);
        dialog.setPrintRange(QAbstractPrintDialog::AllPages);
        accepted = dialog.exec() == QDialog::Accepted;
        selection = accepted && dialog.printRange() == QAbstractPrintDialog::Selection;
    }
    if (!accepted)
        return false;
    // A runner may answer with a selection that was not offered; the whole file is then printed.
    selection = selection && selectionOffered;

    GaugeLoader& gauge = work_.gauge();
    // A gauge that was loaded before this call is used as it is and left loaded for whoever loaded
    // it.
    const bool gaugeHere = !gauge.isLoaded();
    if (gaugeHere && !gauge.LoadGauge())
        return false;
    bool ok = false;
    if (matrix) {
        const MatrixRange range = selection ? EditCommands::SelectedRange(*matrix) : WholeMatrixRange(record);
        ok = PrintMatrixSlot(printer, *matrix, range, QString::fromStdString(record.fileName),
                             printerFont(session_.childFonts().printerMatrices), &gauge);
    } else {
        ok = PrintTextSlot(printer, *text, half, selection, tag,
                           printerFont(session_.childFonts().printerText), &gauge);
    }
    if (gaugeHere)
        gauge.UnloadGauge();
    // A cancel aborts the job on purpose; any other failure is the printer's.
    if (!ok && printer.printerState() != QPrinter::Aborted)
        platform::ui().messageBox(
            platform::MsgKind::Error,
            QStringLiteral("Printing failed: ") +
                (tag == 6 ? QStringLiteral("RESULT.FIL") : QString::fromStdString(record.fileName)));
    return ok;
}

void PrintCommands::PrintSetupClick() {
    if (work_.Busy())
        return;
    QPrinter& printer = PrintSeam::Printer();
    if (PrintSeam::PrintSetupRunner()) {
        PrintSeam::PrintSetupRunner()(printer);
        return;
    }
    QPageSetupDialog dialog(&printer, windows_.MainWindow());
    dialog.exec();
}
