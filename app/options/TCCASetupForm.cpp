#include "options/core/OptionValues.h"

#include "options/TCCASetupForm.h"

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
    const QString mainRows = platform::fromFileText(table_.record(MainSlot).rowEntity);
    const QString mainColumns = platform::fromFileText(table_.record(MainSlot).columnEntity);
    const QString secondColumns = platform::fromFileText(table_.record(SecondSlot).columnEntity);
    StandardizedByRadioGroup = new RadioGroup(
        QStringLiteral("Row and Columns Scores Standardized by"),
        {QStringLiteral("Centering and normalizing"), QStringLiteral("Hill's method (1979)")}, this);
    ScalingScoresRadioGroup =
        new RadioGroup(QStringLiteral("Scaling of Ordination Scores"),
                       {QStringLiteral("Optimize columns: ") + mainColumns,
                        QStringLiteral("Optimize rows:       ") + mainRows, QStringLiteral("Compromise")},
                       this);
    ScoreGraphRadioGroup = new RadioGroup(QStringLiteral("Site Scores for Graphing"),
                                          {mainRows + QStringLiteral(" scores are linear combinations of ") +
                                               secondColumns + QStringLiteral(" (LC scores)"),
                                           mainRows + QStringLiteral(" scores are derived from ") +
                                               mainColumns + QStringLiteral(" (WA scores)")},
                                          this);
    CorrelationCheckBox =
        new QCheckBox(QStringLiteral("List correlation coefficients for second matrix"), this);
    RandomizationTestCheckBox = new QCheckBox(QStringLiteral("Randomization test"), this);
    NullHypothesisRadioGroup = new RadioGroup(
        QStringLiteral("Test Null Hypothesis"),
        {QStringLiteral("No relationships between matrices"),
         QStringLiteral("No structure in main matrix and therefore no relationship between matrices")},
        this);
    for (QWidget* w : std::initializer_list<QWidget*>{StandardizedByRadioGroup, ScalingScoresRadioGroup,
                                                      ScoreGraphRadioGroup, CorrelationCheckBox,
                                                      RandomizationTestCheckBox, NullHypothesisRadioGroup})
        body()->addWidget(w);
    connect(RandomizationTestCheckBox, &QCheckBox::toggled, NullHypothesisRadioGroup, &QWidget::setEnabled);
    LoadChoices(options_.CcaOptions);
}

void TCCASetupForm::LoadChoices(const TCcaOptions& v) {
    StandardizedByRadioGroup->setIndex(v.CcaScaledBy);
    ScalingScoresRadioGroup->setIndex(v.CcaScalingScores);
    ScoreGraphRadioGroup->setIndex(v.CcaScoreGraph);
    CorrelationCheckBox->setChecked(v.CcaCorr == 1);
    RandomizationTestCheckBox->setChecked(v.CcaRandomizationTest == 1);
    NullHypothesisRadioGroup->setIndex(v.CcaHypothesis);
    NullHypothesisRadioGroup->setEnabled(RandomizationTestCheckBox->isChecked());
}

void TCCASetupForm::Store() {
    TCcaOptions& v = options_.CcaOptions;
    auto index = [](const RadioGroup* g) { return static_cast<std::uint16_t>(std::max(g->index(), 0)); };
    v.CcaScaledBy = index(StandardizedByRadioGroup);
    v.CcaScalingScores = index(ScalingScoresRadioGroup);
    v.CcaScoreGraph = index(ScoreGraphRadioGroup);
    v.CcaCorr = CorrelationCheckBox->isChecked() ? 1 : 0;
    v.CcaRandomizationTest = RandomizationTestCheckBox->isChecked() ? 1 : 0;
    v.CcaHypothesis = index(NullHypothesisRadioGroup);
}
