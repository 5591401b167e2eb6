/*
 * Lists the sheets of a workbook with the first one preselected, and closes as accepted on OK or
 * on a double click; the caller then reads the choice as a row index.
 */
#include "main/transfer/TExcelSheetForm.h"

#include "main/transfer/TransferDialogParts.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TExcelSheetForm::TExcelSheetForm(const QString& workbookName, const QStringList& sheets, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(workbookName + QStringLiteral(" Sheets"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select ONE sheet"), this));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("SheetListBox"));
    list_->addItems(sheets);
    list_->setCurrentRow(0);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(list_);
    transfer_dialogs::AddOkCancelHelp(*this, layout, help::ImportExcel);
}

int TExcelSheetForm::sheetIndex() const {
    const int row = list_->currentRow();
    // Qt reports -1 when no row is current, for instance in an empty list; index 0 is returned
    // then.
    return row < 0 ? 0 : row;
}

void TExcelSheetForm::setSheetIndex(int index) {
    list_->setCurrentRow(index);
}
