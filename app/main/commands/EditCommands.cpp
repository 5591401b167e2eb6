/*
 * Routes the Edit menu and the Fonts dialog to whichever matrix or text window they concern. Copy,
 * Select All and the enabling of Copy first find the active child and then branch on its type; any
 * other child is left alone. Matrix selections are turned into a block in file coordinates, which
 * both copying and enabling use. Search always goes to the result window, and accepted fonts are
 * applied to the open windows of the six slots.
 */
#include "main/commands/EditCommands.h"

#include "main/project/TFindReplaceDialog.h"
#include "main/commands/TFontForm.h"
#include "main/project/TTextForm.h"
#include "base/core/ChildFonts.h"
#include "matrix/SlotRefusals.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "session/core/Session.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTableView>

#include <algorithm>

namespace app = tavrel::app;

QWidget* EditCommands::activeChild() const {
    // The current subwindow stays current while another program has the
    // focus; before any window was ever activated (no window manager has
    // given the program the focus yet) the topmost one is meant.
    QMdiArea* mdi = windows_.mdiArea();
    QMdiSubWindow* sub = mdi->currentSubWindow();
    if (!sub) {
        const QList<QMdiSubWindow*> stack = mdi->subWindowList(QMdiArea::StackingOrder);
        // Stacking order runs from the bottom window to the top one, so the reverse walk meets the
        // topmost visible window first.
        for (auto it = stack.crbegin(); it != stack.crend() && !sub; ++it)
            if ((*it)->isVisible())
                sub = *it;
    }
    return sub ? sub->widget() : nullptr;
}

// Reduces the selection to its bounding rectangle, so cells picked apart from each other are
// returned together with those between them.
MatrixRange EditCommands::SelectedRange(app::TMatrixForm& form, int* cells) {
    MatrixRange range;
    QTableView* grid = form.StringGrid1();
    const QModelIndexList selected =
        grid && grid->selectionModel() ? grid->selectionModel()->selectedIndexes() : QModelIndexList();
    // Counted before any clipping, header cells included, and set to 0 when nothing is selected,
    // so callers can tell a real selection from the whole-matrix fallback.
    if (cells)
        *cells = static_cast<int>(selected.size());
    if (selected.isEmpty()) {
        // With nothing selected the whole matrix is meant; a form without a slot gives back the
        // initial range.
        if (form.Slot())
            return WholeMatrixRange(*form.Slot());
        return range;
    }
    std::int64_t top = selected.front().row(), bottom = top;
    std::int64_t left = selected.front().column(), right = left;
    for (const QModelIndex& i : selected) {
        top = std::min<std::int64_t>(top, i.row());
        bottom = std::max<std::int64_t>(bottom, i.row());
        left = std::min<std::int64_t>(left, i.column());
        right = std::max<std::int64_t>(right, i.column());
    }
    // The header rows and the name column always go out with the block;
    // the block itself is the data cells the selection covers.
    range.firstRow = std::max<std::int64_t>(4, top);
    range.lastRow = std::max(range.firstRow, bottom);
    range.firstColumn = std::max<std::int64_t>(1, left);
    range.lastColumn = std::max(range.firstColumn, right);
    if (form.Slot()) {
        const MatrixRange whole = WholeMatrixRange(*form.Slot());
        // The grid may reach beyond the matrix, so the far edges are cut to the last data row and
        // column.
        range.lastRow = std::min(range.lastRow, whole.lastRow);
        range.lastColumn = std::min(range.lastColumn, whole.lastColumn);
    }
    return range;
}

void EditCommands::UpdateCopy() {
    QAction* copy = windows_.action(QStringLiteral("Copy"));
    bool enabled = false;
    QWidget* child = activeChild();
    if (auto* matrix = dynamic_cast<app::TMatrixForm*>(child)) {
        int cells = 0;
        SelectedRange(*matrix, &cells);
        // A single selected cell is not enough outside edit mode: with a count of 1 Copy stays
        // disabled, with 2 it is enabled.
        enabled = matrix->Editing() || cells > 1;
    } else if (auto* text = dynamic_cast<TTextForm*>(child)) {
        enabled = text->half(text->focusedHalf())->textCursor().hasSelection();
    }
    if (copy)
        copy->setEnabled(enabled);
    if (QAction* all = windows_.action(QStringLiteral("SelectAll"))) {
        bool anyOpen = false;
        // Select All needs just one open window among slots 0 to 5, whichever child is active.
        for (int k = 0; k < 6; ++k)
            anyOpen = anyOpen || session_.slotTable().record(k).window != nullptr;
        all->setEnabled(anyOpen);
    }
}

void EditCommands::EditClick() {
    menus_.UpdateMenus(); // the copy state included
}

void EditCommands::Copy1Click() {
    QWidget* child = activeChild();
    // Nothing between here and the restore may return early, or the wait cursor would stay on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (auto* matrix = dynamic_cast<app::TMatrixForm*>(child)) {
        QTableView* grid = matrix->StringGrid1();
        // In edit mode the current cell's whole value is copied from the model, not the selected
        // block; without a valid current cell the clipboard text becomes empty.
        if (matrix->Editing() && grid) {
            const QModelIndex current = grid->currentIndex();
            platform::ui().setClipboardText(current.isValid() ? current.data(Qt::EditRole).toString()
                                                              : QString());
        } else {
            platform::ui().setClipboardText(MatrixCopyText(*matrix, SelectedRange(*matrix)));
        }
    } else if (auto* text = dynamic_cast<TTextForm*>(child)) {
        text->CopySelection();
    }
    QApplication::restoreOverrideCursor();
}

void EditCommands::SelectAllClick() {
    QWidget* child = activeChild();
    if (auto* matrix = dynamic_cast<app::TMatrixForm*>(child)) {
        QTableView* grid = matrix->StringGrid1();
        const app::TChildParams* slot = matrix->Slot();
        if (!grid || !grid->model() || !slot)
            return;
        const MatrixRange whole = WholeMatrixRange(*slot);
        QAbstractItemModel* model = grid->model();
        // Limited by both the matrix and the grid's model: a last matrix row of 23 in a model of
        // 20 rows gives 19, the highest valid index.
        const int lastRow = static_cast<int>(std::min<std::int64_t>(whole.lastRow, model->rowCount() - 1));
        const int lastColumn =
            static_cast<int>(std::min<std::int64_t>(whole.lastColumn, model->columnCount() - 1));
        // Without a data row or data column there is no block to select, and the old selection
        // stays as it was.
        if (lastRow < 4 || lastColumn < 1)
            return;
        grid->selectionModel()->select(QItemSelection(model->index(4, 1), model->index(lastRow, lastColumn)),
                                       QItemSelectionModel::ClearAndSelect);
    } else if (auto* text = dynamic_cast<TTextForm*>(child)) {
        text->SelectAll();
    }
}

void EditCommands::Find1Click() {
    // A result slot with no window, or with one of another type, gives null here and the command
    // does nothing.
    auto* result = dynamic_cast<TTextForm*>(session_.slotTable().record(app::ResultSlot).window);
    if (!result)
        return;
    // The subwindow is activated before its upper half gets the focus, so the result window is in
    // front when the modal dialog opens.
    if (QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(result->parentWidget()))
        windows_.mdiArea()->setActiveSubWindow(sub);
    result->half(0)->setFocus();
    TFindReplaceDialog dialog(*result->half(0), windows_.MainWindow());
    windows_.ExecModal(dialog);
    menus_.UpdateMenus();
}

void EditCommands::ScreenPrinterFonts() {
    TFontForm form(session_.childFonts(), session_.slotTable(), windows_.MainWindow());
    // This lets the dialog refresh the matrix windows while it is still open, apart from the font
    // steps that wait for OK.
    form.cellSizeApplied = [&table = session_.slotTable()] { app::RefreshMatrixWindows(table); };
    const int result = windows_.ExecModal(form);
    if (result != QDialog::Accepted)
        return;
    // SetFont on a matrix window is given no font, so the shared screen font is replaced before
    // the loop reaches the windows. Text windows get theirs as an argument.
    app::MatrixScreenFont() = TFontForm::ToQFont(session_.childFonts().screenMatrices);
    const QFont text = TFontForm::ToQFont(session_.childFonts().screenText);
    for (int k = 0; k < 6; ++k) {
        // The slot's window pointer is first cast to QObject so that qobject_cast can tell the two
        // kinds apart. A closed slot gives null, which fails both tests and is skipped.
        QObject* window = dynamic_cast<QObject*>(session_.slotTable().record(k).window);
        if (auto* matrix = qobject_cast<app::TMatrixForm*>(window)) {
            matrix->SetFont();
            matrix->SetWidths();
            matrix->SetupRowCol();
            matrix->update();
        } else if (auto* t = qobject_cast<TTextForm*>(window)) {
            t->SetFont(text);
        }
    }
}
