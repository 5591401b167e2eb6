// Random-numbers dialog.
#include "options/TRandomNumbersForm.h"

#include "base/EntryEdits.h"
#include "options/RadioGroup.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
constexpr help::Topic RandomNumbersHelpContext = help::NmsRandomNumbers;
}

TRandomNumbersForm::TRandomNumbersForm(QWidget* parent)
    : SetupDialog(QStringLiteral("NMS Random Numbers"), RandomNumbersHelpContext, DefaultsKind::Single,
                  parent) {
    SourceRadioGroup =
        new RadioGroup(QStringLiteral("Source For Random Number Seeds"),
                       {QStringLiteral("Use time of day"), QStringLiteral("User supplied seed")}, this);
    body()->addWidget(SourceRadioGroup);
    auto* form = new QFormLayout;
    UserSeedLabel = new QLabel(QStringLiteral("User supplied seed integer  ="), this);
    SeedOneEdit = new QLineEdit(this);
    SeedOneEdit->setMaxLength(4);
    SetDigitFilter(SeedOneEdit);
    form->addRow(UserSeedLabel, SeedOneEdit);
    RandomizedRunsLabel = new QLabel(QStringLiteral("Number of runs ="), this);
    RandomizationRunsEdit = new QLineEdit(this);
    RandomizationRunsEdit->setMaxLength(5);
    form->addRow(RandomizedRunsLabel, RandomizationRunsEdit);
    body()->addLayout(form);
    connect(SourceRadioGroup, &RadioGroup::indexChanged, this, [this] { ApplySource(); });
    ApplySource();
}

void TRandomNumbersForm::SetRunsEnabled(bool enabled) {
    RandomizedRunsLabel->setEnabled(enabled);
    RandomizationRunsEdit->setEnabled(enabled);
}

bool TRandomNumbersForm::RunsEnabled() const {
    return RandomizationRunsEdit->isEnabled();
}

void TRandomNumbersForm::Load(std::uint16_t source, const QString& seed, const QString& runs) {
    SourceRadioGroup->setIndex(source);
    SeedOneEdit->setText(seed);
    RandomizationRunsEdit->setText(runs);
    ApplySource();
}

void TRandomNumbersForm::ApplySource() {
    const bool user = SourceRadioGroup->index() == 1;
    UserSeedLabel->setEnabled(user);
    SeedOneEdit->setEnabled(user);
}

bool TRandomNumbersForm::ChecksPass() {
    if (SourceRadioGroup->index() == 1 && !tavrel::app::CheckIntegerEdit(SeedOneEdit->text(), 1, 9999, false))
        return Refuse(SeedOneEdit);
    if (RunsEnabled() &&
        !tavrel::app::CheckIntegerEdit(RandomizationRunsEdit->text(), minimumRuns_, 15999, false))
        return Refuse(RandomizationRunsEdit);
    return true;
}

void TRandomNumbersForm::LoadDefaults() {
    SourceRadioGroup->setIndex(DefaultSource);
    RandomizationRunsEdit->setText(DefaultRuns);
    ApplySource();
}
