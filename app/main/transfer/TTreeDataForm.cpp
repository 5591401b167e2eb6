#include "options/core/OptionValues.h"

#include "main/transfer/TTreeDataForm.h"

#include "main/transfer/TransferDialogButtons.h"
#include "base/Locale.h"
#include "base/EntryEdits.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace tavrel::app;

namespace {

// Keys of a real number in the user's notation: digits, sign, exponent
// and the locale's decimal separator.
QValidator* numericKeys(QObject* parent) {
    const QString decimal = QRegularExpression::escape(QString(QChar::fromLatin1(LocaleDecimalSeparator())));
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+0-9eE") + decimal + "]*"),
                                           parent);
}

} // namespace

TTreeDataForm::TTreeDataForm(OptionValues& options, QWidget* parent)
    : TransferSettingsDialog(options, parent) {
    setWindowTitle(QStringLiteral("Tree Data"));
    setObjectName(QStringLiteral("TTreeDataForm"));
    const OptionValues& ov = options_;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TransferDialogButtons::radioBox(
        this, QStringLiteral("Units For Tree Data"),
        {"DBH, cm", "DBH, in", "Basal area, sq. cm", "Basal area, sq. dm", "Basal area, sq. in"},
        ov.TreeDataOptions.TreeDataUnits <= 4 ? ov.TreeDataOptions.TreeDataUnits : 0, UnitsRadioGroup));
    auto* form = new QFormLayout;
    QuadratSizeEdit = new QLineEdit(platform::fromFileText(ov.TreeDataOptions.QuadratSize), this);
    QuadratSizeEdit->setMaxLength(8);
    QuadratSizeEdit->setValidator(numericKeys(QuadratSizeEdit));
    form->addRow(QStringLiteral("Quadrat size in hectares ="), QuadratSizeEdit);
    layout->addLayout(form);
    ExcludeTreesCheckBox = new QCheckBox(QStringLiteral("Exclude trees below certain size"), this);
    ExcludeTreesCheckBox->setChecked(ov.TreeDataOptions.ExcludeTrees == 1);
    layout->addWidget(ExcludeTreesCheckBox);
    auto* cutoff = new QFormLayout;
    TreeCutoffEdit = new QLineEdit(platform::fromFileText(ov.TreeDataOptions.TreeCutOff), this);
    TreeCutoffEdit->setMaxLength(8);
    TreeCutoffEdit->setValidator(numericKeys(TreeCutoffEdit));
    cutoff->addRow(QStringLiteral("Tree size cutoff      <"), TreeCutoffEdit);
    layout->addLayout(cutoff);
    layout->addLayout(TransferDialogButtons::make(*this, help::ImportCompact));
}

void TTreeDataForm::accept() {
    if (!CheckRealEdit(QuadratSizeEdit->text(), false, 0.000001f, 10000000.0f)) {
        QuadratSizeEdit->setFocus();
        return;
    }
    if (ExcludeTreesCheckBox->isChecked() && !CheckRealEdit(TreeCutoffEdit->text(), false, 0.0f, 10000.0f)) {
        TreeCutoffEdit->setFocus();
        return;
    }
    OptionValues& ov = options_;
    ov.TreeDataOptions.TreeDataUnits = static_cast<std::uint16_t>(std::max(0, UnitsRadioGroup->checkedId()));
    ov.TreeDataOptions.QuadratSize = platform::toFileText(QuadratSizeEdit->text().trimmed(), 8);
    ov.TreeDataOptions.ExcludeTrees = ExcludeTreesCheckBox->isChecked() ? 1 : 0;
    ov.TreeDataOptions.TreeCutOff = platform::toFileText(TreeCutoffEdit->text().trimmed(), 8);
    QDialog::accept();
}
