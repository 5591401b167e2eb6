#include "matrix/TGoToCellForm.h"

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
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setModel(new QStringListModel(names, list));
    return list;
}

int selectedRow(QListView* list) {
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
    ColByLetter = new QRadioButton(QStringLiteral("Cell Letter"), colBy);
    ColByName = new QRadioButton(QStringLiteral("Name"), colBy);
    colByLayout->addWidget(ColByLetter);
    colByLayout->addWidget(ColByName);
    ColEdit = new QLineEdit(colBox);
    ColEdit->setObjectName(QStringLiteral("ColEdit"));
    ColEdit->installEventFilter(this);
    ColNameListBox = nameList(colBox, columnNames, "ColNameListBox");
    colGrid->addWidget(colBy, 0, 0, 1, 2);
    colGrid->addWidget(new QLabel(QStringLiteral("Letter"), colBox), 1, 0);
    colGrid->addWidget(ColEdit, 1, 1);
    colGrid->addWidget(new QLabel(QStringLiteral("Name"), colBox), 2, 0, 1, 2);
    colGrid->addWidget(ColNameListBox, 3, 0, 1, 2);

    auto* rowBox = new QGroupBox(QStringLiteral("Row"), this);
    auto* rowGrid = new QGridLayout(rowBox);
    auto* rowBy = new QGroupBox(QStringLiteral("By"), rowBox);
    auto* rowByLayout = new QVBoxLayout(rowBy);
    RowByNumber = new QRadioButton(QStringLiteral("Cell Number"), rowBy);
    RowByName = new QRadioButton(QStringLiteral("Name"), rowBy);
    rowByLayout->addWidget(RowByNumber);
    rowByLayout->addWidget(RowByName);
    RowEdit = new QLineEdit(rowBox);
    RowEdit->setObjectName(QStringLiteral("RowEdit"));
    RowEdit->installEventFilter(this);
    RowNameListBox = nameList(rowBox, rowNames, "RowNameListBox");
    rowGrid->addWidget(rowBy, 0, 0, 1, 2);
    rowGrid->addWidget(new QLabel(QStringLiteral("Number"), rowBox), 1, 0);
    rowGrid->addWidget(RowEdit, 1, 1);
    rowGrid->addWidget(new QLabel(QStringLiteral("Name"), rowBox), 2, 0, 1, 2);
    rowGrid->addWidget(RowNameListBox, 3, 0, 1, 2);

    groups->addWidget(colBox);
    groups->addWidget(rowBox);
    layout->addLayout(groups);

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TGoToCellForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    help::connectHelp(*this, buttons->button(QDialogButtonBox::Help), HelpContext);

    ColByName->setChecked(true);
    RowByName->setChecked(true);
    for (QRadioButton* b : {ColByLetter, ColByName, RowByNumber, RowByName})
        connect(b, &QRadioButton::toggled, this, [this] { updateControls(); });
    updateControls();
}

void TGoToCellForm::updateControls() {
    ColEdit->setEnabled(ColByLetter->isChecked());
    ColNameListBox->setEnabled(ColByName->isChecked());
    RowEdit->setEnabled(RowByNumber->isChecked());
    RowNameListBox->setEnabled(RowByName->isChecked());
}

void TGoToCellForm::accept() {
    int column = -1;
    if (ColByLetter->isChecked()) {
        QString text = ColEdit->text();
        if (!app::CheckNotBlank(text)) {
            ColEdit->setFocus();
            return;
        }
        const std::int64_t c = app::ColumnOfLetters(text.toStdString());
        const int last = gridColumns_ - 1;
        if (c < 1 || c > last) {
            platform::ui().messageBox(MsgKind::Error,
                                      QStringLiteral("Value not in the range\r\rB to ") +
                                          QString::fromStdString(app::ColumnLetters(std::max(last, 1))));
            ColEdit->setFocus();
            return;
        }
        column = static_cast<int>(c);
    } else {
        const int position = selectedRow(ColNameListBox);
        if (position < 0) {
            platform::ui().messageBox(MsgKind::Error, QStringLiteral("Select a column name."));
            ColNameListBox->setFocus();
            return;
        }
        column = position + 1;
    }
    int row = -1;
    if (RowByNumber->isChecked()) {
        QString text = RowEdit->text();
        if (!app::CheckNotBlank(text)) {
            RowEdit->setFocus();
            return;
        }
        bool ok = false;
        const long long number = text.toLongLong(&ok);
        if (!ok || number - 1 < 4 || number - 1 > gridRows_ - 1) {
            platform::ui().messageBox(MsgKind::Error, QStringLiteral("Value not in the range\r\r5 to ") +
                                                          QString::number(gridRows_));
            RowEdit->setFocus();
            return;
        }
        row = static_cast<int>(number - 1);
    } else {
        const int position = selectedRow(RowNameListBox);
        if (position < 0) {
            platform::ui().messageBox(MsgKind::Error, QStringLiteral("Select a row name."));
            RowNameListBox->setFocus();
            return;
        }
        row = position + 4;
    }
    row_ = row;
    column_ = column;
    QDialog::accept();
}

bool TGoToCellForm::eventFilter(QObject* watched, QEvent* event) {
    // Letters only in the column edit, digits only in the row edit.
    if (event->type() == QEvent::KeyPress && (watched == ColEdit || watched == RowEdit)) {
        const QString t = static_cast<QKeyEvent*>(event)->text();
        if (!t.isEmpty() && t[0].unicode() >= 32 && t[0].unicode() != 127) {
            const char16_t k = t[0].unicode();
            const bool letter = (k >= u'A' && k <= u'Z') || (k >= u'a' && k <= u'z');
            const bool digit = k >= u'0' && k <= u'9';
            if (watched == ColEdit ? !letter : !digit)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
