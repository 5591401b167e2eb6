/*
 * Sets up MRPP by binding five controls to members of TMrppOptions, so that filling and storing
 * need no code per control. The distance measure is the only choice checked here, because it can
 * conflict with the columns of the main matrix. It is therefore kept as a member, while the other
 * controls are reached only through their bindings.
 */
#include "options/core/OptionValues.h"

#include "options/TMRPPGroupWeightForm.h"

#include "base/DialogControls.h"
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
    measure_ = NewControl<RadioGroup>(this, "DistanceRadioGroup", QStringLiteral("Distance Measure"),
                                      DistanceMeasureNames());
    auto* weighting = NewControl<RadioGroup>(
        this, "OptionRadioGroup", QStringLiteral("Weighting Of Groups"),
        QStringList{QStringLiteral("n/sum(n)               (recommended)"), QStringLiteral("n-1/sum(n-1)"),
                    QStringLiteral("1/g                       (not recommended)"),
                    QStringLiteral("n(n-1)/sum(n(n-1))  (not recommended)")});
    auto* exclude = NewControl<QCheckBox>(this, "ExcludeCheckBox",
                                          QStringLiteral("Exclude one or more groups from comparison"));
    auto* pairwise =
        NewControl<QCheckBox>(this, "PairwiseCheckBox", QStringLiteral("Make pairwise comparisons"));
    auto* transform =
        NewControl<QCheckBox>(this, "TransformCheckBox", QStringLiteral("Rank transform distance matrix"));
    for (QWidget* w : std::initializer_list<QWidget*>{measure_, weighting, exclude, pairwise, transform})
        body()->addWidget(w);
    // The bindings must be in place before LoadChoices fills the controls from the current
    // options.
    fields_.choice(measure_, &TMrppOptions::MRPPDistance);
    fields_.choice(weighting, &TMrppOptions::MRPPWeight);
    // This is the flag that the exclusion dialog and the indicator species setup also edit.
    fields_.flag(exclude, &TMrppOptions::MRPPExclude);
    fields_.flag(pairwise, &TMrppOptions::MRPPPairwise);
    fields_.flag(transform, &TMrppOptions::MRPPTransform);
    LoadChoices(options_.MrppOptions);
}

bool TMRPPGroupWeightForm::ChecksPass() {
    // Groups from the main matrix: its one categorical column may be the
    // grouping variable itself, no more.
    if (measure_->index() < 9 && options_.MRPPGroupingMatrix == 0 &&
        RejectSeveralCategoricalForDistance(table_, MainSlot))
        return Refuse(measure_);
    return true;
}

// Writes to the current options; the default record handed to the base class is not touched here.
void TMRPPGroupWeightForm::Store() {
    fields_.store(options_.MrppOptions);
}
