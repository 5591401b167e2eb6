// Profiler set-up dialog.
#include "options/TProfilerForm.h"

#include "base/DialogControls.h"
#include "matrix/core/TChildParams.h"
#include "options/core/AdvisorOptionsFile.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QBoxLayout>
#include <QCheckBox>

using namespace tavrel::app;

TProfilerForm::TProfilerForm(tavrel::app::AdvisorOptions& advisor, tavrel::app::SlotTable& table,
                             QWidget* parent)
    : SetupDialog(QStringLiteral("Profiler Setup"), help::Profiler, DefaultsKind::None, parent),
      advisor_(advisor) {
    const TProfileOptions& p = advisor_.Profile;
    mainAbundance_ = NewControl<QCheckBox>(
        this, "MainAbundancePresenceDataCheckBox",
        QStringLiteral("Main matrix contains species abundance or presence absence data"));
    secondAbundance_ = NewControl<QCheckBox>(
        this, "SecondAbundancePresenceDataCheckBox",
        QStringLiteral("Second matrix contains species abundance or presence absence data"));
    // Only the value 1 ticks a box; any other stored value shows as unticked.
    mainAbundance_->setChecked(p.MainAbundance == 1);
    secondAbundance_->setChecked(p.SecondAbundance == 1);
    // With no window in the second slot the box cannot be changed, but it keeps its tick, so Store
    // writes the earlier answer back.
    secondAbundance_->setEnabled(table.record(SecondSlot).window != nullptr);
    body()->addWidget(mainAbundance_);
    body()->addWidget(secondAbundance_);
}

// Writes each answer as 1 or 0. TProfilerDistancesForm reads these two fields in its constructor
// to pick its starting measures, so new answers count there only if they are stored before that
// dialog is built.
void TProfilerForm::Store() {
    TProfileOptions& p = advisor_.Profile;
    p.MainAbundance = mainAbundance_->isChecked() ? 1 : 0;
    p.SecondAbundance = secondAbundance_->isChecked() ? 1 : 0;
}
