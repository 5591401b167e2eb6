/*
 * Shows a sheet in a grid and asks in which cells its row names, column names and data end lie.
 * References reach the edits by typing or by dragging a grid cell, and an edit's changed callback
 * repaints the marked cells through colourCells. Grid lines and sheet rows are two numberings,
 * since blank rows can be left out of the grid; sheetRows_ converts between them, and references
 * always use sheet rows. On OK, done runs checks, which stores names and cells in the settings and
 * the end cell in endCell_ once everything has passed.
 */
#include "main/transfer/TExcelSimpleFormatForm.h"

#include "main/transfer/TransferDialogParts.h"
#include "base/DialogControls.h"
#include "base/EntryEdits.h"
#include "matrix/core/CellReference.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "workbook/core/CsvStructure.h"
#include "workbook/core/SimpleImport.h"
#include "help/core/HelpTopics.h"
#include "tavrel/CsvFields.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTableWidget>
#include <QVBoxLayout>

namespace app = tavrel::app;

namespace {

const QColor RowNamesColor(190, 213, 254);
const QColor ColumnNamesColor(254, 187, 187);
const QColor EndColor(187, 254, 187);

// A cell edit: letters upper-cased, digits and editing keys pass; a cell
// reference dropped on it replaces its text.
class CellEdit : public QLineEdit {
  public:
    explicit CellEdit(QWidget* parent) : QLineEdit(parent) { setAcceptDrops(true); }
    // Called after a key or a drop, not after setText from outside; code that fills the edit must
    // repaint the grid itself.
    std::function<void()> changed;

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        const QString t = e->text();
        // Backspace, arrows and shortcuts carry no single printable character, so they skip this
        // filter and go to the base class.
        if (t.size() == 1 && t[0].isPrint()) {
            const QChar c = t[0];
            if (c.isLetter() && c.unicode() < 128) {
                // The upper-case letter is inserted here and the base class is not called, as it
                // would add the typed letter a second time.
                insert(c.toUpper());
                if (changed)
                    changed();
                return;
            }
            // Other printable characters, such as a space or a dollar sign, are swallowed because
            // a reference has only letters and digits.
            if (!c.isDigit())
                return;
        }
        QLineEdit::keyPressEvent(e);
        if (changed)
            changed();
    }
    void dragEnterEvent(QDragEnterEvent* e) override {
        // A disabled edit refuses the drag, which matters for the row names cell while names are
        // generated.
        if (isEnabled() && e->mimeData()->hasText())
            e->acceptProposedAction();
    }
    void dropEvent(QDropEvent* e) override {
        // The base class would insert the text at the drop position; replacing all of it keeps an
        // old reference from mixing with the new one.
        setText(e->mimeData()->text());
        e->acceptProposedAction();
        if (changed)
            changed();
    }
};

// The grid starts a drag of the pressed cell's reference (the sheet's own
// row, whatever blank rows the grid leaves out).
class SheetGridWidget : public QTableWidget {
  public:
    // The row table is held by reference and read on each press on a cell, so it must outlive the
    // use of the grid.
    SheetGridWidget(int rows, int columns, const std::vector<std::int64_t>& sheetRows, QWidget* parent)
        : QTableWidget(rows, columns, parent), sheetRows_(sheetRows) {}
    std::function<void(const QString&)> pressed;

  protected:
    void mousePressEvent(QMouseEvent* e) override {
        // The base class goes first so that the cell is selected as usual before the drag begins.
        QTableWidget::mousePressEvent(e);
        const QModelIndex index = indexAt(e->position().toPoint());
        // A press beside the cells has no reference to offer.
        if (!index.isValid())
            return;
        // Both parts count from 0: column 2 on a grid line that stands for sheet row 6 gives C7,
        // matching the grid's headers.
        const QString ref = QString::fromStdString(app::CellReference(
            index.column(), static_cast<std::int32_t>(app::SheetRowOfLine(sheetRows_, index.row()))));
        // Reported before the drag, because exec does not return until the drag has ended.
        if (pressed)
            pressed(ref);
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setText(ref);
        drag->setMimeData(mime);
        drag->exec(Qt::CopyAction);
    }

  private:
    const std::vector<std::int64_t>& sheetRows_;
};

} // namespace

// lastRow and lastColumn are zero-based positions of the sheet's last cell, while lines holds just
// the rows shown in the grid. With blank rows left out, lastRow can therefore be larger than the
// last grid line.
TExcelSimpleFormatForm::TExcelSimpleFormatForm(const QString& slotName, app::ProgramSettings& settings,
                                               const std::vector<std::string>& lines,
                                               const std::vector<std::int64_t>& sheetRows,
                                               std::int64_t lastRow, std::int64_t lastColumn, QWidget* parent)
    : QDialog(parent), settings_(settings), lines_(lines), sheetRows_(sheetRows), lastRow_(lastRow),
      lastColumn_(lastColumn) {
    setWindowTitle(slotName + QStringLiteral(" Matrix Data Format"));
    auto* layout = new QVBoxLayout(this);
    // lastColumn is an index, hence one more column than its value: 4 gives the five columns A to
    // E.
    auto* grid = new SheetGridWidget(static_cast<int>(lines.size()), static_cast<int>(lastColumn + 1),
                                     sheetRows_, this);
    grid_ = grid;
    grid_->setObjectName(QStringLiteral("MatrixStringGrid"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList letters;
    for (std::int64_t c = 0; c <= lastColumn; ++c)
        letters << QString::fromStdString(app::ColumnLetters(static_cast<std::int32_t>(c)));
    grid_->setHorizontalHeaderLabels(letters);
    QStringList rowNumbers;
    // The header shows the spreadsheet's own numbers, counted from 1, so a left-out blank row
    // appears as a gap in the numbering.
    for (std::size_t r = 0; r < lines.size(); ++r)
        rowNumbers << QString::number(app::SheetRowOfLine(sheetRows_, static_cast<std::int64_t>(r)) + 1);
    grid_->setVerticalHeaderLabels(rowNumbers);
    for (std::size_t r = 0; r < lines.size(); ++r) {
        const std::vector<std::string> pieces = tavrel::SplitCsvFields(lines[r], '\t', false);
        // Fields beyond lastColumn are dropped, and a short line leaves its remaining cells
        // without an item; colourCells has to allow for such cells.
        for (std::size_t c = 0; c < pieces.size() && c <= static_cast<std::size_t>(lastColumn); ++c)
            grid_->setItem(static_cast<int>(r), static_cast<int>(c),
                           new QTableWidgetItem(platform::fromFileText(pieces[c])));
    }
    grid_->resizeColumnsToContents();
    layout->addWidget(grid_);
    auto* cellLabel = NewControl<QLabel>(this, "CellLabel", QStringLiteral("Cell:"));
    grid->pressed = [cellLabel](const QString& ref) { cellLabel->setText(QStringLiteral("Cell: ") + ref); };
    layout->addWidget(cellLabel);
    layout->addWidget(new QLabel(QStringLiteral("Drag appropriate cell to row/column names start"), this));

    auto* contents = new QGroupBox(QStringLiteral("Spreadsheet Contents"), this);
    auto* form = new QFormLayout(contents);
    names_ = transfer_dialogs::AddEntityNameEdits(form, contents);
    auto* rowCell = new CellEdit(contents);
    auto* colCell = new CellEdit(contents);
    auto* endCell = new CellEdit(contents);
    rowNamesCell_ = rowCell;
    colNamesCell_ = colCell;
    end_ = endCell;
    rowNamesCell_->setObjectName(QStringLiteral("RowNamesCellEdit"));
    colNamesCell_->setObjectName(QStringLiteral("ColNamesCellEdit"));
    end_->setObjectName(QStringLiteral("RowColEndEdit"));
    for (CellEdit* e : {rowCell, colCell, endCell})
        e->changed = [this] { colourCells(); };
    rowNamesLabel_ = new QLabel(QStringLiteral("Row names start in cell"), contents);
    form->addRow(rowNamesLabel_, rowNamesCell_);
    form->addRow(QStringLiteral("Column names start in cell"), colNamesCell_);
    form->addRow(QStringLiteral("Row/Column end in cell"), end_);
    layout->addWidget(contents);

    source_ = transfer_dialogs::MakeRowNamesSource(this);
    layout->addWidget(source_.box);

    QDialogButtonBox* buttons = transfer_dialogs::AddOkCancelHelp(*this, layout, help::ImportSimpleExcel);
    buttons->setObjectName(QStringLiteral("ButtonsPanel"));
    buttons->setCenterButtons(true);

    // Must come before the first controlClick, which acts on the source button checked by then.
    transfer_dialogs::LoadImportNames(source_, names_, settings_);
    // Each sheet's block is found afresh: cells kept from another workbook
    // would take one of its plots for the names.
    // The cells are offered as the spreadsheet names them.
    const app::SimpleSheetLayout block = app::FindSimpleSheetLayout(lines);
    const auto sheetRow = [this](std::int64_t line) {
        return static_cast<std::int32_t>(app::SheetRowOfLine(sheetRows_, line));
    };
    rowNamesCell_->setText(
        QString::fromStdString(app::CellReference(block.nameColumn, sheetRow(block.namesRow + 1))));
    colNamesCell_->setText(
        QString::fromStdString(app::CellReference(block.nameColumn + 1, sheetRow(block.namesRow))));
    // The end is always offered afresh as the sheet's last cell.
    end_->setText(QString::fromStdString(
        app::CellReference(static_cast<std::int32_t>(lastColumn_), static_cast<std::int32_t>(lastRow_))));
    connect(source_.group, &QButtonGroup::idClicked, this, [this](int) { controlClick(); });
    // The texts set above do not trigger the changed callbacks, so this call does the first
    // colouring and enabling.
    controlClick();
}

void TExcelSimpleFormatForm::controlClick() {
    // Button id 0 means that the row names come from the file. The row names cell is then usable
    // and the prefix is not; otherwise it is the other way round.
    const bool fromFile = source_.group->checkedId() == 0;
    rowNamesLabel_->setEnabled(fromFile);
    rowNamesCell_->setEnabled(fromFile);
    source_.prefix->setEnabled(!fromFile);
    source_.rowNumberLabel->setEnabled(!fromFile);
    // The edit takes the colour of its marked grid cell, and loses it while the row names cell is
    // not in use.
    rowNamesCell_->setStyleSheet(fromFile ? QStringLiteral("background: %1").arg(RowNamesColor.name())
                                          : QString());
    colNamesCell_->setStyleSheet(QStringLiteral("background: %1").arg(ColumnNamesColor.name()));
    end_->setStyleSheet(QStringLiteral("background: %1").arg(EndColor.name()));
    colourCells();
}

// Clears all backgrounds and then marks the referenced cells, so no mark of an earlier reference
// remains. It runs after each accepted key, when a reference may be half typed; text that does not
// parse or lies outside the grid is passed over without a message.
void TExcelSimpleFormatForm::colourCells() {
    for (int r = 0; r < grid_->rowCount(); ++r)
        for (int c = 0; c < grid_->columnCount(); ++c)
            if (QTableWidgetItem* item = grid_->item(r, c))
                item->setBackground(QBrush());
    const auto paint = [this](QLineEdit* edit, const QColor& colour) {
        std::int32_t c = 0, r = 0;
        if (!app::ParseCellReference(edit->text().toStdString(), c, r) || r < 0 || c < 0 ||
            c >= grid_->columnCount())
            return;
        // The grid's line of that sheet row; a blank row has none.
        const std::int32_t line = app::LineAtOrBelowSheetRow(sheetRows_, r);
        // If sheet row 5 was left out, the line found stands for a different row; the comparison
        // then fails and no neighbouring row is marked by mistake.
        if (line >= grid_->rowCount() || app::SheetRowOfLine(sheetRows_, line) != r)
            return;
        r = line;
        QTableWidgetItem* item = grid_->item(r, c);
        // An empty cell past the end of its line has no item yet; setItem hands the new one to the
        // grid, which owns it.
        if (!item) {
            item = new QTableWidgetItem;
            grid_->setItem(r, c, item);
        }
        item->setBackground(colour);
    };
    // Later marks win when references coincide: the end colour covers the column names colour,
    // which covers the row names colour.
    if (source_.group->checkedId() == 0)
        paint(rowNamesCell_, RowNamesColor);
    paint(colNamesCell_, ColumnNamesColor);
    paint(end_, EndColor);
}

// Fills column and row with zero-based positions on success. On failure it shows the message and
// moves the focus to the edit, so callers just return false.
bool TExcelSimpleFormatForm::parseChecked(QLineEdit* edit, std::int32_t& column, std::int32_t& row) {
    if (!app::ParseCellReference(edit->text().toStdString(), column, row) || column < 0 || row < 0) {
        platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("Invalid cell value"));
        edit->setFocus();
        return false;
    }
    return true;
}

// The checks run one after another and stop at the first failure, with the focus moved to the
// field concerned where it is known here. Nothing is stored until all have passed, so a refused OK
// leaves settings and endCell_ unchanged.
bool TExcelSimpleFormatForm::checks() {
    const auto outOfRange = [](QLineEdit* edit) {
        platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("Cell is out of range"));
        edit->setFocus();
        return false;
    };
    if (!transfer_dialogs::ImportNamesGiven(names_))
        return false;
    // The check works on a copy, and it is this copy that ends up in endCell_.
    QString end = end_->text();
    if (!app::CheckNotBlank(end)) {
        end_->setFocus();
        return false;
    }
    const bool fromFile = source_.group->checkedId() == 0;
    std::int32_t rnCol = 0, rnRow = 0, cnCol = 0, cnRow = 0, endCol = 0, endRow = 0;
    // The row names cell is disabled while names are generated, so its text must not block OK
    // then.
    if (fromFile) {
        if (!parseChecked(rowNamesCell_, rnCol, rnRow))
            return false;
        if (rnRow > lastRow_)
            return outOfRange(rowNamesCell_);
    }
    if (!parseChecked(colNamesCell_, cnCol, cnRow))
        return false;
    if (cnCol > lastColumn_)
        return outOfRange(colNamesCell_);
    if (!parseChecked(end_, endCol, endRow))
        return false;
    if (endRow > lastRow_ || endCol > lastColumn_)
        return outOfRange(end_);
    // An end on the same row or column as the start of the column names is accepted; only one
    // above or to the left of it is refused.
    if (endRow < cnRow || endCol < cnCol) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QStringLiteral("Cell end has to be greater or equal to start"));
        end_->setFocus();
        return false;
    }
    // The sheet rows typed are read on the lines the sheet keeps.
    const std::int32_t cnLine = app::LineAtOrBelowSheetRow(sheetRows_, cnRow);
    // Names that are all numbers are most likely the first row of data.
    if (static_cast<std::size_t>(cnLine) < lines_.size()) {
        const std::vector<app::SimpleVariable> names = app::SheetHeaderVariables(
            tavrel::SplitCsvFields(lines_[static_cast<std::size_t>(cnLine)], '\t', false), cnCol, endCol);
        // No is the default answer, and anything but Yes returns to the dialog with the focus on
        // the column names cell.
        if (app::AllNamesAreNumbers(names) &&
            platform::ui().messageBox(
                platform::MsgKind::Warning,
                QString::fromUtf8(
                    app::NumberNamesQuestion(
                        names, "row " + std::to_string(app::SheetRowOfLine(sheetRows_, cnLine) + 1))
                        .c_str()),
                QString(), platform::Yes | platform::No, platform::No) != platform::Yes) {
            colNamesCell_->setFocus();
            return false;
        }
    }
    // Counts the lines from the names line to the end, the names line included: 101 lines with
    // cnLine 0 give 101. Its three digits leave 8 - 3 = 5 characters for the prefix.
    const auto dataLines = static_cast<std::int64_t>(lines_.size()) - cnLine;
    if (!fromFile &&
        !transfer_dialogs::CheckRowNamesPrefix(source_.prefix, 8 - app::DecimalDigits(dataLines)))
        return false;
    transfer_dialogs::StoreImportNames(source_, names_, settings_);
    // Stored in upper case and without outer blanks, since dropped text reaches the edit as it is.
    // The row names cell is stored even when the names are generated.
    settings_.rowNamesCell = platform::toFileText(rowNamesCell_->text().trimmed().toUpper());
    settings_.columnNamesCell = platform::toFileText(colNamesCell_->text().trimmed().toUpper());
    endCell_ = platform::toFileText(end.toUpper());
    return true;
}

void TExcelSimpleFormatForm::done(int result) {
    // A failed check returns before the base call, so the dialog stays open with the entries
    // intact; Cancel closes it unchecked.
    if (result == QDialog::Accepted && !checks())
        return;
    QDialog::done(result);
}
