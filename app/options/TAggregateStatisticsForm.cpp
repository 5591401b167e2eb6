// Aggregate statistics dialog.
#include "options/core/OptionValues.h"

#include "options/TAggregateStatisticsForm.h"
#include "base/DialogControls.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QCheckBox>

using namespace tavrel::app;

// The order matters here: the boxes are made, each is bound to its field, and only then are the
// fields loaded, since a load can fill only the boxes already bound.
TAggregateStatisticsForm::TAggregateStatisticsForm(tavrel::app::OptionValues& options, QWidget* parent)
    : OptionsDialog(QStringLiteral("Aggregate Statistics"), help::SpeciesLists, DefaultsKind::None, options,
                    parent) {
    auto* averages = NewControl<QCheckBox>(this, "AggregateAveragesCheckBox", QStringLiteral("Averages"));
    auto* counts = NewControl<QCheckBox>(this, "AggregateCountsCheckBox", QStringLiteral("Counts"));
    auto* percentages =
        NewControl<QCheckBox>(this, "AggregatePercentagesCheckBox", QStringLiteral("Percentages"));
    auto* deviations =
        NewControl<QCheckBox>(this, "AggregateSDCheckBox", QStringLiteral("Standard deviations"));
    for (QCheckBox* c : {averages, counts, percentages, deviations})
        body()->addWidget(c);
    using R = TSpeciesListOptions;
    fields_.flag(averages, &R::SpeciesAggregateAverages);
    fields_.flag(counts, &R::SpeciesAggregateCounts);
    fields_.flag(percentages, &R::SpeciesAggregatePercentages);
    fields_.flag(deviations, &R::SpeciesAggregateSD);
    fields_.load(options_.SpeciesListOptions);
    // Standard deviations go with the averages.
    const auto rule = [averages, deviations] { deviations->setEnabled(averages->isChecked()); };
    connect(averages, &QCheckBox::toggled, this, rule);
    // The load ran before the connection was made, so the enabled state has to be set once by
    // hand. Without this call, a dialog opened with averages unticked would leave the deviations
    // box enabled until averages is next toggled.
    rule();
}

// Disabling the deviations box does not untick it, and nothing here clears it when averages is
// off.
void TAggregateStatisticsForm::Store() {
    fields_.store(options_.SpeciesListOptions);
}
