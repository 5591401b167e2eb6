/*
 * Builds one dialog in two shapes, chosen by the compact flag, over one set of export options. The
 * constructor creates the same controls in both shapes, hides those the shape does not use, binds
 * the five options to them and then loads the stored values. From there the single-line box
 * governs whether the number format can be changed. The options are written back only in accept(),
 * so Cancel leaves them as they were.
 */
#include "options/core/OptionValues.h"

#include "main/transfer/TExportDatabaseForm.h"

#include "base/DialogControls.h"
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
    auto* layout = new QVBoxLayout(this);
    QButtonGroup* numbers = nullptr;
    QButtonGroup* delimiter = nullptr;
    // radioBox() creates the button group and hands it back through its last argument, so numbers
    // is null until this call returns.
    QGroupBox* numbersBox =
        TransferDialogButtons::radioBox(this, QStringLiteral("Write Numbers As"),
                                        {"Integers", "Real Numbers", "Scientific Notation"}, 0, numbers);
    numbersBox->setObjectName(QStringLiteral("NumbersRadioGroup"));
    numbers->setObjectName(QStringLiteral("Numbers"));
    layout->addWidget(numbersBox);
    QGroupBox* delimiterBox = TransferDialogButtons::radioBox(this, QStringLiteral("Delimiter"),
                                                              {"Tab", "Comma", "Space"}, 0, delimiter);
    delimiterBox->setObjectName(QStringLiteral("DelimiterRadioGroup"));
    delimiter->setObjectName(QStringLiteral("Delimiter"));
    auto* quoted = NewControl<QCheckBox>(this, "QuotedStringsCheckBox", QStringLiteral("Quoted strings"));
    auto* omitZeros = NewControl<QCheckBox>(this, "OmitZerosCheckBox", QStringLiteral("Omit zeros"));
    auto* singleLine = NewControl<QCheckBox>(this, "SingleLineCheckBox",
                                             QStringLiteral("Single line per row, comma delimited"));
    if (compact) {
        // The single-line box takes the place of the hidden controls.
        layout->addWidget(singleLine);
        layout->addWidget(delimiterBox);
        layout->addWidget(quoted);
        layout->addWidget(omitZeros);
        // A widget hidden explicitly stays hidden when its parent is shown, and it takes no room
        // in the layout.
        delimiterBox->hide();
        quoted->hide();
        omitZeros->hide();
    } else {
        layout->addWidget(delimiterBox);
        layout->addWidget(quoted);
        layout->addWidget(omitZeros);
        layout->addWidget(singleLine);
        singleLine->hide();
    }
    layout->addLayout(
        TransferDialogButtons::make(*this, compact ? help::ExportCompact : help::ExportDatabaseList));

    // The bindings are the same in both shapes, so the hidden controls take part in load and store
    // as well. Button ids are positions in the radioBox() list, Comma being 1, so reordering the
    // labels would change what an id means.
    fields_.buttons(numbers, &TDatabaseExportOptions::ExpDbsNumbers);
    fields_.buttons(delimiter, &TDatabaseExportOptions::ExpDbsDelimiter);
    fields_.flag(quoted, &TDatabaseExportOptions::ExpDbsQuotedStrings);
    fields_.flag(omitZeros, &TDatabaseExportOptions::ExpDbsOmitZeros);
    fields_.flag(singleLine, &TDatabaseExportOptions::ExpSingleLine);
    fields_.load(options_.DatabaseExportOptions);

    // setChecked() does not emit clicked, so the state that load() leaves in the single-line box
    // has to be applied here once by hand. The connection below then follows the user's clicks.
    numbersBox->setEnabled(!singleLine->isChecked());
    connect(singleLine, &QCheckBox::clicked, this, [numbersBox, singleLine] {
        if (!singleLine->isHidden())
            numbersBox->setEnabled(!singleLine->isChecked());
    });
}

void TExportDatabaseForm::accept() {
    fields_.store(options_.DatabaseExportOptions);
    QDialog::accept();
}
