// Profiler distance measures dialog.
#include "options/TProfilerDistancesForm.h"

#include "matrix/core/TChildParams.h"
#include "options/DistanceMeasures.h"
#include "options/RadioGroup.h"
#include "options/core/AdvisorOptionsFile.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QHBoxLayout>

using namespace tavrel::app;

namespace {
constexpr int Sorensen = 0;
constexpr int Gower = 9;
} // namespace

TProfilerDistancesForm::TProfilerDistancesForm(tavrel::app::AdvisorOptions& advisor,
                                               tavrel::app::SlotTable& table, QWidget* parent)
    : SetupDialog(QStringLiteral("Profiler Distance Measures"), help::Profiler, DefaultsKind::None, parent),
      advisor_(advisor) {
    const TProfileOptions& p = advisor_.Profile;
    MainDistanceRadioGroup =
        new RadioGroup(QStringLiteral("Main Matrix Distance Measure"), DistanceMeasureNames(), this);
    SecondDistanceRadioGroup =
        new RadioGroup(QStringLiteral("Second Matrix Distance Measure"), DistanceMeasureNames(), this);
    MainDistanceRadioGroup->setIndex(p.MainAbundance == 1 ? Sorensen : Gower);
    SecondDistanceRadioGroup->setIndex(p.SecondAbundance == 1 ? Sorensen : Gower);
    SecondDistanceRadioGroup->setEnabled(table.record(SecondSlot).window != nullptr);
    auto* row = new QHBoxLayout;
    row->addWidget(MainDistanceRadioGroup);
    row->addWidget(SecondDistanceRadioGroup);
    body()->addLayout(row);
    FitToScreen();
}

void TProfilerDistancesForm::Store() {
    TProfileOptions& p = advisor_.Profile;
    p.MainDistance = static_cast<std::uint16_t>(std::max(MainDistanceRadioGroup->index(), 0));
    p.SecondDistance = static_cast<std::uint16_t>(std::max(SecondDistanceRadioGroup->index(), 0));
}
