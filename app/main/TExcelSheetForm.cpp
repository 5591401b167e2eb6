/*
 * Lets the user pick one sheet of a workbook from a list of names. The caller may preselect a row
 * with setSheetIndex, runs the dialog and then reads sheetIndex, a zero-based position in the list
 * of names it passed in.
 */
#include "main/TExcelSheetForm.h"

#include "platform/Ui.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TExcelSheetForm::TExcelSheetForm(const QString& workbookName, const QStringList& sheets, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(workbookName + QStringLiteral(" Sheets"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select ONE sheet"), this));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("SheetListBox"));
    list_->addItems(sheets);
    // Starts on the first sheet, so OK pressed at once has a definite choice.
    list_->setCurrentRow(0);
    // A double click on a sheet selects it and accepts, the same as OK.
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { platform::ui().showHelp(QStringLiteral("10025")); });
    layout->addWidget(buttons);
}

int TExcelSheetForm::sheetIndex() const {
    const int row = list_->currentRow();
    // currentRow is -1 when no row is current, as with an empty list. That becomes 0, so a result
    // of 0 does not prove that a sheet exists.
    return row < 0 ? 0 : row;
}

void TExcelSheetForm::setSheetIndex(int index) {
    list_->setCurrentRow(index);
}
