#include "main/transfer/TCSVSimpleFormatForm.h"

#include "main/transfer/TransferDialogParts.h"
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
    field_ = new QComboBox(separators);
    field_->addItem(QStringLiteral("Comma ( , )"), QVariant(int(',')));
    field_->addItem(QStringLiteral("Semicolon ( ; )"), QVariant(int(';')));
    field_->addItem(QStringLiteral("Tab"), QVariant(int('\t')));
    field_->setCurrentIndex(std::max(0, field_->findData(QVariant(int(found.field)))));
    separatorForm->addRow(QStringLiteral("Field separator"), field_);
    decimal_ = new QComboBox(separators);
    decimal_->addItem(QStringLiteral("Point ( . )"), QVariant(int('.')));
    decimal_->addItem(QStringLiteral("Comma ( , )"), QVariant(int(',')));
    decimal_->setCurrentIndex(std::max(0, decimal_->findData(QVariant(int(found.decimal)))));
    separatorForm->addRow(QStringLiteral("Decimal mark"), decimal_);
    layout->addWidget(separators);

    const transfer_dialogs::RowNamesSource sourceParts = transfer_dialogs::MakeRowNamesSource(this);
    source_ = sourceParts.group;
    prefix_ = sourceParts.prefix;
    rowNumberLabel_ = sourceParts.rowNumberLabel;
    layout->addWidget(sourceParts.box);

    auto* contents = new QGroupBox(QStringLiteral("Spreadsheet Contents"), this);
    auto* form = new QFormLayout(contents);
    const transfer_dialogs::EntityNameEdits names = transfer_dialogs::AddEntityNameEdits(form, contents);
    rows_ = names.rows;
    cols_ = names.cols;
    layout->addWidget(contents);

    transfer_dialogs::AddOkCancelHelp(*this, layout, help::ImportCsv);

    source_->button(settings_.rowNamesSource == 1 ? 1 : 0)->setChecked(true);
    prefix_->setText(platform::fromFileText(settings_.rowNamesPrefix));
    rows_->setText(platform::fromFileText(settings_.rowsName));
    cols_->setText(platform::fromFileText(settings_.colsName));
    connect(source_, &QButtonGroup::idClicked, this, [this](int) { sourceChanged(); });
    sourceChanged();
}

void TCSVSimpleFormatForm::sourceChanged() {
    const bool generate = source_->checkedId() == 1;
    prefix_->setEnabled(generate);
    rowNumberLabel_->setEnabled(generate);
}

app::CsvSeparators TCSVSimpleFormatForm::separators() const {
    app::CsvSeparators chosen;
    chosen.field = static_cast<char>(field_->currentData().toInt());
    chosen.decimal = static_cast<char>(decimal_->currentData().toInt());
    return chosen;
}

bool TCSVSimpleFormatForm::checks() {
    if (separators().field == separators().decimal) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QStringLiteral("The decimal mark cannot also be the field separator."));
        decimal_->setFocus();
        return false;
    }
    QString rows = rows_->text();
    if (!app::CheckNotBlank(rows)) {
        rows_->setFocus();
        return false;
    }
    QString cols = cols_->text();
    if (!app::CheckNotBlank(cols)) {
        cols_->setFocus();
        return false;
    }
    const bool generate = source_->checkedId() == 1;
    QString prefix = prefix_->text().trimmed();
    if (generate && !transfer_dialogs::CheckRowNamesPrefix(prefix_, 12 - app::DecimalDigits(lastRow_)))
        return false;
    settings_.rowNamesSource = generate ? 1 : 0;
    settings_.rowNamesPrefix = platform::toFileText(prefix);
    settings_.rowsName = platform::toFileText(rows.trimmed(), 12);
    settings_.colsName = platform::toFileText(cols.trimmed(), 12);
    return true;
}

void TCSVSimpleFormatForm::done(int result) {
    if (result == QDialog::Accepted && !checks())
        return;
    QDialog::done(result);
}
