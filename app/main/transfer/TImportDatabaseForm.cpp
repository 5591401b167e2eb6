#include "options/core/OptionValues.h"

#include "main/transfer/TImportDatabaseForm.h"

#include "main/transfer/TransferDialogButtons.h"
#include "base/EntryEdits.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace tavrel::app;

TImportDatabaseForm::TImportDatabaseForm(OptionValues& options, QWidget* parent)
    : TransferSettingsDialog(options, parent) {
    setWindowTitle(QStringLiteral("List (Database) Format"));
    setObjectName(QStringLiteral("TImportDatabaseForm"));
    const TDatabaseImportOptions& o = options_.DatabaseImportOptions;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TransferDialogButtons::radioBox(
        this, QStringLiteral("Method"), {"Create Species Spreadsheet", "Create List Format Spreadsheet"},
        o.ImpDbsMethod == 1 ? 1 : 0, MethodRadioGroup));
    FirstLineCheckBox = new QCheckBox(QStringLiteral("Read field names from first line"), this);
    FirstLineCheckBox->setChecked(o.ImpDbsFirstLine == 1);
    layout->addWidget(FirstLineCheckBox);
    ContentsGroup = new QGroupBox(QStringLiteral("Spreadsheet Contents"), this);
    auto* contents = new QFormLayout(ContentsGroup);
    RowsEdit = new QLineEdit(platform::fromFileText(o.ImpDbsRows), ContentsGroup);
    ColsEdit = new QLineEdit(platform::fromFileText(o.ImpDbsCols), ContentsGroup);
    contents->addRow(QStringLiteral("Rows are"), RowsEdit);
    contents->addRow(QStringLiteral("Columns are"), ColsEdit);
    layout->addWidget(ContentsGroup);
    auto* delimiters = new QGroupBox(QStringLiteral("Delimiters"), this);
    auto* grid = new QGridLayout(delimiters);
    auto box = [&](const char* text, std::uint16_t value, int row, int col) {
        auto* c = new QCheckBox(QString::fromLatin1(text), delimiters);
        c->setChecked(value == 1);
        grid->addWidget(c, row, col);
        return c;
    };
    TabCheckBox = box("Tab", o.ImpDbsTab, 0, 0);
    CommaCheckBox = box("Comma", o.ImpDbsComma, 1, 0);
    SemicolonCheckBox = box("Semicolon", o.ImpDbsSemicolon, 2, 0);
    SpaceCheckBox = box("Space", o.ImpDbsSpace, 0, 1);
    DoubleQuotesCheckBox = box("Double quotes", o.ImpDbsDoubleQuotes, 1, 1);
    SingleQuotesCheckBox = box("Single quotes", o.ImpDbsSingleQuotes, 2, 1);
    layout->addWidget(delimiters);
    layout->addLayout(TransferDialogButtons::make(*this, help::ImportDatabaseList));
    connect(MethodRadioGroup, &QButtonGroup::idClicked, this, [this] { UpdateEnabling(); });
    connect(FirstLineCheckBox, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
    UpdateEnabling();
}

void TImportDatabaseForm::UpdateEnabling() {
    const bool species = MethodRadioGroup->checkedId() != 1;
    FirstLineCheckBox->setEnabled(species);
    ContentsGroup->setEnabled(!species || !FirstLineCheckBox->isChecked());
}

void TImportDatabaseForm::accept() {
    QString rows = RowsEdit->text().trimmed(), cols = ColsEdit->text().trimmed();
    if (ContentsGroup->isEnabled()) {
        if (!CheckNotBlank(rows)) {
            RowsEdit->setFocus();
            return;
        }
        if (!CheckNotBlank(cols)) {
            ColsEdit->setFocus();
            return;
        }
    }
    TDatabaseImportOptions& o = options_.DatabaseImportOptions;
    o.ImpDbsMethod = MethodRadioGroup->checkedId() == 1 ? 1 : 0;
    o.ImpDbsFirstLine = FirstLineCheckBox->isChecked() ? 1 : 0;
    o.ImpDbsRows = platform::toFileText(rows).substr(0, 12);
    o.ImpDbsCols = platform::toFileText(cols).substr(0, 12);
    o.ImpDbsTab = TabCheckBox->isChecked() ? 1 : 0;
    o.ImpDbsComma = CommaCheckBox->isChecked() ? 1 : 0;
    o.ImpDbsSemicolon = SemicolonCheckBox->isChecked() ? 1 : 0;
    o.ImpDbsSpace = SpaceCheckBox->isChecked() ? 1 : 0;
    o.ImpDbsDoubleQuotes = DoubleQuotesCheckBox->isChecked() ? 1 : 0;
    o.ImpDbsSingleQuotes = SingleQuotesCheckBox->isChecked() ? 1 : 0;
    QDialog::accept();
}
