/*
 * Finds the distinct values of the grouping column, lists them in a grid and writes the marked
 * ones to the group file. The constructor does the loading in a fixed order: groups, then grid
 * rows, then the marks of an earlier file, each step needing the one before. Grid row g stands for
 * element g of groups_ throughout, and the marks are held only as the text of column 0. The
 * variable's name and column and the choice of grouping matrix must be set before construction.
 */
#include "options/core/OptionValues.h"
#include "base/StdText.h"

#include "options/TMRPPGroupNumbersForm.h"

#include "base/DialogControls.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/TChildParams.h"
#include "options/core/GroupingSelection.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/HelpService.h"
#include "matrix/core/SlotTable.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

using namespace tavrel::app;

namespace {
// Marked compares the cell text with this string, so setting and testing a mark must use the same
// constant.
const QString CheckMark = QStringLiteral("\u2713");
}

// The slot and the file name both follow from MRPPGroupingMatrix: 1 gives the second matrix, any
// other value the main one. These initializers read the parameter `options`, not the member
// options_, because options_ is declared later in the class and is not yet bound when they run.
TMRPPGroupNumbersForm::TMRPPGroupNumbersForm(tavrel::app::GroupingSelection& selection,
                                             tavrel::app::OptionValues& options,
                                             tavrel::app::SlotTable& table,
                                             tavrel::app::MatrixSingles& matrix, const QString& workFolder,
                                             help::Topic helpContext, QWidget* parent)
    : QDialog(parent), slot_(options.MRPPGroupingMatrix == 1 ? SecondSlot : MainSlot),
      groupFile_(workFolder + QString::fromLatin1(tavrel::GroupFileName(options.MRPPGroupingMatrix == 1))),
      helpContext_(helpContext), options_(options), table_(table), selection_(selection) {
    setWindowTitle(QStringLiteral("Exclude Groups"));
    auto* layout = new QVBoxLayout(this);
    auto* variable = NewControl<QLabel>(this, "GroupVarName");
    QFont bold = variable->font();
    bold.setBold(true);
    variable->setFont(bold);
    layout->addWidget(variable);
    layout->addWidget(new QLabel(QStringLiteral("Check groups"), this));
    layout->addWidget(new QLabel(QStringLiteral("to exclude"), this));
    grid_ = NewControl<QTableWidget>(this, "GroupsStringGrid", 0, 2);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Key presses go to the focused grid and not to the dialog, so the marking keys have to be
    // caught by a filter.
    grid_->installEventFilter(this);
    layout->addWidget(grid_);
    auto* marks = new QHBoxLayout;
    auto* checkAll = new QPushButton(QStringLiteral("Check All"), this);
    auto* uncheckAll = new QPushButton(QStringLiteral("Uncheck All"), this);
    marks->addWidget(checkAll);
    marks->addWidget(uncheckAll);
    layout->addLayout(marks);
    exclude_ = NewControl<QCheckBox>(this, "ExcludeCheckBox",
                                     QStringLiteral("Exclude one or more groups from comparison"));
    layout->addWidget(exclude_);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    // Without autoDefault, Enter still goes to OK while one of these buttons has the focus.
    for (QPushButton* b : {cancel, help, checkAll, uncheckAll})
        b->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TMRPPGroupNumbersForm::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    help::connectHelp(*this, help, [this] { return helpContext_; });
    connect(checkAll, &QPushButton::clicked, this, [this] { SetAllMarks(true); });
    connect(uncheckAll, &QPushButton::clicked, this, [this] { SetAllMarks(false); });
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int) { SetMark(row, !Marked(row)); });

    QApplication::setOverrideCursor(Qt::WaitCursor);
    loadFailed_ = !LoadMatrixSingles(matrix, table_, slot_);
    if (!loadFailed_) {
        const int column = selection_.GroupingVarColumn;
        const MatrixSingles& m = matrix;
        // The column counts from 0. TMRPPGroupVariableForm stores -1 when the selection has no
        // type; groups_ then stays empty and the grid gets no rows.
        if (column >= 0 && column < m.dataColumns())
            groups_ = FindGroups(m.dataRows(), [&m, column](std::int64_t r) { return m.value(r, column); });
    }
    // Restored before either message box below can appear, so that they do not show the wait
    // cursor.
    QApplication::restoreOverrideCursor();
    // A constructor cannot cancel the dialog, so it leaves the grid empty and lets showEvent close
    // it through loadFailed_.
    if (loadFailed_) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QStringLiteral("Error reading ") + stdtext::q(table_.record(slot_).path));
        return;
    }
    if (groups_.truncated)
        platform::ui().messageBox(
            platform::MsgKind::Warning,
            QStringLiteral("Maximum number of groups is 100.Showing only first 100 found groups"));
    FillGrid();
    variable->setText(platform::fromFileText(options_.MRPPVarName));
    // Needs the rows made by FillGrid, since SetMark has no effect on a row without an item.
    ReadMarks();
    exclude_->setChecked(options_.MrppOptions.MRPPExclude == 1);
    grid_->setFocus();
}

void TMRPPGroupNumbersForm::FillGrid() {
    const int column = selection_.GroupingVarColumn;
    // The cast gives null when the slot has no window of this type; the labels then stay the
    // formatted numbers.
    auto* window = dynamic_cast<TMatrixForm*>(table_.record(slot_).window);
    grid_->setRowCount(static_cast<int>(groups_.values.size()));
    for (std::size_t g = 0; g < groups_.values.size(); ++g) {
        // The cell as the matrix window shows it, so that a categorical
        // variable shows its category name.
        QString label = QString::fromStdString(tavrel::GroupFileValueText(groups_.values[g]));
        // GetCell counts columns from 1, so data column 0 is asked for as 1. The buffer is read
        // right after the call that succeeded, before the next group's call.
        if (window && window->GetCell(column + 1, groups_.fileRows[g]))
            label = platform::fromFileText(window->CellBuffer()).trimmed();
        const int row = static_cast<int>(g);
        grid_->setItem(row, 0, new QTableWidgetItem(QStringLiteral(" ")));
        grid_->setItem(row, 1, new QTableWidgetItem(label));
    }
    const int rowHeight = grid_->verticalHeader()->defaultSectionSize();
    grid_->setColumnWidth(0, rowHeight);
    // The label column takes what the mark column, a margin of 6 and a needed scroll bar leave,
    // but at least 20. With a row height of 30 and a grid width of 200, it gets 200 - 30 - 6 =
    // 164. Twelve groups need 360 in height; in a viewport of 300 the scroll bar's width is taken
    // off as well.
    const bool scrolls = static_cast<int>(groups_.values.size()) * rowHeight > grid_->viewport()->height();
    grid_->setColumnWidth(1,
                          std::max(20, grid_->width() - rowHeight - 6 -
                                           (scrolls ? grid_->verticalScrollBar()->sizeHint().width() : 0)));
}

// A file that is absent, cannot be opened or does not parse leaves the blank marks from FillGrid.
// Otherwise GroupMarks is given the present matrix path and variable name along with the file's
// content to work out one mark per group.
void TMRPPGroupNumbersForm::ReadMarks() {
    QFile file(groupFile_);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    tavrel::GroupFileContent content;
    if (!tavrel::ParseGroupFile(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                content))
        return;
    const std::vector<bool> marks =
        GroupMarks(groups_, content, table_.record(slot_).path, options_.MRPPVarName);
    for (std::size_t g = 0; g < marks.size(); ++g)
        SetMark(static_cast<int>(g), marks[g]);
}

// A row without an item, such as -1 when the grid has no current row, counts as unmarked.
bool TMRPPGroupNumbersForm::Marked(int row) const {
    const QTableWidgetItem* item = grid_->item(row, 0);
    return item && item->text() == CheckMark;
}

void TMRPPGroupNumbersForm::SetMark(int row, bool marked) {
    if (QTableWidgetItem* item = grid_->item(row, 0))
        item->setText(marked ? CheckMark : QStringLiteral(" "));
}

void TMRPPGroupNumbersForm::SetAllMarks(bool marked) {
    for (int row = 0; row < grid_->rowCount(); ++row)
        SetMark(row, marked);
}

// Space toggles the current row, Plus and Insert mark it, Minus and Delete clear it. Returning
// true keeps the table from handling these keys itself; other keys pass through.
bool TMRPPGroupNumbersForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int row = grid_->currentRow();
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Space:
            SetMark(row, !Marked(row));
            return true;
        case Qt::Key_Plus:
        case Qt::Key_Insert:
            SetMark(row, true);
            return true;
        case Qt::Key_Minus:
        case Qt::Key_Delete:
            SetMark(row, false);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TMRPPGroupNumbersForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The zero timer puts the reject off until control is back in the event loop, after the dialog
    // has been shown.
    if (loadFailed_)
        QTimer::singleShot(0, this, &QDialog::reject);
}

// Collects the marks in row order, which is the order of groups_, so MarkedValues can pair the
// two. The count goes back through `marked` for the checks in accept. The file is opened without
// text mode, so the line ends are those FormatGroupFile produced.
bool TMRPPGroupNumbersForm::WriteGroupFile(int& marked) {
    std::vector<bool> marks;
    for (int row = 0; row < grid_->rowCount(); ++row)
        marks.push_back(Marked(row));
    const std::vector<double> values = MarkedValues(groups_, marks);
    marked = static_cast<int>(values.size());
    const std::string text = tavrel::FormatGroupFile(table_.record(slot_).path, options_.MRPPVarName, values);
    QFile file(groupFile_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        marked = 0;
        return false;
    }
    return true;
}

void TMRPPGroupNumbersForm::accept() {
    if (loadFailed_) {
        reject();
        return;
    }
    options_.MrppOptions.MRPPExclude = exclude_->isChecked() ? 1 : 0;
    // Without exclusion the marks do not matter, so the group file is left as it is and no
    // question is asked.
    if (!exclude_->isChecked()) {
        QDialog::accept();
        return;
    }
    int marked = 0;
    WriteGroupFile(marked);
    bool stay = false;
    bool cancelled = false;
    // OK returns the user to the grid to correct the marks, Cancel gives up the whole dialog.
    auto ask = [&](const QString& text) {
        if (platform::ui().messageBox(platform::MsgKind::Error, text, QString(),
                                      platform::Ok | platform::Cancel, platform::Ok) == platform::Cancel)
            cancelled = true;
        else
            stay = true;
    };
    if (marked == 0)
        ask(QStringLiteral("No groups are checked to exclude."));
    // Two groups must remain for a comparison. Of 5 rows at most 3 may be marked; a fourth gives 4
    // > 3 and the question.
    if (marked > grid_->rowCount() - 2)
        ask(QStringLiteral("At least two groups must be included."));
    // Tested before `cancelled`, so choosing OK in a question keeps the dialog open.
    if (stay) {
        grid_->setFocus();
        return;
    }
    if (cancelled) {
        reject();
        return;
    }
    QDialog::accept();
}
