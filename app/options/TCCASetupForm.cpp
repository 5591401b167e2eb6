/*
 * Edits the CCA options. Captions are built from the entity names of the main and second matrices,
 * so both slots need their names before the dialog is constructed. Each control is bound to a
 * field of TCcaOptions, and the held record is loaded once all are bound. The randomization box
 * governs whether the null hypothesis group is enabled, through a signal when it is toggled and an
 * extra binding when a record is loaded.
 */
#include "options/core/OptionValues.h"

#include "options/TCCASetupForm.h"

#include "base/DialogControls.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QBoxLayout>
#include <QCheckBox>

using namespace tavrel::app;

namespace {
constexpr help::Topic CcaHelpContext = help::Cca;
}

TCCASetupForm::TCCASetupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                             QWidget* parent)
    : RecordSetupDialog(QStringLiteral("CCA Setup"), CcaHelpContext, options, table,
                        options.DefaultCcaOptions, parent) {
    // The names are read once, so the captions keep what the table held at construction.
    const QString mainRows = platform::fromFileText(table_.record(MainSlot).rowEntity);
    const QString mainColumns = platform::fromFileText(table_.record(MainSlot).columnEntity);
    const QString secondColumns = platform::fromFileText(table_.record(SecondSlot).columnEntity);
    auto* standardized = NewControl<RadioGroup>(
        this, "StandardizedByRadioGroup", QStringLiteral("Row and Columns Scores Standardized by"),
        QStringList{QStringLiteral("Centering and normalizing"), QStringLiteral("Hill's method (1979)")});
    // The entity names change the captions only, not the order: columns first, rows second,
    // compromise third.
    auto* scaling = NewControl<RadioGroup>(
        this, "ScalingScoresRadioGroup", QStringLiteral("Scaling of Ordination Scores"),
        QStringList{QStringLiteral("Optimize columns: ") + mainColumns,
                    QStringLiteral("Optimize rows:       ") + mainRows, QStringLiteral("Compromise")});
    // With main rows called plots and second-matrix columns called variables, the first button
    // reads "plots scores are linear combinations of variables (LC scores)".
    auto* graphScores =
        NewControl<RadioGroup>(this, "ScoreGraphRadioGroup", QStringLiteral("Site Scores for Graphing"),
                               QStringList{mainRows + QStringLiteral(" scores are linear combinations of ") +
                                               secondColumns + QStringLiteral(" (LC scores)"),
                                           mainRows + QStringLiteral(" scores are derived from ") +
                                               mainColumns + QStringLiteral(" (WA scores)")});
    auto* correlations = NewControl<QCheckBox>(
        this, "CorrelationCheckBox", QStringLiteral("List correlation coefficients for second matrix"));
    auto* randomization =
        NewControl<QCheckBox>(this, "RandomizationTestCheckBox", QStringLiteral("Randomization test"));
    auto* hypothesis = NewControl<RadioGroup>(
        this, "NullHypothesisRadioGroup", QStringLiteral("Test Null Hypothesis"),
        QStringList{
            QStringLiteral("No relationships between matrices"),
            QStringLiteral("No structure in main matrix and therefore no relationship between matrices")});
    for (QWidget* w : std::initializer_list<QWidget*>{standardized, scaling, graphScores, correlations,
                                                      randomization, hypothesis})
        body()->addWidget(w);
    // The signal carries the new state straight into setEnabled, so ticking the box enables the
    // group and clearing it disables the group.
    connect(randomization, &QCheckBox::toggled, hypothesis, &QWidget::setEnabled);
    fields_.choice(standardized, &TCcaOptions::CcaScaledBy);
    fields_.choice(scaling, &TCcaOptions::CcaScalingScores);
    fields_.choice(graphScores, &TCcaOptions::CcaScoreGraph);
    fields_.flag(correlations, &TCcaOptions::CcaCorr);
    fields_.flag(randomization, &TCcaOptions::CcaRandomizationTest);
    // Disabling the group does not change which button is chosen, so the hypothesis is still there
    // when the box is ticked again.
    fields_.choice(hypothesis, &TCcaOptions::CcaHypothesis);
    // The null hypothesis matters only to the randomization test.
    fields_.add([=](const TCcaOptions&) { hypothesis->setEnabled(randomization->isChecked()); },
                [](TCcaOptions&) {});
    // A box that is already unticked sends no signal when a false flag is loaded, so the extra
    // binding above sets the group's state in that case. It reads the box and not the record, so
    // it counts on the randomization flag being loaded before it.
    LoadChoices(options_.CcaOptions);
}

void TCCASetupForm::Store() {
    // The extra binding adds nothing here: its store half is empty because the enabled state has
    // no field in the record.
    fields_.store(options_.CcaOptions);
}
