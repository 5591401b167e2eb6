#include "options/core/OptionValues.h"

#include "options/TMRPPGroupWeightForm.h"

#include "matrix/SlotRefusals.h"
#include "matrix/core/TChildParams.h"
#include "options/DistanceMeasures.h"
#include "options/RadioGroup.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QCheckBox>

using namespace tavrel::app;

namespace {
constexpr help::Topic MrppHelpContext = help::Mrpp;
}

TMRPPGroupWeightForm::TMRPPGroupWeightForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                           QWidget* parent)
    : RecordSetupDialog(QStringLiteral("MRPP Setup"), MrppHelpContext, options, table,
                        options.DefaultMrppOptions, parent) {
    DistanceRadioGroup = new RadioGroup(QStringLiteral("Distance Measure"), DistanceMeasureNames(), this);
    OptionRadioGroup = new RadioGroup(QStringLiteral("Weighting Of Groups"),
                                      {QStringLiteral("n/sum(n)               (recommended)"),
                                       QStringLiteral("n-1/sum(n-1)"),
                                       QStringLiteral("1/g                       (not recommended)"),
                                       QStringLiteral("n(n-1)/sum(n(n-1))  (not recommended)")},
                                      this);
    ExcludeCheckBox = new QCheckBox(QStringLiteral("Exclude one or more groups from comparison"), this);
    PairwiseCheckBox = new QCheckBox(QStringLiteral("Make pairwise comparisons"), this);
    TransformCheckBox = new QCheckBox(QStringLiteral("Rank transform distance matrix"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{DistanceRadioGroup, OptionRadioGroup, ExcludeCheckBox,
                                                      PairwiseCheckBox, TransformCheckBox})
        body()->addWidget(w);
    LoadChoices(options_.MrppOptions);
}

void TMRPPGroupWeightForm::LoadChoices(const TMrppOptions& v) {
    DistanceRadioGroup->setIndex(v.MRPPDistance);
    OptionRadioGroup->setIndex(v.MRPPWeight);
    ExcludeCheckBox->setChecked(v.MRPPExclude == 1);
    PairwiseCheckBox->setChecked(v.MRPPPairwise == 1);
    TransformCheckBox->setChecked(v.MRPPTransform == 1);
}

bool TMRPPGroupWeightForm::ChecksPass() {
    // Groups from the main matrix: its one categorical column may be the
    // grouping variable itself, no more.
    if (DistanceRadioGroup->index() < 9 && options_.MRPPGroupingMatrix == 0 &&
        RejectSeveralCategoricalForDistance(table_, MainSlot))
        return Refuse(DistanceRadioGroup);
    return true;
}

void TMRPPGroupWeightForm::Store() {
    TMrppOptions& v = options_.MrppOptions;
    auto flag = [](const QCheckBox* c) -> std::uint16_t { return c->isChecked() ? 1 : 0; };
    v.MRPPDistance = static_cast<std::uint16_t>(std::max(DistanceRadioGroup->index(), 0));
    v.MRPPWeight = static_cast<std::uint16_t>(std::max(OptionRadioGroup->index(), 0));
    v.MRPPExclude = flag(ExcludeCheckBox);
    v.MRPPPairwise = flag(PairwiseCheckBox);
    v.MRPPTransform = flag(TransformCheckBox);
}
