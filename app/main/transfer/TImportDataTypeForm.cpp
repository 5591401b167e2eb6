#include "options/core/OptionValues.h"

#include "main/transfer/TImportDataTypeForm.h"

#include "main/transfer/TransferDialogButtons.h"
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
    const OptionValues& ov = options_;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TransferDialogButtons::radioBox(
        this, QStringLiteral("Data Type"),
        {"List of individual trees", "Quantitative (sample x species)", "Presence list"},
        ov.ImportOptions.ImportDataType <= 2 ? ov.ImportOptions.ImportDataType : 1, DataTypeGroup));
    AggregateCheckBox = new QCheckBox(QStringLiteral("Aggregate sample units on entry"), this);
    AggregateCheckBox->setChecked(ov.ImportOptions.ImportAggregate == 1);
    SpeciesListCheckBox = new QCheckBox(QStringLiteral("List species file"), this);
    SpeciesListCheckBox->setChecked(ov.ImportOptions.SpeciesList == 1);
    layout->addWidget(AggregateCheckBox);
    layout->addWidget(SpeciesListCheckBox);
    auto* names = new QFormLayout;
    RowNameEdit = new QLineEdit(platform::fromFileText(ov.ImportOptions.ImportRowName), this);
    ColNameEdit = new QLineEdit(platform::fromFileText(ov.ImportOptions.ImportColName), this);
    names->addRow(QStringLiteral("Name for rows (eg. plots, stands)            ="), RowNameEdit);
    names->addRow(QStringLiteral("Name for columns (eg. lichens, species)  ="), ColNameEdit);
    layout->addLayout(names);
    layout->addLayout(TransferDialogButtons::make(*this, help::ImportCompact));
}

void TImportDataTypeForm::accept() {
    QString row = RowNameEdit->text(), col = ColNameEdit->text();
    if (!CheckNotBlank(row)) {
        RowNameEdit->setFocus();
        return;
    }
    if (!CheckNotBlank(col)) {
        ColNameEdit->setFocus();
        return;
    }
    OptionValues& ov = options_;
    ov.ImportOptions.ImportDataType = static_cast<std::uint16_t>(std::max(0, DataTypeGroup->checkedId()));
    ov.ImportOptions.ImportAggregate = AggregateCheckBox->isChecked() ? 1 : 0;
    ov.ImportOptions.SpeciesList = SpeciesListCheckBox->isChecked() ? 1 : 0;
    ov.ImportOptions.ImportRowName = platform::toFileText(row).substr(0, 12);
    ov.ImportOptions.ImportColName = platform::toFileText(col).substr(0, 12);
    QDialog::accept();
}
