/*
 * Asks for the separators and entity names of a CSV import, starting from the separators detected
 * in the file and the names kept in the program settings. The constructor fills the controls, and
 * a click on a row-names source passes through sourceChanged, which enables the matching fields.
 * OK leads through done to checks; when these pass, the names are stored in the settings, while
 * the separators stay in the combo boxes for the caller to read with separators.
 */
#include "main/transfer/TCSVSimpleFormatForm.h"

#include "main/transfer/TransferDialogParts.h"
#include "base/DialogControls.h"
#include "base/EntryEdits.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "workbook/core/SimpleImport.h"
#include "help/core/HelpTopics.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QVariant>

#include <algorithm>

namespace app = tavrel::app;

TCSVSimpleFormatForm::TCSVSimpleFormatForm(const QString& slotName, app::ProgramSettings& settings,
                                           std::int64_t lastRow, app::CsvSeparators found, QWidget* parent)
    : QDialog(parent), settings_(settings), lastRow_(lastRow) {
    setWindowTitle(slotName + QStringLiteral(" CSV Data Format"));
    auto* layout = new QVBoxLayout(this);

    // What the file itself uses, found from the separator that gives its
    // lines one number of fields; the user may know better.
    auto* separators = new QGroupBox(QStringLiteral("Separators Found In The File"), this);
    auto* separatorForm = new QFormLayout(separators);
    field_ = NewControl<QComboBox>(separators, "FieldSeparatorCombo");
    field_->addItem(QStringLiteral("Comma ( , )"), QVariant(int(',')));
    field_->addItem(QStringLiteral("Semicolon ( ; )"), QVariant(int(';')));
    field_->addItem(QStringLiteral("Tab"), QVariant(int('\t')));
    // findData gives -1 for a separator that is not in the list; the first entry, the comma, is
    // then selected.
    field_->setCurrentIndex(std::max(0, field_->findData(QVariant(int(found.field)))));
    separatorForm->addRow(QStringLiteral("Field separator"), field_);
    decimal_ = NewControl<QComboBox>(separators, "DecimalMarkCombo");
    decimal_->addItem(QStringLiteral("Point ( . )"), QVariant(int('.')));
    decimal_->addItem(QStringLiteral("Comma ( , )"), QVariant(int(',')));
    decimal_->setCurrentIndex(std::max(0, decimal_->findData(QVariant(int(found.decimal)))));
    separatorForm->addRow(QStringLiteral("Decimal mark"), decimal_);
    layout->addWidget(separators);

    source_ = transfer_dialogs::MakeRowNamesSource(this);
    layout->addWidget(source_.box);

    auto* contents = new QGroupBox(QStringLiteral("Spreadsheet Contents"), this);
    auto* form = new QFormLayout(contents);
    names_ = transfer_dialogs::AddEntityNameEdits(form, contents);
    layout->addWidget(contents);

    transfer_dialogs::AddOkCancelHelp(*this, layout, help::ImportCsv);

    transfer_dialogs::LoadImportNames(source_, names_, settings_);
    // idClicked fires on user clicks only, so the state loaded from the settings is applied by the
    // direct call that follows.
    connect(source_.group, &QButtonGroup::idClicked, this, [this](int) { sourceChanged(); });
    sourceChanged();
}

void TCSVSimpleFormatForm::sourceChanged() {
    // Button id 1 stands for generated row names; the prefix matters only then.
    const bool generate = source_.group->checkedId() == 1;
    source_.prefix->setEnabled(generate);
    source_.rowNumberLabel->setEnabled(generate);
}

app::CsvSeparators TCSVSimpleFormatForm::separators() const {
    app::CsvSeparators chosen;
    chosen.field = static_cast<char>(field_->currentData().toInt());
    chosen.decimal = static_cast<char>(decimal_->currentData().toInt());
    return chosen;
}

bool TCSVSimpleFormatForm::checks() {
    // With one character in both roles, 1,5 could be one number or two fields.
    if (separators().field == separators().decimal) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QStringLiteral("The decimal mark cannot also be the field separator."));
        decimal_->setFocus();
        return false;
    }
    if (!transfer_dialogs::ImportNamesGiven(names_))
        return false;
    // The prefix shares 12 characters with the row number: if the last row is 250, its three
    // digits leave 12 - 3 = 9 for the prefix.
    if (source_.group->checkedId() == 1 &&
        !transfer_dialogs::CheckRowNamesPrefix(source_.prefix, 12 - app::DecimalDigits(lastRow_)))
        return false;
    // Reached only after the checks above have passed, so a refused OK leaves the settings as they
    // were.
    transfer_dialogs::StoreImportNames(source_, names_, settings_);
    return true;
}

void TCSVSimpleFormatForm::done(int result) {
    // Returning without the base call keeps the dialog open for correction; Cancel skips the
    // checks.
    if (result == QDialog::Accepted && !checks())
        return;
    QDialog::done(result);
}
