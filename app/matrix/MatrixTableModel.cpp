/*
 * Answers the grid's questions about a matrix by passing them to the form, keeping only the size
 * and the base font itself. data() serves texts, alignment, colour and font; setData() lets the
 * form judge a new text and has the form keep it, and flags() adds editing only while the form is
 * in editing mode. Sizes go in through setSize(), which resets the views, while refresh() has the
 * cells read again without a reset.
 */
#include "matrix/MatrixTableModel.h"

#include "matrix/TMatrixForm.h"
#include "matrix/core/CellReference.h"

#include "platform/TextCodec.h"

#include <QBrush>
#include <QColor>
#include <QTableView>
#include <QTimer>

namespace tavrel::app {

MatrixTableModel::MatrixTableModel(TMatrixForm* form) : QAbstractTableModel(form), form_(form) {}

void MatrixTableModel::setSize(int rows, int columns) {
    beginResetModel();
    rows_ = rows;
    columns_ = columns;
    endResetModel();
}

// Unlike the reset in setSize(), dataChanged leaves the views' selection and current cell alone.
// The size test avoids invalid indexes for an empty grid.
void MatrixTableModel::refresh() {
    if (rows_ > 0 && columns_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1));
    emit headerDataChanged(Qt::Horizontal, 0, std::max(columns_ - 1, 0));
}

int MatrixTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int MatrixTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant MatrixTableModel::data(const QModelIndex& index, int role) const {
    // A closing window has closed its file before it is hidden: drawing
    // that still happens meanwhile (the remaining windows being arranged
    // lets it) shows nothing rather than a failed read.
    if (!index.isValid() || form_->Corrupt() || form_->Closing())
        return {};
    const int row = index.row();
    const int column = index.column();
    const bool editing = form_->Editing();
    switch (role) {
    case Qt::DisplayRole:
        return form_->DisplayText(row, column);
    case Qt::EditRole:
        // An edited text wins over the file. Otherwise GetCell, which takes the column first, has
        // to succeed before CellBuffer is read.
        if (const QString* edited = form_->EditedText(row, column))
            return *edited;
        if (!form_->GetCell(column, row))
            return QString();
        return platform::fromFileText(form_->CellBuffer());
    case Qt::TextAlignmentRole:
        // Outside editing mode the right side takes rows 0 and 1 of column 0 and, from column 1
        // on, the rows from 4 down.
        if (!editing && ((column == 0 && row <= 1) || (column > 0 && row > 3)))
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        if (!editing && row == 3 && column > 0) {
            const TChildParams* slot = form_->Slot();
            // Column 0 holds the row names, so grid column 1 is columnTypes[0]. A column without a
            // recorded type gets the green brush as well.
            const auto c = static_cast<std::size_t>(column - 1);
            const bool categorical = slot && c < slot->columnTypes.size() && slot->columnTypes[c] == "C";
            return QBrush(categorical ? QColor(Qt::blue) : QColor(0, 128, 0));
        }
        return {};
    case Qt::FontRole:
        if (!editing && row <= 1) {
            QFont bold = font_;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

bool MatrixTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !form_->Editing())
        return false;
    // An editor closed without a change leaves the cell as the file holds
    // it: its shown text may be a rounded form of the stored number.
    if (!form_->EditedText(index.row(), index.column()) &&
        value.toString() == data(index, Qt::EditRole).toString())
        return false;
    // Reached too when an earlier edit is changed back to the stored text, as the test above
    // applies only to cells without an edited text.
    if (!form_->StringGrid1SelectCell(index.row(), index.column(), value.toString())) {
        // The cell keeps its old text and the cursor goes back to it.
        QTimer::singleShot(0, form_, [form = form_, index] { form->StringGrid1()->setCurrentIndex(index); });
        return false;
    }
    form_->SetEditedText(index.row(), index.column(), value.toString());
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags MatrixTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (form_->Editing())
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant MatrixTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (!ShowCellHeadings() || form_->Editing())
        return QString();
    return orientation == Qt::Horizontal ? QString::fromStdString(ColumnLetters(section))
                                         : QString::number(section + 1);
}

} // namespace tavrel::app
