// Profiler set-up dialog.
#include "options/TProfilerForm.h"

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
    MainAbundancePresenceDataCheckBox = new QCheckBox(
        QStringLiteral("Main matrix contains species abundance or presence absence data"), this);
    SecondAbundancePresenceDataCheckBox = new QCheckBox(
        QStringLiteral("Second matrix contains species abundance or presence absence data"), this);
    MainAbundancePresenceDataCheckBox->setChecked(p.MainAbundance == 1);
    SecondAbundancePresenceDataCheckBox->setChecked(p.SecondAbundance == 1);
    SecondAbundancePresenceDataCheckBox->setEnabled(table.record(SecondSlot).window != nullptr);
    body()->addWidget(MainAbundancePresenceDataCheckBox);
    body()->addWidget(SecondAbundancePresenceDataCheckBox);
}

void TProfilerForm::Store() {
    TProfileOptions& p = advisor_.Profile;
    p.MainAbundance = MainAbundancePresenceDataCheckBox->isChecked() ? 1 : 0;
    p.SecondAbundance = SecondAbundancePresenceDataCheckBox->isChecked() ? 1 : 0;
}
