// Random-numbers dialog.
#include "options/TRandomNumbersForm.h"

#include "base/DecimalEntry.h"
#include "base/DialogControls.h"
#include "base/EntryEdits.h"
#include "options/RadioGroup.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {
// Gathers the seed source, the user's seed and the number of runs in the dialog's own controls and
// touches no option record. The caller sets defaults, minimum runs and present values first, then
// reads the texts back. ApplySource ties the seed entry to the chosen source, and ChecksPass tests
// just the entries that are in force.
constexpr help::Topic RandomNumbersHelpContext = help::NmsRandomNumbers;
}

TRandomNumbersForm::TRandomNumbersForm(QWidget* parent)
    : SetupDialog(QStringLiteral("NMS Random Numbers"), RandomNumbersHelpContext, DefaultsKind::Single,
                  parent) {
    source_ = NewControl<RadioGroup>(
        this, "SourceRadioGroup", QStringLiteral("Source For Random Number Seeds"),
        QStringList{QStringLiteral("Use time of day"), QStringLiteral("User supplied seed")});
    body()->addWidget(source_);
    auto* form = new QFormLayout;
    seedLabel_ = NewControl<QLabel>(this, "UserSeedLabel", QStringLiteral("User supplied seed integer  ="));
    seed_ = NewControl<QLineEdit>(this, "SeedOneEdit");
    // Four digits match the highest seed accepted, 9999.
    seed_->setMaxLength(4);
    SetDigitFilter(seed_);
    form->addRow(seedLabel_, seed_);
    runsLabel_ = NewControl<QLabel>(this, "RandomizedRunsLabel", QStringLiteral("Number of runs ="));
    runs_ = NewControl<QLineEdit>(this, "RandomizationRunsEdit");
    runs_->setMaxLength(5);
    tavrel::app::RefuseKeysAtTheLimitVisibly(runs_);
    form->addRow(runsLabel_, runs_);
    body()->addLayout(form);
    connect(source_, &RadioGroup::indexChanged, this, [this] { ApplySource(); });
    ApplySource();
}

void TRandomNumbersForm::SetRunsEnabled(bool enabled) {
    runsLabel_->setEnabled(enabled);
    runs_->setEnabled(enabled);
}

bool TRandomNumbersForm::RunsEnabled() const {
    return runs_->isEnabled();
}

void TRandomNumbersForm::Load(std::uint16_t source, const QString& seed, const QString& runs) {
    source_->setIndex(source);
    seed_->setText(seed);
    runs_->setText(runs);
    // Called directly so that the seed entry fits the source even if setIndex changed nothing.
    ApplySource();
}

void TRandomNumbersForm::SetDefaults(std::uint16_t source, const QString& runs) {
    defaultSource_ = source;
    defaultRuns_ = runs;
}

std::uint16_t TRandomNumbersForm::Source() const {
    // No choice gives index -1, which the cast alone would turn into 65535.
    return static_cast<std::uint16_t>(std::max(source_->index(), 0));
}

QString TRandomNumbersForm::Seed() const {
    return seed_->text();
}

QString TRandomNumbersForm::Runs() const {
    return runs_->text();
}

void TRandomNumbersForm::ApplySource() {
    const bool user = source_->index() == 1;
    seedLabel_->setEnabled(user);
    seed_->setEnabled(user);
}

bool TRandomNumbersForm::ChecksPass() {
    // Under time of day the seed text is not used, so whatever it holds passes.
    if (source_->index() == 1 && !tavrel::app::CheckIntegerEdit(seed_->text(), 1, 9999, false))
        return Refuse(seed_);
    // The entry takes five characters, so 99999 can be typed and the upper limit has to be tested
    // here.
    if (RunsEnabled() && !tavrel::app::CheckIntegerEdit(runs_->text(), minimumRuns_, 15999, false))
        return Refuse(runs_);
    return true;
}

// The seed text stays as typed; only the source and the runs have defaults.
void TRandomNumbersForm::LoadDefaults() {
    source_->setIndex(defaultSource_);
    runs_->setText(defaultRuns_);
    ApplySource();
}
