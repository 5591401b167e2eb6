// Distributions set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TDistributionsForm.h"

#include "base/DialogControls.h"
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

#include <tuple>

using namespace tavrel::app;

// Builds the controls first, then the switching rule, then the bindings, and loads the stored
// values last. The order matters: the rule and the bindings hold pointers to the controls, and the
// load needs the variable list already filled to find the stored name in it.
TDistributionsForm::TDistributionsForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                       int slot, char decimalSeparator, QWidget* parent)
    : TableOptionsDialog(QStringLiteral("Distributions"), help::Distributions, DefaultsKind::None, options,
                         table, parent) {
    variable_ = NewControl<QComboBox>(this, "VariableComboBox");
    curveSteps_ = NewControl<QLineEdit>(this, "CurveStepsEdit");
    curveSteps_->setMaxLength(3);
    SetDigitFilter(curveSteps_);
    auto* curveStepsLabel = NewControl<QLabel>(this, "CurveStepsLabel", QStringLiteral("Curve steps"));
    auto* top = new QFormLayout;
    top->addRow(new QLabel(QStringLiteral("Variable"), this), variable_);
    top->addRow(curveStepsLabel, curveSteps_);
    body()->addLayout(top);

    auto* type =
        NewControl<RadioGroup>(this, "DistributionTypeRadioGroup", QStringLiteral("Distribution Type"),
                               QStringList{QStringLiteral("Continuous"), QStringLiteral("Discrete ")});
    body()->addWidget(type);

    auto* lognormalBox = NewControl<QGroupBox>(this, "LognormalGroupBox",
                                               QStringLiteral("Constant For Lognormal Distribution"));
    auto* lognormal = new QVBoxLayout(lognormalBox);
    lognormal->addWidget(new QLabel(QStringLiteral("log(x + constant)"), lognormalBox));
    auto* method = NewControl<RadioGroup>(lognormalBox, "LognormalMethodRadioGroup", QStringLiteral("Method"),
                                          QStringList{QStringLiteral("Automatic"), QStringLiteral("Manual")});
    lognormal->addWidget(method);
    constant_ = NewControl<QLineEdit>(lognormalBox, "ConstantEdit");
    constant_->setMaxLength(8);
    SetRealFilter(constant_, decimalSeparator);
    auto* constantLabel = NewControl<QLabel>(lognormalBox, "ConstantLabel", QStringLiteral("Constant ="));
    auto* constant = new QFormLayout;
    constant->addRow(constantLabel, constant_);
    lognormal->addLayout(constant);
    body()->addWidget(lognormalBox);

    fixedPercent_ = NewControl<QLineEdit>(this, "DistributionsFixedPercentEdit");
    fixedPercent_->setMaxLength(5);
    SetRealFilter(fixedPercent_, decimalSeparator);
    auto* fixedPercentLabel = NewControl<QLabel>(
        this, "FixedPercentLabel", QStringLiteral("Percent of range, fixed width for Kernel 4 "));
    auto* percent = new QFormLayout;
    percent->addRow(fixedPercentLabel, fixedPercent_);
    body()->addLayout(percent);

    // The quantitative columns, in column order.
    const TChildParams& matrix = table_.record(slot);
    // Names and types are parallel lists, and the size test keeps a shorter type list from being
    // read past its end. A column without a type is left out: with names A, B and C and only the
    // types Q and Q, the box offers A and B.
    for (std::size_t c = 0; c < matrix.columnNames.size(); ++c)
        if (c < matrix.columnTypes.size() && matrix.columnTypes[c] == "Q")
            variable_->addItem(platform::fromFileText(matrix.columnNames[c]));

    // Copies the pointers to controls that are no members, such as the two radio groups and the
    // labels, so the rule still works after the constructor has returned. The constant depends on
    // both groups: Continuous with Manual switches it on, while Discrete switches it off even if
    // Manual is still chosen.
    updateEnabled_ = [=, this] {
        const bool continuous = type->index() == 0;
        lognormalBox->setEnabled(continuous);
        method->setEnabled(continuous);
        const bool manual = continuous && method->index() == 1;
        constant_->setEnabled(manual);
        constantLabel->setEnabled(manual);
        for (QWidget* w :
             std::initializer_list<QWidget*>{curveSteps_, curveStepsLabel, fixedPercent_, fixedPercentLabel})
            w->setEnabled(continuous);
    };

    using R = TDistributionsOptions;
    // A single variable is selected whatever name is stored. Otherwise the stored name must be in
    // the list; findText gives -1 for a name from another matrix or for an empty list, which
    // leaves nothing selected and makes ChecksPass ask for a variable.
    fields_.add(
        [this](const R& v) {
            if (variable_->count() == 1)
                variable_->setCurrentIndex(0);
            else
                variable_->setCurrentIndex(
                    variable_->findText(platform::fromFileText(v.DistributionVariable), Qt::MatchExactly));
        },
        [this](R& v) { v.DistributionVariable = platform::toFileText(variable_->currentText()); });
    fields_.choice(type, &R::DistributionType);
    fields_.choice(method, &R::LognormalMethod);
    // Entries that are switched off keep their stored values.
    const std::tuple<QLineEdit*, std::string R::*, int> entries[] = {{curveSteps_, &R::CurveSteps, 3},
                                                                     {constant_, &R::LognormalConstant, 8},
                                                                     {fixedPercent_, &R::FixedPercent, 5}};
    // The lambdas copy the edit, the field and the width, because they run long after this loop
    // and its table are gone. Loading fills the text of a switched-off entry too, so its old value
    // is there when the user switches it on.
    for (const auto& [edit, field, width] : entries)
        fields_.add([edit, field](const R& v) { edit->setText(platform::fromFileText(v.*field)); },
                    [edit, field, width](R& v) {
                        if (edit->isEnabled())
                            v.*field = platform::toFileText(edit->text().left(width));
                    });
    // Loading comes before the connections, so changes to the radio groups made by the load do not
    // call UpdateEnabled.
    fields_.load(options_.DistributionsOptions);
    connect(type, &RadioGroup::indexChanged, this, [this] { UpdateEnabled(); });
    connect(method, &RadioGroup::indexChanged, this, [this] { UpdateEnabled(); });
    // Sets the first enabled state from the loaded choices. ChecksPass and the entry bindings ask
    // isEnabled, so a state that did not match the radio groups would check or store the wrong
    // entries.
    UpdateEnabled();
    FitToScreen();
}

// The constructor must have set updateEnabled_ before this is called, since calling an empty
// std::function throws.
void TDistributionsForm::UpdateEnabled() {
    updateEnabled_();
}

// Switched-off entries are passed over, so leftover text in them cannot block the dialog; the
// bindings do not store that text either. With Discrete chosen only the variable is checked.
bool TDistributionsForm::ChecksPass() {
    // The index is -1 while no variable is selected. This case shows its own message and returns
    // false directly instead of going through Refuse.
    if (variable_->currentIndex() < 0) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QStringLiteral("You did not select a distribution variable."));
        return false;
    }
    // The upper bound 999 is the largest number that fits the entry's three characters.
    if (curveSteps_->isEnabled() && !CheckIntegerEdit(curveSteps_->text(), 10, 999, false))
        return Refuse(curveSteps_);
    // 2147483648 is the single-precision number nearest to 2147483647.
    if (constant_->isEnabled() && !CheckRealEdit(constant_->text(), false, 0.0f, 2147483648.0f))
        return Refuse(constant_);
    if (fixedPercent_->isEnabled() && !CheckRealEdit(fixedPercent_->text(), false, 1.0f, 100.0f))
        return Refuse(fixedPercent_);
    return true;
}

void TDistributionsForm::Store() {
    // For a switched-off entry the record keeps the value it had, so changing to Discrete does not
    // lose the curve settings of the continuous kind.
    fields_.store(options_.DistributionsOptions);
}
