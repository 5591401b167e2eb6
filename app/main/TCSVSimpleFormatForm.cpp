/*
 * Asks where the row names of a CSV file come from and what its rows and columns are called, and
 * keeps the answers in the program settings. The constructor builds the fields and fills them from
 * settings_, and sourceChanged then enables the prefix field to suit the chosen source. Closing
 * goes through done, which on OK calls checks to test the fields and write them back. Settings
 * hold file text, so values pass through fromFileText on the way in and toFileText on the way out.
 */
#include "main/TCSVSimpleFormatForm.h"

#include "main/Utils.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "workbook/core/SimpleImport.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace app = tavrel::app;

TCSVSimpleFormatForm::TCSVSimpleFormatForm(const QString& slotName, app::ProgramSettings& settings,
                                           std::int64_t lastRow, QWidget* parent)
    : QDialog(parent), settings_(settings), lastRow_(lastRow) {
    setWindowTitle(slotName + QStringLiteral(" CSV Data Format"));
    auto* layout = new QVBoxLayout(this);

    auto* sourceBox = new QGroupBox(QStringLiteral("Source For Row Names"), this);
    auto* sourceLayout = new QVBoxLayout(sourceBox);
    source_ = new QButtonGroup(this);
    auto* fromFile = new QRadioButton(QStringLiteral("Read from file"), sourceBox);
    auto* generate = new QRadioButton(QStringLiteral("Generate successively numbered"), sourceBox);
    source_->addButton(fromFile, 0);
    source_->addButton(generate, 1);
    sourceLayout->addWidget(fromFile);
    auto* prefixRow = new QHBoxLayout;
    prefixRow->addWidget(generate);
    prefix_ = new QLineEdit(sourceBox);
    prefix_->setObjectName(QStringLiteral("RowNamesPrefixEdit"));
    prefixRow->addWidget(prefix_);
    rowNumberLabel_ = new QLabel(QStringLiteral(" + row number"), sourceBox);
    prefixRow->addWidget(rowNumberLabel_);
    sourceLayout->addLayout(prefixRow);
    sourceLayout->addWidget(
        new QLabel(QStringLiteral("e.g. Plot results in Plot0001, Plot0002, Plot0003, etc."), sourceBox));
    layout->addWidget(sourceBox);

    auto* contents = new QGroupBox(QStringLiteral("Spreadsheet Contents"), this);
    auto* form = new QFormLayout(contents);
    rows_ = new QLineEdit(contents);
    rows_->setObjectName(QStringLiteral("RowsNameEdit"));
    rows_->setMaxLength(12);
    rows_->setPlaceholderText(QStringLiteral("e.g. SUs, plots, stands"));
    cols_ = new QLineEdit(contents);
    cols_->setObjectName(QStringLiteral("ColsNameEdit"));
    cols_->setMaxLength(12);
    cols_->setPlaceholderText(QStringLiteral("e.g. species, variables"));
    form->addRow(QStringLiteral("Rows are"), rows_);
    form->addRow(QStringLiteral("Columns are"), cols_);
    layout->addWidget(contents);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { platform::ui().showHelp(QStringLiteral("10029")); });
    layout->addWidget(buttons);

    // A stored source other than 1 falls back to "Read from file", so one button is checked from
    // the start and checkedId gives 0 or 1.
    source_->button(settings_.rowNamesSource == 1 ? 1 : 0)->setChecked(true);
    prefix_->setText(platform::fromFileText(settings_.rowNamesPrefix));
    rows_->setText(platform::fromFileText(settings_.rowsName));
    cols_->setText(platform::fromFileText(settings_.colsName));
    connect(source_, &QButtonGroup::idClicked, this, [this](int) { sourceChanged(); });
    // idClicked comes from clicks, not from setChecked, so the first enabling of the prefix field
    // has to be done by hand.
    sourceChanged();
}

void TCSVSimpleFormatForm::sourceChanged() {
    const bool generate = source_->checkedId() == 1;
    prefix_->setEnabled(generate);
    rowNumberLabel_->setEnabled(generate);
}

// Tests the fields from top to bottom and stops at the first bad one, giving it the focus. Nothing
// is stored until all tests have passed, so a failed OK leaves settings_ as it was.
bool TCSVSimpleFormatForm::checks() {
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
    // The prefix matters only for generated names; with "Read from file" it may be blank or long
    // and is still stored below.
    if (generate) {
        QString p = prefix_->text();
        if (!app::CheckNotBlank(p)) {
            prefix_->setFocus();
            return false;
        }
        // Prefix and row number share 12 characters, so the longest row number sets the room left.
        // A lastRow_ of 250 has three digits and leaves 9, enough for "Plot".
        const int maximum = 12 - app::DecimalDigits(lastRow_);
        // The length is that of the converted file text, not of the QString. A negative maximum is
        // raised to 0 before the cast, which would otherwise turn it into a huge unsigned limit.
        if (platform::toFileText(prefix).size() > static_cast<std::size_t>(maximum < 0 ? 0 : maximum)) {
            platform::ui().messageBox(platform::MsgKind::Error,
                                      prefix + QStringLiteral(" prefix is too long\n\rMaximum length is ") +
                                          QString::number(maximum) + QStringLiteral(" characters"));
            prefix_->setFocus();
            return false;
        }
    }
    settings_.rowNamesSource = generate ? 1 : 0;
    settings_.rowNamesPrefix = platform::toFileText(prefix);
    settings_.rowsName = platform::toFileText(rows.trimmed(), 12);
    settings_.colsName = platform::toFileText(cols.trimmed(), 12);
    return true;
}

// accept and reject both end here. Returning without the base call keeps the dialog open after a
// failed check; Cancel skips the checks and leaves settings_ alone.
void TCSVSimpleFormatForm::done(int result) {
    if (result == QDialog::Accepted && !checks())
        return;
    QDialog::done(result);
}
