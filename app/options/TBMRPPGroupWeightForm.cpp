/*
 * Edits the blocked MRPP options through two sets of bindings, one for each record: distance,
 * commensuration and median alignment belong to the blocked record, exclusion and pairwise
 * comparisons to the MRPP record. The constructor makes the controls, registers the bindings and
 * then loads the held values. Defaults loads the same controls from the default records, and OK
 * writes both held records.
 */
#include "options/core/OptionValues.h"

#include "options/TBMRPPGroupWeightForm.h"

#include "base/DialogControls.h"
#include "options/RadioGroup.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QCheckBox>

using namespace tavrel::app;

namespace {
constexpr help::Topic MrbpHelpContext = help::BlockedMrpp;
// Distances are held as these codes and not as list positions, so the two must not be mixed.
constexpr int Euclidean = 3;
constexpr int SquaredEuclidean = 7;
} // namespace

TBMRPPGroupWeightForm::TBMRPPGroupWeightForm(tavrel::app::OptionValues& options, QWidget* parent)
    : OptionsDialog(QStringLiteral("Blocked MRPP (MRBP) Setup"), MrbpHelpContext, DefaultsKind::Single,
                    options, parent) {
    auto* distance = NewControl<RadioGroup>(
        this, "DistanceRadioGroup", QStringLiteral("Distance Measure"),
        QStringList{QStringLiteral("Euclidean (Pythagorean)"), QStringLiteral("Squared Euclidean")});
    auto* average = NewControl<QCheckBox>(this, "AverageCheckBox",
                                          QStringLiteral("Average distance function commensuration"));
    auto* median = NewControl<QCheckBox>(this, "MedianCheckBox", QStringLiteral("Median alignment"));
    auto* exclude = NewControl<QCheckBox>(this, "ExcludeCheckBox",
                                          QStringLiteral("Exclude one or more groups from comparison"));
    auto* pairwise =
        NewControl<QCheckBox>(this, "PairwiseCheckBox", QStringLiteral("Make pairwise comparisons"));
    for (QWidget* w : std::initializer_list<QWidget*>{distance, average, median, exclude, pairwise})
        body()->addWidget(w);
    // The index has to be converted, so this binding has its own load and store: a held 7 selects
    // the second button, and the second button stores 7.
    blocked_.add(
        [distance](const TBlockedMrppOptions& b) { distance->setIndex(DistanceIndex(b.BMRPPDistance)); },
        [distance](TBlockedMrppOptions& b) {
            b.BMRPPDistance = static_cast<std::uint16_t>(HeldDistance(distance->index()));
        });
    blocked_.flag(average, &TBlockedMrppOptions::BMRPPAverage);
    blocked_.flag(median, &TBlockedMrppOptions::BMRPPMedian);
    mrpp_.flag(exclude, &TMrppOptions::MRPPExclude);
    mrpp_.flag(pairwise, &TMrppOptions::MRPPPairwise);
    // Has to follow the bindings, which are what the load works through.
    LoadChoices(false);
}

int TBMRPPGroupWeightForm::DistanceIndex(int held) {
    // A held 3 gives 0, and 7 gives 7 - 6 = 1, the two positions in the list.
    return held == Euclidean ? 0 : held - 6;
}

int TBMRPPGroupWeightForm::HeldDistance(int index) {
    // Index 1 gives 7; every other index, a negative one included, gives 3.
    return index == 1 ? SquaredEuclidean : Euclidean;
}

void TBMRPPGroupWeightForm::LoadChoices(bool defaults) {
    const OptionValues& ov = options_;
    // Both records switch together, so Defaults also resets the exclusion and pairwise boxes. The
    // held options are only read here and change in Store.
    blocked_.load(defaults ? ov.DefaultBlockedMrppOptions : ov.BlockedMrppOptions);
    mrpp_.load(defaults ? ov.DefaultMrppOptions : ov.MrppOptions);
}

void TBMRPPGroupWeightForm::Store() {
    blocked_.store(options_.BlockedMrppOptions);
    mrpp_.store(options_.MrppOptions);
}

void TBMRPPGroupWeightForm::LoadDefaults() {
    LoadChoices(true);
}
