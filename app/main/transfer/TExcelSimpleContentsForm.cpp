/*
 * Lets the user pick the variables to import and set their types in a three-row grid that has one
 * column per candidate. The grid items hold the current state: marks and types are read back from
 * the cell texts, while candidates_ keeps the variables as they were passed in. Presses reach
 * pressCell, the buttons reach checkAll and allTypes, and these change cells through setInclude
 * and setType. On OK, done refuses an empty choice; afterwards chosen combines the candidates with
 * the types in the grid. Methods count columns from 1, the grid from 0.
 */
#include "main/transfer/TExcelSimpleContentsForm.h"

#include "main/transfer/TransferDialogParts.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace app = tavrel::app;

namespace {
// The include mark: a tick.
const QString IncludeMark = QString(QChar(0x2713));
const QColor QuantitativeColor(0, 128, 0);
const QColor CategoricalColor(0, 0, 255);
} // namespace

TExcelSimpleContentsForm::TExcelSimpleContentsForm(const QString& slotName,
                                                   std::vector<app::SimpleVariable> candidates,
                                                   QWidget* parent)
    : QDialog(parent), candidates_(std::move(candidates)) {
    setWindowTitle(slotName + QStringLiteral(" Matrix Data Contents"));
    auto* layout = new QVBoxLayout(this);
    // The size comes from candidates_ because the constructor's parameter has already been moved
    // from.
    grid_ = new QTableWidget(3, static_cast<int>(candidates_.size()), this);
    grid_->setObjectName(QStringLiteral("VariablesStringGrid"));
    grid_->setVerticalHeaderLabels(
        {QStringLiteral("Include"), QStringLiteral("Type"), QStringLiteral("Variable")});
    grid_->horizontalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c = 0; c < static_cast<int>(candidates_.size()); ++c) {
        grid_->setItem(0, c, new QTableWidgetItem(IncludeMark));
        grid_->setItem(1, c, new QTableWidgetItem(QString::fromLatin1(candidates_[c].type.c_str())));
        grid_->setItem(2, c, new QTableWidgetItem(platform::fromFileText(candidates_[c].name)));
        // The type text is already in place; this call is made for the colour it gives the name,
        // so the items of rows 1 and 2 must exist first.
        setType(c + 1, QString::fromLatin1(candidates_[c].type.c_str()));
    }
    grid_->resizeColumnsToContents();
    connect(grid_, &QTableWidget::cellPressed, this, [this](int row, int column) {
        // The grid's zero-based column becomes the one-based column that pressCell expects.
        pressCell(row, column + 1, QApplication::keyboardModifiers() & Qt::ShiftModifier);
    });
    layout->addWidget(grid_);
    layout->addWidget(new QLabel(QStringLiteral("Type:    Click cell to change variable type"), this));
    layout->addWidget(new QLabel(QStringLiteral("Include: Click cell to include or exclude"), this));
    auto* legend = new QHBoxLayout;
    auto* q = new QLabel(QStringLiteral("Q = Quantitative"), this);
    q->setStyleSheet(QStringLiteral("color: %1").arg(QuantitativeColor.name()));
    auto* c = new QLabel(QStringLiteral("C = Categorical"), this);
    c->setStyleSheet(QStringLiteral("color: %1").arg(CategoricalColor.name()));
    legend->addWidget(q);
    legend->addWidget(c);
    layout->addLayout(legend);

    auto* row = new QHBoxLayout;
    auto* checkAllButton = new QPushButton(QStringLiteral("Check All"), this);
    auto* uncheckAllButton = new QPushButton(QStringLiteral("Uncheck All"), this);
    auto* allQ = new QPushButton(QStringLiteral("All Q"), this);
    allQ->setStyleSheet(QStringLiteral("color: %1").arg(QuantitativeColor.name()));
    auto* allC = new QPushButton(QStringLiteral("All C"), this);
    allC->setStyleSheet(QStringLiteral("color: %1").arg(CategoricalColor.name()));
    for (QPushButton* b : {checkAllButton, uncheckAllButton, allQ, allC}) {
        // Without this, Enter pressed while one of these buttons has the focus would trigger it
        // instead of the dialog's default button.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    connect(checkAllButton, &QPushButton::clicked, this, [this] { checkAll(true); });
    connect(uncheckAllButton, &QPushButton::clicked, this, [this] { checkAll(false); });
    connect(allQ, &QPushButton::clicked, this, [this] { allTypes(QStringLiteral("Q")); });
    connect(allC, &QPushButton::clicked, this, [this] { allTypes(QStringLiteral("C")); });
    layout->addLayout(row);

    transfer_dialogs::AddOkCancelHelp(*this, layout, help::ImportSimpleExcel);
}

bool TExcelSimpleContentsForm::included(int column) const {
    // A column outside the grid has no item and counts as not included.
    const QTableWidgetItem* item = grid_->item(0, column - 1);
    return item && item->text() == IncludeMark;
}

QString TExcelSimpleContentsForm::type(int column) const {
    const QTableWidgetItem* item = grid_->item(1, column - 1);
    return item ? item->text() : QString();
}

void TExcelSimpleContentsForm::setInclude(int column, bool on) {
    if (QTableWidgetItem* item = grid_->item(0, column - 1))
        item->setText(on ? IncludeMark : QString());
}

void TExcelSimpleContentsForm::setType(int column, const QString& type) {
    if (QTableWidgetItem* item = grid_->item(1, column - 1))
        item->setText(type);
    // The name in row 2 shows the type by its colour; a type other than C gets the quantitative
    // colour.
    if (QTableWidgetItem* name = grid_->item(2, column - 1))
        name->setForeground(type == QLatin1String("C") ? CategoricalColor : QuantitativeColor);
}

void TExcelSimpleContentsForm::pressCell(int row, int column, bool shift) {
    const int count = grid_->columnCount();
    // Row 2 holds the names and does not react to a press; columns outside the grid are ignored as
    // well.
    if (column < 1 || column > count || row < 0 || row > 1)
        return;
    // The last clicked column is the source of the copy. If it is 2 and column 5 is Shift-clicked,
    // columns 2 to 5 take the value of column 2; column 2 is rewritten with its own value, so the
    // source does not change during the loop. Before the first click the source is column 1. A
    // Shift-click on the source column itself toggles it like a plain click.
    if (shift && column != lastClickedColumn_) {
        const int from = std::min(column, lastClickedColumn_);
        const int to = std::max(column, lastClickedColumn_);
        for (int c = from; c <= to; ++c) {
            if (row == 0)
                setInclude(c, included(lastClickedColumn_));
            else
                setType(c, type(lastClickedColumn_));
        }
    } else if (row == 0) {
        setInclude(column, !included(column));
    } else {
        // A type other than Q turns into Q, so an empty or unexpected type becomes valid with one
        // click.
        setType(column, type(column) == QLatin1String("Q") ? QStringLiteral("C") : QStringLiteral("Q"));
    }
    // Set after a Shift-click too, so the next range starts from the column just pressed.
    lastClickedColumn_ = column;
}

void TExcelSimpleContentsForm::checkAll(bool on) {
    for (int c = 1; c <= grid_->columnCount(); ++c)
        setInclude(c, on);
}

// Excluded columns change type as well, so they carry the new type if they are included later.
void TExcelSimpleContentsForm::allTypes(const QString& type) {
    for (int c = 1; c <= grid_->columnCount(); ++c)
        setType(c, type);
}

std::vector<app::SimpleVariable> TExcelSimpleContentsForm::chosen() const {
    std::vector<app::SimpleVariable> out;
    for (int c = 1; c <= grid_->columnCount(); ++c) {
        if (!included(c))
            continue;
        // The candidate is copied so that its other fields survive; only the type is taken from
        // the grid, where the user may have changed it.
        app::SimpleVariable v = candidates_[static_cast<std::size_t>(c - 1)];
        v.type = type(c).toStdString();
        out.push_back(std::move(v));
    }
    return out;
}

void TExcelSimpleContentsForm::done(int result) {
    // An import needs at least one variable, so OK with none included shows the message and leaves
    // the dialog open.
    if (result == QDialog::Accepted && chosen().empty()) {
        platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("No variables included"));
        return;
    }
    QDialog::done(result);
}
