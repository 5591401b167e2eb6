#include "options/core/OptionValues.h"

#include "options/TBMRPPGroupWeightForm.h"

#include "options/RadioGroup.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QCheckBox>

using namespace tavrel::app;

namespace {
constexpr help::Topic MrbpHelpContext = help::BlockedMrpp;
constexpr int Euclidean = 3;
constexpr int SquaredEuclidean = 7;
} // namespace

TBMRPPGroupWeightForm::TBMRPPGroupWeightForm(tavrel::app::OptionValues& options, QWidget* parent)
    : OptionsDialog(QStringLiteral("Blocked MRPP (MRBP) Setup"), MrbpHelpContext, DefaultsKind::Single,
                    options, parent) {
    DistanceRadioGroup = new RadioGroup(
        QStringLiteral("Distance Measure"),
        {QStringLiteral("Euclidean (Pythagorean)"), QStringLiteral("Squared Euclidean")}, this);
    AverageCheckBox = new QCheckBox(QStringLiteral("Average distance function commensuration"), this);
    MedianCheckBox = new QCheckBox(QStringLiteral("Median alignment"), this);
    ExcludeCheckBox = new QCheckBox(QStringLiteral("Exclude one or more groups from comparison"), this);
    PairwiseCheckBox = new QCheckBox(QStringLiteral("Make pairwise comparisons"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{DistanceRadioGroup, AverageCheckBox, MedianCheckBox,
                                                      ExcludeCheckBox, PairwiseCheckBox})
        body()->addWidget(w);
    LoadChoices(false);
}

int TBMRPPGroupWeightForm::DistanceIndex(int held) {
    return held == Euclidean ? 0 : held - 6;
}

int TBMRPPGroupWeightForm::HeldDistance(int index) {
    return index == 1 ? SquaredEuclidean : Euclidean;
}

void TBMRPPGroupWeightForm::LoadChoices(bool defaults) {
    const OptionValues& ov = options_;
    const TBlockedMrppOptions& b = defaults ? ov.DefaultBlockedMrppOptions : ov.BlockedMrppOptions;
    const TMrppOptions& m = defaults ? ov.DefaultMrppOptions : ov.MrppOptions;
    DistanceRadioGroup->setIndex(DistanceIndex(b.BMRPPDistance));
    AverageCheckBox->setChecked(b.BMRPPAverage == 1);
    MedianCheckBox->setChecked(b.BMRPPMedian == 1);
    ExcludeCheckBox->setChecked(m.MRPPExclude == 1);
    PairwiseCheckBox->setChecked(m.MRPPPairwise == 1);
}

void TBMRPPGroupWeightForm::Store() {
    OptionValues& ov = options_;
    auto flag = [](const QCheckBox* c) -> std::uint16_t { return c->isChecked() ? 1 : 0; };
    ov.BlockedMrppOptions.BMRPPDistance =
        static_cast<std::uint16_t>(HeldDistance(DistanceRadioGroup->index()));
    ov.BlockedMrppOptions.BMRPPAverage = flag(AverageCheckBox);
    ov.BlockedMrppOptions.BMRPPMedian = flag(MedianCheckBox);
    ov.MrppOptions.MRPPExclude = flag(ExcludeCheckBox);
    ov.MrppOptions.MRPPPairwise = flag(PairwiseCheckBox);
}

void TBMRPPGroupWeightForm::LoadDefaults() {
    LoadChoices(true);
}
