/*
 * Lets the user describe a compact data file before it is imported, working on the ImportOptions
 * record. The constructor binds the controls to the record's fields and fills them in one load. On
 * OK, accept() first tests the two names and then stores the whole set, so a refused OK changes no
 * option and keeps the dialog open.
 */
#include "options/core/OptionValues.h"

#include "main/transfer/TImportDataTypeForm.h"

#include "main/transfer/TransferDialogButtons.h"
#include "base/DialogControls.h"
#include "base/EntryEdits.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace tavrel::app;

TImportDataTypeForm::TImportDataTypeForm(OptionValues& options, QWidget* parent)
    : TransferSettingsDialog(options, parent) {
    setWindowTitle(QStringLiteral("Compact Format Setup"));
    setObjectName(QStringLiteral("TImportDataTypeForm"));
    auto* layout = new QVBoxLayout(this);
    QButtonGroup* dataType = nullptr;
    // Item 1, the quantitative type, is checked at first, the same item the binding below is given
    // as its fallback.
    layout->addWidget(TransferDialogButtons::radioBox(
        this, QStringLiteral("Data Type"),
        {"List of individual trees", "Quantitative (sample x species)", "Presence list"}, 1, dataType));
    dataType->setObjectName(QStringLiteral("DataTypeGroup"));
    auto* aggregate =
        NewControl<QCheckBox>(this, "AggregateCheckBox", QStringLiteral("Aggregate sample units on entry"));
    auto* speciesList =
        NewControl<QCheckBox>(this, "SpeciesListCheckBox", QStringLiteral("List species file"));
    layout->addWidget(aggregate);
    layout->addWidget(speciesList);
    auto* names = new QFormLayout;
    rowName_ = NewControl<QLineEdit>(this, "RowNameEdit");
    colName_ = NewControl<QLineEdit>(this, "ColNameEdit");
    names->addRow(QStringLiteral("Name for rows (eg. plots, stands)            ="), rowName_);
    names->addRow(QStringLiteral("Name for columns (eg. lichens, species)  ="), colName_);
    layout->addLayout(names);
    layout->addLayout(TransferDialogButtons::make(*this, help::ImportCompact));

    // A type beyond the three listed shows as quantitative.
    fields_.buttons(dataType, &TImportOptions::ImportDataType, 1);
    fields_.flag(aggregate, &TImportOptions::ImportAggregate);
    fields_.flag(speciesList, &TImportOptions::SpeciesList);
    fields_.text(rowName_, &TImportOptions::ImportRowName, 12);
    fields_.text(colName_, &TImportOptions::ImportColName, 12);
    // Loading comes after the last binding, since it is the bindings that tell it which controls
    // to fill.
    fields_.load(options_.ImportOptions);
}

void TImportDataTypeForm::accept() {
    // The checks run on copies of the texts, so the edits still show what the user typed if a name
    // is refused.
    QString row = rowName_->text(), col = colName_->text();
    // The row name is tested first: with both names blank, the focus goes to the row edit and the
    // column name is not looked at until the next OK.
    if (!CheckNotBlank(row)) {
        rowName_->setFocus();
        return;
    }
    if (!CheckNotBlank(col)) {
        colName_->setFocus();
        return;
    }
    fields_.store(options_.ImportOptions);
    QDialog::accept();
}
