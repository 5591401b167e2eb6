/*
 * Shows the findings of one name search as a five-column table and tells by its result code how
 * the user left it. The constructor takes over the findings, and a read-only model draws its cells
 * straight from them; CellText and the list copied to the results read the same data. Column
 * widths are measured in showEvent, with the font the table has by then.
 */
#include "matrix/TDupNamesForm.h"
#include "matrix/ErrorListCopy.h"

#include "base/DialogControls.h"
#include "base/core/FileUtils.h"
#include "base/core/ResultLogBlocks.h"
#include "matrix/core/RepairReport.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "tavrel/WorkFiles.h"

#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <chrono>

namespace app = tavrel::app;
using platform::MsgKind;

namespace {

// The findings as a table: texts are made when a cell is painted.
class NameGridModel final : public QAbstractTableModel {
  public:
    // Keeps a reference to the findings, not a copy, so the grid must stay in place while the view
    // uses the model.
    NameGridModel(const app::NameCheckGrid& grid, QObject* parent)
        : QAbstractTableModel(parent), grid_(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        // Qt also asks for the rows below a cell; a flat table has to answer 0 for a valid parent.
        return parent.isValid() ? 0 : static_cast<int>(grid_.rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 5; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return platform::fromFileText(
            grid_.rows[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())]);
    }
    QVariant headerData(int, Qt::Orientation, int) const override { return {}; }

  private:
    const app::NameCheckGrid& grid_;
};

} // namespace

TDupNamesForm::TDupNamesForm(app::NameCheckGrid grid, bool last, ResultServices services, QWidget* parent)
    : QDialog(parent), grid_(std::move(grid)) {
    setObjectName(QStringLiteral("DupNamesForm"));
    setWindowTitle(platform::fromFileText(grid_.caption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NewControl<QLabel>(this, "DupLabel", platform::fromFileText(grid_.countText)));

    table_ = NewControl<QTableView>(this, "DupNamesStringGrid");
    // The model gets the member grid_, because the constructor's parameter has been moved from.
    // The view is its parent and deletes it.
    table_->setModel(new NameGridModel(grid_, table_));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    layout->addWidget(table_, 1);

    auto* explanation = NewControl<QPlainTextEdit>(this, "Memo1");
    explanation->setReadOnly(true);
    explanation->setPlainText(
        platform::fromFileText(grid_.explanation) +
        QStringLiteral("\n\nThese labels are limited to 12 characters in length.  Because "
                       "additional characters are cut off, the first 12 characters must be "
                       "unique to avoid duplicate labels following truncation.  For example "
                       "PitfallTrap12 and PitfallTrap13 would both end up as PitfallTrap1."));
    layout->addWidget(explanation);

    const ErrorListButtons buttons = NewErrorListButtons(
        *this, "NextButton", last ? QStringLiteral("OK") : QStringLiteral("Next"),
        [this] { return app::NameCheckReport::ResultLines(grid_); }, std::move(services), HelpContext);
    layout->addLayout(buttons.layout);
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
    // Cancel has a code of its own, so the caller can tell it from accept, which gives 1, and from
    // a plain reject, which gives 0.
    connect(buttons.cancel, &QPushButton::clicked, this, [this] { done(AbortResult); });
    resize(640, 480);
}

QString TDupNamesForm::CellText(int column, int row) const {
    // A cell outside the findings gives an empty text. The test for a negative row comes first,
    // since the cast would turn it into a huge index.
    if (row < 0 || static_cast<std::size_t>(row) >= grid_.rows.size() || column < 0 || column > 4)
        return QString();
    return platform::fromFileText(
        grid_.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
}

void TDupNamesForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each column as wide as its widest text plus 8 pixels; the widest text
    // is looked for among the first rows only, which hold the titles and
    // the typical names.
    const QFontMetrics fm(table_->font());
    // At most 2000 rows of 5 columns, 10,000 texts, are converted and measured; a list of 100,000
    // names would otherwise need 500,000.
    const std::size_t rows = std::min<std::size_t>(grid_.rows.size(), 2000);
    for (int c = 0; c < 5; ++c) {
        int widest = 0;
        for (std::size_t r = 0; r < rows; ++r)
            widest = std::max(widest, fm.horizontalAdvance(platform::fromFileText(grid_.rows[r][c])));
        table_->setColumnWidth(c, widest + 8);
    }
    table_->clearSelection();
    // An invalid index leaves no cell current, so the list opens with nothing marked.
    table_->setCurrentIndex(QModelIndex());
}
