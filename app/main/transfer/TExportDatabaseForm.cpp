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

namespace {

QGroupBox* radioGroup(QWidget* parent, const QString& title, std::initializer_list<const char*> items,
                      int checked, QButtonGroup*& group) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    int k = 0;
    for (const char* item : items) {
        auto* b = new QRadioButton(QString::fromLatin1(item), box);
        group->addButton(b, k);
        layout->addWidget(b);
        if (k == checked)
            b->setChecked(true);
        ++k;
    }
    if (!group->checkedButton())
        group->button(0)->setChecked(true);
    return box;
}

} // namespace

TExportDatabaseForm::TExportDatabaseForm(OptionValues& options, bool compact, QWidget* parent)
    : QDialog(parent), options_(options) {
    setWindowTitle(compact ? QStringLiteral("Compact Data Format")
                           : QStringLiteral("List (Database) Format"));
    setObjectName(QStringLiteral("TExportDatabaseForm"));
    const TDatabaseExportOptions& o = options_.DatabaseExportOptions;
    auto* layout = new QVBoxLayout(this);
    NumbersRadioGroup =
        radioGroup(this, QStringLiteral("Write Numbers As"),
                   {"Integers", "Real Numbers", "Scientific Notation"}, o.ExpDbsNumbers, Numbers);
    layout->addWidget(NumbersRadioGroup);
    DelimiterRadioGroup = radioGroup(this, QStringLiteral("Delimiter"), {"Tab", "Comma", "Space"},
                                     o.ExpDbsDelimiter, Delimiter);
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
