#include "options/core/OptionValues.h"

#include "main/transfer/TExportDatabaseForm.h"

#include "main/transfer/TransferDialogButtons.h"
#include "help/core/HelpTopics.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace tavrel::app;

TExportDatabaseForm::TExportDatabaseForm(OptionValues& options, bool compact, QWidget* parent)
    : TransferSettingsDialog(options, parent) {
    setWindowTitle(compact ? QStringLiteral("Compact Data Format")
                           : QStringLiteral("List (Database) Format"));
    setObjectName(QStringLiteral("TExportDatabaseForm"));
    const TDatabaseExportOptions& o = options_.DatabaseExportOptions;
    auto* layout = new QVBoxLayout(this);
    NumbersRadioGroup = TransferDialogButtons::radioBox(this, QStringLiteral("Write Numbers As"),
                                                        {"Integers", "Real Numbers", "Scientific Notation"},
                                                        o.ExpDbsNumbers, Numbers);
    layout->addWidget(NumbersRadioGroup);
    DelimiterRadioGroup = TransferDialogButtons::radioBox(
        this, QStringLiteral("Delimiter"), {"Tab", "Comma", "Space"}, o.ExpDbsDelimiter, Delimiter);
    QuotedStringsCheckBox = new QCheckBox(QStringLiteral("Quoted strings"), this);
    QuotedStringsCheckBox->setChecked(o.ExpDbsQuotedStrings == 1);
    OmitZerosCheckBox = new QCheckBox(QStringLiteral("Omit zeros"), this);
    OmitZerosCheckBox->setChecked(o.ExpDbsOmitZeros == 1);
    SingleLineCheckBox = new QCheckBox(QStringLiteral("Single line per row, comma delimited"), this);
    SingleLineCheckBox->setChecked(o.ExpSingleLine == 1);
    if (compact) {
        // The single-line box takes the place of the hidden controls.
        layout->addWidget(SingleLineCheckBox);
        layout->addWidget(DelimiterRadioGroup);
        layout->addWidget(QuotedStringsCheckBox);
        layout->addWidget(OmitZerosCheckBox);
        DelimiterRadioGroup->hide();
        QuotedStringsCheckBox->hide();
        OmitZerosCheckBox->hide();
    } else {
        layout->addWidget(DelimiterRadioGroup);
        layout->addWidget(QuotedStringsCheckBox);
        layout->addWidget(OmitZerosCheckBox);
        layout->addWidget(SingleLineCheckBox);
        SingleLineCheckBox->hide();
    }
    layout->addLayout(
        TransferDialogButtons::make(*this, compact ? help::ExportCompact : help::ExportDatabaseList));
    NumbersRadioGroup->setEnabled(!SingleLineCheckBox->isChecked());
    connect(SingleLineCheckBox, &QCheckBox::clicked, this, [this] {
        if (!SingleLineCheckBox->isHidden())
            NumbersRadioGroup->setEnabled(!SingleLineCheckBox->isChecked());
    });
}

void TExportDatabaseForm::accept() {
    TDatabaseExportOptions& o = options_.DatabaseExportOptions;
    o.ExpDbsNumbers = static_cast<std::uint16_t>(std::max(0, Numbers->checkedId()));
    o.ExpDbsDelimiter = static_cast<std::uint16_t>(std::max(0, Delimiter->checkedId()));
    o.ExpDbsQuotedStrings = QuotedStringsCheckBox->isChecked() ? 1 : 0;
    o.ExpDbsOmitZeros = OmitZerosCheckBox->isChecked() ? 1 : 0;
    o.ExpSingleLine = SingleLineCheckBox->isChecked() ? 1 : 0;
    QDialog::accept();
}
