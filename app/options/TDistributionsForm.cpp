// Distributions set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TDistributionsForm.h"

#include "base/EntryEdits.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace tavrel::app;

TDistributionsForm::TDistributionsForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                       int slot, char decimalSeparator, QWidget* parent)
    : TableOptionsDialog(QStringLiteral("Distributions"), help::Distributions, DefaultsKind::None, options,
                         table, parent) {
    const TDistributionsOptions& v = options_.DistributionsOptions;
    VariableComboBox = new QComboBox(this);
    CurveStepsEdit = new QLineEdit(this);
    CurveStepsEdit->setMaxLength(3);
    SetDigitFilter(CurveStepsEdit);
    CurveStepsLabel = new QLabel(QStringLiteral("Curve steps"), this);
    auto* top = new QFormLayout;
    top->addRow(new QLabel(QStringLiteral("Variable"), this), VariableComboBox);
    top->addRow(CurveStepsLabel, CurveStepsEdit);
    body()->addLayout(top);

    DistributionTypeRadioGroup =
        new RadioGroup(QStringLiteral("Distribution Type"),
                       {QStringLiteral("Continuous"), QStringLiteral("Discrete ")}, this);
    body()->addWidget(DistributionTypeRadioGroup);

    LognormalGroupBox = new QGroupBox(QStringLiteral("Constant For Lognormal Distribution"), this);
    auto* lognormal = new QVBoxLayout(LognormalGroupBox);
    lognormal->addWidget(new QLabel(QStringLiteral("log(x + constant)"), LognormalGroupBox));
    LognormalMethodRadioGroup = new RadioGroup(
        QStringLiteral("Method"), {QStringLiteral("Automatic"), QStringLiteral("Manual")}, LognormalGroupBox);
    lognormal->addWidget(LognormalMethodRadioGroup);
    ConstantEdit = new QLineEdit(LognormalGroupBox);
    ConstantEdit->setMaxLength(8);
    SetRealFilter(ConstantEdit, decimalSeparator);
    ConstantLabel = new QLabel(QStringLiteral("Constant ="), LognormalGroupBox);
    auto* constant = new QFormLayout;
    constant->addRow(ConstantLabel, ConstantEdit);
    lognormal->addLayout(constant);
    body()->addWidget(LognormalGroupBox);

    DistributionsFixedPercentEdit = new QLineEdit(this);
    DistributionsFixedPercentEdit->setMaxLength(5);
    SetRealFilter(DistributionsFixedPercentEdit, decimalSeparator);
    FixedPercentLabel = new QLabel(QStringLiteral("Percent of range, fixed width for Kernel 4 "), this);
    auto* percent = new QFormLayout;
    percent->addRow(FixedPercentLabel, DistributionsFixedPercentEdit);
    body()->addLayout(percent);

    // The quantitative columns, in column order.
    const TChildParams& matrix = table_.record(slot);
    for (std::size_t c = 0; c < matrix.columnNames.size(); ++c)
        if (c < matrix.columnTypes.size() && matrix.columnTypes[c] == "Q")
            VariableComboBox->addItem(platform::fromFileText(matrix.columnNames[c]));
    if (VariableComboBox->count() == 1)
        VariableComboBox->setCurrentIndex(0);
    else
        VariableComboBox->setCurrentIndex(
            VariableComboBox->findText(platform::fromFileText(v.DistributionVariable), Qt::MatchExactly));

    CurveStepsEdit->setText(platform::fromFileText(v.CurveSteps));
    DistributionTypeRadioGroup->setIndex(v.DistributionType);
    LognormalMethodRadioGroup->setIndex(v.LognormalMethod);
    ConstantEdit->setText(platform::fromFileText(v.LognormalConstant));
    DistributionsFixedPercentEdit->setText(platform::fromFileText(v.FixedPercent));
    connect(DistributionTypeRadioGroup, &RadioGroup::indexChanged, this, [this] { UpdateEnabled(); });
    connect(LognormalMethodRadioGroup, &RadioGroup::indexChanged, this, [this] { UpdateEnabled(); });
    UpdateEnabled();
    FitToScreen();
}

void TDistributionsForm::UpdateEnabled() {
    const bool continuous = DistributionTypeRadioGroup->index() == 0;
    LognormalGroupBox->setEnabled(continuous);
    LognormalMethodRadioGroup->setEnabled(continuous);
    const bool manual = continuous && LognormalMethodRadioGroup->index() == 1;
    ConstantEdit->setEnabled(manual);
    ConstantLabel->setEnabled(manual);
    for (QWidget* w : std::initializer_list<QWidget*>{CurveStepsEdit, CurveStepsLabel,
                                                      DistributionsFixedPercentEdit, FixedPercentLabel})
        w->setEnabled(continuous);
}

bool TDistributionsForm::ChecksPass() {
    if (VariableComboBox->currentIndex() < 0) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QStringLiteral("You did not select a distribution variable."));
        return false;
    }
    if (CurveStepsEdit->isEnabled() && !CheckIntegerEdit(CurveStepsEdit->text(), 10, 999, false))
        return Refuse(CurveStepsEdit);
    // 2147483648 is the single-precision number nearest to 2147483647.
    if (ConstantEdit->isEnabled() && !CheckRealEdit(ConstantEdit->text(), false, 0.0f, 2147483648.0f))
        return Refuse(ConstantEdit);
    if (DistributionsFixedPercentEdit->isEnabled() &&
        !CheckRealEdit(DistributionsFixedPercentEdit->text(), false, 1.0f, 100.0f))
        return Refuse(DistributionsFixedPercentEdit);
    return true;
}

void TDistributionsForm::Store() {
    TDistributionsOptions& v = options_.DistributionsOptions;
    v.DistributionVariable = platform::toFileText(VariableComboBox->currentText());
    v.DistributionType = static_cast<std::uint16_t>(std::max(DistributionTypeRadioGroup->index(), 0));
    v.LognormalMethod = static_cast<std::uint16_t>(std::max(LognormalMethodRadioGroup->index(), 0));
    // Entries that are switched off keep their stored values.
    if (CurveStepsEdit->isEnabled())
        v.CurveSteps = platform::toFileText(CurveStepsEdit->text().left(3));
    if (ConstantEdit->isEnabled())
        v.LognormalConstant = platform::toFileText(ConstantEdit->text().left(8));
    if (DistributionsFixedPercentEdit->isEnabled())
        v.FixedPercent = platform::toFileText(DistributionsFixedPercentEdit->text().left(5));
}
