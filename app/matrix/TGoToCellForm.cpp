/*
 * Lets the user name a matrix cell by position or by name and turns the entry into zero-based grid
 * coordinates. The radio buttons enable either the edit or the name list of their side, and accept
 * reads from that enabled state which of the two to check. Column and row are checked in turn; the
 * first failure shows a message, puts the focus on the control at fault and keeps the window open.
 * The event filter holds back wrong keys early, but the checks in accept decide.
 */
#include "matrix/TGoToCellForm.h"

#include "base/DialogControls.h"
#include "base/EntryEdits.h"
#include "matrix/core/CellReference.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QVBoxLayout>

namespace app = tavrel::app;
using platform::MsgKind;

namespace {

// A name list: a model/view list, so that 100,000 names cost no widget each.
QListView* nameList(QWidget* parent, const QStringList& names, const char* objectName) {
    auto* list = new QListView(parent);
    list->setObjectName(QString::fromLatin1(objectName));
    // With uniform sizes the view measures one item instead of going through the whole list of
    // names.
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setModel(new QStringListModel(names, list));
    return list;
}

int selectedRow(QListView* list) {
    // Both tests are needed: an item can be current, through the keyboard focus, without being
    // selected. Gives -1 when there is no choice.
    const QModelIndex current = list->currentIndex();
    return current.isValid() && list->selectionModel()->isSelected(current) ? current.row() : -1;
}

} // namespace

TGoToCellForm::TGoToCellForm(const QString& slotName, const QStringList& columnNames,
                             const QStringList& rowNames, int gridRows, int gridColumns, QWidget* parent)
    : QDialog(parent), gridRows_(gridRows), gridColumns_(gridColumns) {
    setObjectName(QStringLiteral("GoToCellForm"));
    setWindowTitle(slotName + QStringLiteral(" Matrix Go To Cell"));
    auto* layout = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;

    auto* colBox = new QGroupBox(QStringLiteral("Column"), this);
    auto* colGrid = new QGridLayout(colBox);
    auto* colBy = new QGroupBox(QStringLiteral("By"), colBox);
    auto* colByLayout = new QVBoxLayout(colBy);
    auto* colByLetter = NewControl<QRadioButton>(colBy, "ColByLetter", QStringLiteral("Cell Letter"));
    auto* colByName = NewControl<QRadioButton>(colBy, "ColByName", QStringLiteral("Name"));
    colByLayout->addWidget(colByLetter);
    colByLayout->addWidget(colByName);
    colEdit_ = NewControl<QLineEdit>(colBox, "ColEdit");
    colEdit_->installEventFilter(this);
    colNames_ = nameList(colBox, columnNames, "ColNameListBox");
    colGrid->addWidget(colBy, 0, 0, 1, 2);
    colGrid->addWidget(new QLabel(QStringLiteral("Letter"), colBox), 1, 0);
    colGrid->addWidget(colEdit_, 1, 1);
    colGrid->addWidget(new QLabel(QStringLiteral("Name"), colBox), 2, 0, 1, 2);
    colGrid->addWidget(colNames_, 3, 0, 1, 2);

    auto* rowBox = new QGroupBox(QStringLiteral("Row"), this);
    auto* rowGrid = new QGridLayout(rowBox);
    // Radio buttons exclude each other within one parent, so the row's pair needs a box of its
    // own; in a box shared with the column's pair, choosing one side would clear the other.
    auto* rowBy = new QGroupBox(QStringLiteral("By"), rowBox);
    auto* rowByLayout = new QVBoxLayout(rowBy);
    auto* rowByNumber = NewControl<QRadioButton>(rowBy, "RowByNumber", QStringLiteral("Cell Number"));
    auto* rowByName = NewControl<QRadioButton>(rowBy, "RowByName", QStringLiteral("Name"));
    rowByLayout->addWidget(rowByNumber);
    rowByLayout->addWidget(rowByName);
    rowEdit_ = NewControl<QLineEdit>(rowBox, "RowEdit");
    rowEdit_->installEventFilter(this);
    rowNames_ = nameList(rowBox, rowNames, "RowNameListBox");
    rowGrid->addWidget(rowBy, 0, 0, 1, 2);
    rowGrid->addWidget(new QLabel(QStringLiteral("Number"), rowBox), 1, 0);
    rowGrid->addWidget(rowEdit_, 1, 1);
    rowGrid->addWidget(new QLabel(QStringLiteral("Name"), rowBox), 2, 0, 1, 2);
    rowGrid->addWidget(rowNames_, 3, 0, 1, 2);

    groups->addWidget(colBox);
    groups->addWidget(rowBox);
    layout->addLayout(groups);

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TGoToCellForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    help::connectHelp(*this, buttons->button(QDialogButtonBox::Help), HelpContext);

    // The edit is enabled while the cell is chosen by its position, the
    // name list while it is chosen by name; the check reads the choice from
    // that.
    colByName->setChecked(true);
    rowByName->setChecked(true);
    // The edits are disabled by hand, because the toggled signals are connected below, after the
    // name choice has already been checked. The lists are enabled from the start.
    colEdit_->setEnabled(false);
    rowEdit_->setEnabled(false);
    connect(colByLetter, &QRadioButton::toggled, colEdit_, &QWidget::setEnabled);
    connect(colByName, &QRadioButton::toggled, colNames_, &QWidget::setEnabled);
    connect(rowByNumber, &QRadioButton::toggled, rowEdit_, &QWidget::setEnabled);
    connect(rowByName, &QRadioButton::toggled, rowNames_, &QWidget::setEnabled);
}

void TGoToCellForm::accept() {
    int column = -1;
    // A disabled name list means that the column was chosen by its letters.
    if (!colNames_->isEnabled()) {
        QString text = colEdit_->text();
        if (!app::CheckNotBlank(text)) {
            colEdit_->setFocus();
            return;
        }
        const std::int64_t c = app::ColumnOfLetters(text.toStdString());
        const int last = gridColumns_ - 1;
        // Column A, number 0, holds the row names and cannot be chosen. With gridColumns_ 6, last
        // is 5 and the numbers 1 to 5 pass.
        if (c < 1 || c > last) {
            platform::ui().messageBox(MsgKind::Error,
                                      QStringLiteral("Value not in the range\r\rB to ") +
                                          QString::fromStdString(app::ColumnLetters(std::max(last, 1))));
            colEdit_->setFocus();
            return;
        }
        column = static_cast<int>(c);
    } else {
        const int position = selectedRow(colNames_);
        if (position < 0) {
            platform::ui().messageBox(MsgKind::Error, QStringLiteral("Select a column name."));
            colNames_->setFocus();
            return;
        }
        // The list starts at the first data column, so position 0 is grid column 1.
        column = position + 1;
    }
    int row = -1;
    if (!rowNames_->isEnabled()) {
        QString text = rowEdit_->text();
        if (!app::CheckNotBlank(text)) {
            rowEdit_->setFocus();
            return;
        }
        bool ok = false;
        const long long number = text.toLongLong(&ok);
        // The user types the number counted from 1, the grid counts from 0, and the first four
        // rows are headers. With gridRows_ 34, the entries 5 to 34 pass and give grid rows 4 to
        // 33. A number too long for the type clears ok and is refused as well.
        if (!ok || number - 1 < 4 || number - 1 > gridRows_ - 1) {
            platform::ui().messageBox(MsgKind::Error, QStringLiteral("Value not in the range\r\r5 to ") +
                                                          QString::number(gridRows_));
            rowEdit_->setFocus();
            return;
        }
        row = static_cast<int>(number - 1);
    } else {
        const int position = selectedRow(rowNames_);
        if (position < 0) {
            platform::ui().messageBox(MsgKind::Error, QStringLiteral("Select a row name."));
            rowNames_->setFocus();
            return;
        }
        // Position 0 in the list is the first data row, grid row 4, below the four header rows.
        row = position + 4;
    }
    // Stored only after both sides have passed, so a refused entry leaves the earlier values, -1
    // at first.
    row_ = row;
    column_ = column;
    QDialog::accept();
}

bool TGoToCellForm::eventFilter(QObject* watched, QEvent* event) {
    // Letters only in the column edit, digits only in the row edit.
    if (event->type() == QEvent::KeyPress && (watched == colEdit_ || watched == rowEdit_)) {
        const QString t = static_cast<QKeyEvent*>(event)->text();
        // Keys without text, such as the arrows, and control characters, such as Backspace (8),
        // Enter (13) and Delete (127), go through, so editing and closing by keyboard still work.
        if (!t.isEmpty() && t[0].unicode() >= 32 && t[0].unicode() != 127) {
            const char16_t k = t[0].unicode();
            const bool letter = (k >= u'A' && k <= u'Z') || (k >= u'a' && k <= u'z');
            const bool digit = k >= u'0' && k <= u'9';
            // Returning true swallows the key before the edit sees it. Text pasted with the mouse
            // does not pass here, which is one reason why accept checks again.
            if (watched == colEdit_ ? !letter : !digit)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
