// Profiler distance measures dialog.
#include "options/TProfilerDistancesForm.h"

#include "base/DialogControls.h"
#include "matrix/core/TChildParams.h"
#include "options/DistanceMeasures.h"
#include "options/RadioGroup.h"
#include "options/core/AdvisorOptionsFile.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QHBoxLayout>

using namespace tavrel::app;

namespace {
// Button positions in the list from DistanceMeasureNames(); they have to change along with the
// order of that list.
constexpr int Sorensen = 0;
constexpr int Gower = 9;
} // namespace

TProfilerDistancesForm::TProfilerDistancesForm(tavrel::app::AdvisorOptions& advisor,
                                               tavrel::app::SlotTable& table, QWidget* parent)
    : SetupDialog(QStringLiteral("Profiler Distance Measures"), help::Profiler, DefaultsKind::None, parent),
      advisor_(advisor) {
    const TProfileOptions& p = advisor_.Profile;
    mainDistance_ =
        NewControl<RadioGroup>(this, "MainDistanceRadioGroup", QStringLiteral("Main Matrix Distance Measure"),
                               DistanceMeasureNames());
    secondDistance_ =
        NewControl<RadioGroup>(this, "SecondDistanceRadioGroup",
                               QStringLiteral("Second Matrix Distance Measure"), DistanceMeasureNames());
    // The starting measure comes from the abundance answer that TProfilerForm stores, not from
    // MainDistance: 1 selects button 0, any other value button 9.
    mainDistance_->setIndex(p.MainAbundance == 1 ? Sorensen : Gower);
    secondDistance_->setIndex(p.SecondAbundance == 1 ? Sorensen : Gower);
    // Without a window in the second slot the group is disabled, but it keeps its index, and Store
    // still writes it.
    secondDistance_->setEnabled(table.record(SecondSlot).window != nullptr);
    auto* row = new QHBoxLayout;
    row->addWidget(mainDistance_);
    row->addWidget(secondDistance_);
    body()->addLayout(row);
    FitToScreen();
}

void TProfilerDistancesForm::Store() {
    TProfileOptions& p = advisor_.Profile;
    // The lower bound matters because of the unsigned cast: an index of -1 would become 65535, and
    // here it becomes 0.
    p.MainDistance = static_cast<std::uint16_t>(std::max(mainDistance_->index(), 0));
    p.SecondDistance = static_cast<std::uint16_t>(std::max(secondDistance_->index(), 0));
}
