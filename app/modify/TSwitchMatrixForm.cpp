/*
 * Lets the user reorder the three matrix file names by dragging one row onto another. A drop on
 * SwitchGrid goes to ExchangeRows, which swaps only the name texts, so the grid itself holds the
 * pending order. Store copies that order into the second half of the caller's array, which is held
 * by reference and must outlive the dialog.
 */
#include "modify/TSwitchMatrixForm.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace {

// The grid takes drops from itself only, onto another row.
class SwitchGrid : public QTableWidget {
  public:
    SwitchGrid(TSwitchMatrixForm& form, QWidget* parent) : QTableWidget(3, 2, parent), form_(form) {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        // In-place editing is off, so the names change only through ExchangeRows.
        setEditTriggers(QAbstractItemView::NoEditTriggers);
    }

  protected:
    void dropEvent(QDropEvent* event) override {
        // rowAt gives -1 below the last row, and such a drop changes nothing.
        const int to = rowAt(event->position().toPoint().y());
        // Single selection makes the current row the one being dragged.
        const int from = currentRow();
        // The ignore action keeps Qt from treating the drag as a move and clearing the source row
        // afterwards. The base handler is not called either, so the exchange below is the only
        // effect.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        if (event->source() == this && from >= 0 && to >= 0 && from != to)
            form_.ExchangeRows(from, to);
    }

  private:
    TSwitchMatrixForm& form_;
};

} // namespace

TSwitchMatrixForm::TSwitchMatrixForm(std::array<QString, 6>& names, QWidget* parent)
    : SetupDialog(QStringLiteral("Switch Matrix"), help::SwitchMatrix, DefaultsKind::None, parent),
      names_(names) {
    body()->addWidget(new QLabel(QStringLiteral("Drag file name to new position"), this));
    // The grid is a child of this dialog, so its reference to the form stays valid for as long as
    // the grid exists.
    grid_ = new SwitchGrid(*this, this);
    grid_->setObjectName(QStringLiteral("Grid"));
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    const QString labels[3] = {QStringLiteral("Main:"), QStringLiteral("Second:"), QStringLiteral("Traits:")};
    int widest = 0;
    for (int r = 0; r < 3; ++r) {
        grid_->setItem(r, 0, new QTableWidgetItem(labels[r]));
        grid_->setItem(r, 1, new QTableWidgetItem(names_[static_cast<std::size_t>(r)]));
        widest = std::max(widest,
                          QFontMetrics(grid_->font()).horizontalAdvance(names_[static_cast<std::size_t>(r)]));
    }
    grid_->resizeColumnToContents(0);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setColumnWidth(1, std::max(grid_->columnWidth(1), widest + 5));
    body()->addWidget(grid_);
}

// The labels in column 0 stay where they are. With names A, B, C, dropping row 2 onto row 0 gives
// C, B, A.
void TSwitchMatrixForm::ExchangeRows(int from, int to) {
    QTableWidgetItem* a = grid_->item(from, 1);
    QTableWidgetItem* b = grid_->item(to, 1);
    const QString text = a->text();
    a->setText(b->text());
    b->setText(text);
}

void TSwitchMatrixForm::Store() {
    // Row r goes to entry r + 3; entries 0-2 keep the old order, so the caller can compare the
    // two.
    for (int r = 0; r < 3; ++r)
        names_[static_cast<std::size_t>(r + 3)] = grid_->item(r, 1)->text();
}
