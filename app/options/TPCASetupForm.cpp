// PCA set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TPCASetupForm.h"

#include "options/AnalysisCommandsHost.h"
#include "matrix/core/TChildParams.h"
#include "options/FileChoice.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>

using namespace tavrel::app;

namespace {
constexpr help::Topic PcaHelpContext = help::Pca;
constexpr int NonCentered = 2;
} // namespace

TPCASetupForm::TPCASetupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                             AnalysisCommandsHost& host, QWidget* parent)
    : RecordSetupDialog(QStringLiteral("Principal Components Analysis Setup"), PcaHelpContext, options, table,
                        options.DefaultPcaOptions, parent) {
    const QString columns = platform::fromFileText(table_.record(MainSlot).columnEntity);
    CrossProductsRadioGroup =
        new RadioGroup(QStringLiteral("Cross-products Matrix"),
                       {QStringLiteral("Correlation"), QStringLiteral("Variance/Covariance (centered)"),
                        QStringLiteral("Non-centered")},
                       this);
    ListCrossProductsCheckBox = new QCheckBox(QStringLiteral("List the cross-products matrix"), this);
    RandomizationTestCheckBox = new QCheckBox(QStringLiteral("Randomization test"), this);
    CalculateScoresForRadioGroup =
        new RadioGroup(QStringLiteral("Calculate Scores for ") + columns,
                       {QStringLiteral("none"), QStringLiteral("distance-based biplot"),
                        QStringLiteral("by weighted averaging")},
                       this);
    ListStatisticsCheckBox = new QCheckBox(QStringLiteral("List statistics for ALL axes"), this);

    PredictionsGroup = new QGroupBox(QStringLiteral("Write Prediction Equations"), this);
    PredictionsTextFile = new FileChoice(
        QStringLiteral("Text file:"), host.History("PCA TextFile History"), host.Folders(),
        {true, QStringLiteral("PCA Predictions Equations Text File"),
         QStringLiteral("Text file (*.txt);;All files (*.*)"), QStringLiteral("PCAPredictionEqn.txt"), false},
        PredictionsGroup);
    (new QVBoxLayout(PredictionsGroup))->addWidget(PredictionsTextFile);

    RandomizationResultsGroup = new QGroupBox(QStringLiteral("Write Randomization Results"), this);
    RandomizationFile = new FileChoice(
        QStringLiteral("Spreadsheet:"), host.History("PCA SpreadsheetFile History"), host.Folders(),
        {true, QStringLiteral("PCA Randomization Spreadsheet File"),
         QStringLiteral("Comma-delimited (*.csv)"), QStringLiteral("RandEigsPCA.csv"), false},
        RandomizationResultsGroup);
    (new QVBoxLayout(RandomizationResultsGroup))->addWidget(RandomizationFile);

    for (QWidget* w :
         std::initializer_list<QWidget*>{CrossProductsRadioGroup, ListCrossProductsCheckBox,
                                         RandomizationTestCheckBox, CalculateScoresForRadioGroup,
                                         ListStatisticsCheckBox, PredictionsGroup, RandomizationResultsGroup})
        body()->addWidget(w);

    const OptionValues& ov = options_;
    LoadChoices(ov.PcaOptions);
    PredictionsTextFile->Fill(ov.PcaOptions.PCAPredictionFileName);
    RandomizationFile->Fill(ov.PcaOptions.PCARandomizationFileName);

    connect(CrossProductsRadioGroup, &RadioGroup::indexChanged, this, [this] { ApplyEnableRules(); });
    for (QCheckBox* c :
         {RandomizationTestCheckBox, PredictionsTextFile->checkBox(), RandomizationFile->checkBox()})
        connect(c, &QCheckBox::toggled, this, [this] { ApplyEnableRules(); });
    ApplyEnableRules();
}

void TPCASetupForm::LoadChoices(const TPcaOptions& v) {
    CrossProductsRadioGroup->setIndex(v.PCAOption);
    ListCrossProductsCheckBox->setChecked(v.PCAPrint == 1);
    RandomizationTestCheckBox->setChecked(v.PCARandomizationTest == 1);
    CalculateScoresForRadioGroup->setIndex(v.PCAGraphCol);
    ListStatisticsCheckBox->setChecked(v.PCAListStatistics == 1);
    PredictionsTextFile->checkBox()->setChecked(v.PCAWriteEquations == 1);
    RandomizationFile->checkBox()->setChecked(v.PCAWriteRandomization == 1);
    ApplyEnableRules();
}

void TPCASetupForm::ApplyEnableRules() {
    const bool predictions = CrossProductsRadioGroup->index() != NonCentered;
    PredictionsGroup->setEnabled(predictions);
    PredictionsTextFile->checkBox()->setEnabled(predictions);
    PredictionsTextFile->SetChoiceEnabled(predictions && PredictionsTextFile->checkBox()->isChecked());

    const bool randomization = RandomizationTestCheckBox->isChecked();
    RandomizationResultsGroup->setEnabled(randomization);
    RandomizationFile->checkBox()->setEnabled(randomization);
    RandomizationFile->SetChoiceEnabled(randomization && RandomizationFile->checkBox()->isChecked());
}

bool TPCASetupForm::ChecksPass() {
    const QCheckBox* predictions = PredictionsTextFile->checkBox();
    if (predictions->isEnabled() && predictions->isChecked() && !PredictionsTextFile->SelectionGiven())
        return Refuse(PredictionsTextFile->comboBox());
    if (!RandomizationFile->OutputFileOK())
        return Refuse(RandomizationFile->comboBox());
    return true;
}

void TPCASetupForm::Store() {
    TPcaOptions& v = options_.PcaOptions;
    v.PCAOption = static_cast<std::uint16_t>(CrossProductsRadioGroup->index());
    v.PCAPrint = ListCrossProductsCheckBox->isChecked() ? 1 : 0;
    v.PCARandomizationTest = RandomizationTestCheckBox->isChecked() ? 1 : 0;
    v.PCAGraphCol = static_cast<std::uint16_t>(CalculateScoresForRadioGroup->index());
    v.PCAListStatistics = ListStatisticsCheckBox->isChecked() ? 1 : 0;
    v.PCAWriteEquations = PredictionsTextFile->checkBox()->isChecked() ? 1 : 0;
    v.PCAWriteRandomization = RandomizationFile->checkBox()->isChecked() ? 1 : 0;
    if (PredictionsTextFile->HasSelection())
        v.PCAPredictionFileName = PredictionsTextFile->Selected();
    if (RandomizationFile->HasSelection())
        v.PCARandomizationFileName = RandomizationFile->Selected();
}
