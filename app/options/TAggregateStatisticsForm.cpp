// Aggregate statistics dialog.
#include "options/core/OptionValues.h"

#include "options/TAggregateStatisticsForm.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QCheckBox>

using namespace tavrel::app;

TAggregateStatisticsForm::TAggregateStatisticsForm(tavrel::app::OptionValues& options, QWidget* parent)
    : OptionsDialog(QStringLiteral("Aggregate Statistics"), help::SpeciesLists, DefaultsKind::None, options,
                    parent) {
    const TSpeciesListOptions& v = options_.SpeciesListOptions;
    AggregateAveragesCheckBox = new QCheckBox(QStringLiteral("Averages"), this);
    AggregateCountsCheckBox = new QCheckBox(QStringLiteral("Counts"), this);
    AggregatePercentagesCheckBox = new QCheckBox(QStringLiteral("Percentages"), this);
    AggregateSDCheckBox = new QCheckBox(QStringLiteral("Standard deviations"), this);
    for (QCheckBox* c : {AggregateAveragesCheckBox, AggregateCountsCheckBox, AggregatePercentagesCheckBox,
                         AggregateSDCheckBox})
        body()->addWidget(c);
    AggregateAveragesCheckBox->setChecked(v.SpeciesAggregateAverages == 1);
    AggregateCountsCheckBox->setChecked(v.SpeciesAggregateCounts == 1);
    AggregatePercentagesCheckBox->setChecked(v.SpeciesAggregatePercentages == 1);
    AggregateSDCheckBox->setChecked(v.SpeciesAggregateSD == 1);
    // Standard deviations go with the averages.
    const auto rule = [this] { AggregateSDCheckBox->setEnabled(AggregateAveragesCheckBox->isChecked()); };
    connect(AggregateAveragesCheckBox, &QCheckBox::toggled, this, rule);
    rule();
}

void TAggregateStatisticsForm::Store() {
    TSpeciesListOptions& v = options_.SpeciesListOptions;
    const auto flag = [](const QCheckBox* c) -> std::uint16_t { return c->isChecked() ? 1 : 0; };
    v.SpeciesAggregateAverages = flag(AggregateAveragesCheckBox);
    v.SpeciesAggregateCounts = flag(AggregateCountsCheckBox);
    v.SpeciesAggregatePercentages = flag(AggregatePercentagesCheckBox);
    v.SpeciesAggregateSD = flag(AggregateSDCheckBox);
}
