// PCoA set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TPCoASetupForm.h"

#include "options/AnalysisCommandsHost.h"
#include "matrix/core/TChildParams.h"
#include "options/DistanceMeasures.h"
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
constexpr help::Topic PcoaHelpContext = help::Pcoa;
}

TPCoASetupForm::TPCoASetupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                               AnalysisCommandsHost& host, QWidget* parent)
    : RecordSetupDialog(QStringLiteral("Principal Coordinates Analysis Setup"), PcoaHelpContext, options,
                        table, options.DefaultPCoAOptions, parent) {
    const QString columns = platform::fromFileText(table_.record(MainSlot).columnEntity);
    DistanceRadioGroup = new RadioGroup(QStringLiteral("Distance Measure"), DistanceMeasureNames(), this);
    CalculateScoresForCheckBox = new QCheckBox(
        QStringLiteral("Calculate scores for ") + columns + QStringLiteral(" by weighted averaging"), this);
    ListSquaredDistanceMatrixCheckBox =
        new QCheckBox(QStringLiteral("List the squared distance matrix"), this);
    ListAdjustedDistanceMatrixCheckBox = new QCheckBox(QStringLiteral("List adjusted distance matrix"), this);
    ListCenteredDistanceMatrixCheckBox = new QCheckBox(QStringLiteral("List centered distance matrix"), this);
    ListRawEigenvectorsCheckBox = new QCheckBox(QStringLiteral("List the raw eigenvectors"), this);
    ListScaledEigenvectorsCheckBox =
        new QCheckBox(QStringLiteral("List the scaled eigenvectors (principal coordinates)"), this);
    ListStatisticsCheckBox = new QCheckBox(QStringLiteral("List statistics for ALL axes"), this);
    RandomizationTestCheckBox = new QCheckBox(QStringLiteral("Randomization test"), this);
    RandomizationResultsGroup = new QGroupBox(QStringLiteral("Write Randomization Results"), this);
    RandomizationFile = new FileChoice(
        QStringLiteral("Spreadsheet:"), host.History("PCoA SpreadsheetFile History"), host.Folders(),
        {true, QStringLiteral("PCoA Randomization Spreadsheet File"),
         QStringLiteral("Comma-delimited (*.csv)"), QStringLiteral("RandEigsPCoA.csv"), false},
        RandomizationResultsGroup);
    (new QVBoxLayout(RandomizationResultsGroup))->addWidget(RandomizationFile);

    for (QWidget* w : std::initializer_list<QWidget*>{
             DistanceRadioGroup, CalculateScoresForCheckBox, ListSquaredDistanceMatrixCheckBox,
             ListAdjustedDistanceMatrixCheckBox, ListCenteredDistanceMatrixCheckBox,
             ListRawEigenvectorsCheckBox, ListScaledEigenvectorsCheckBox, ListStatisticsCheckBox,
             RandomizationTestCheckBox, RandomizationResultsGroup})
        body()->addWidget(w);

    const TPCoAOptions& v = options_.PCoAOptions;
    LoadChoices(v);
    RandomizationFile->Fill(v.PCoARandomizationFileName);
    for (QCheckBox* c : {RandomizationTestCheckBox, RandomizationFile->checkBox()})
        connect(c, &QCheckBox::toggled, this, [this] { ApplyEnableRules(); });
    ApplyEnableRules();
    FitToScreen();
}

void TPCoASetupForm::LoadChoices(const TPCoAOptions& v) {
    DistanceRadioGroup->setIndex(v.PCoADistance);
    CalculateScoresForCheckBox->setChecked(v.PCoACalculateScoresFor == 1);
    ListSquaredDistanceMatrixCheckBox->setChecked(v.PCoAListSquaredDistanceMatrix == 1);
    ListAdjustedDistanceMatrixCheckBox->setChecked(v.PCoAListAdjustedDistanceMatrix == 1);
    ListCenteredDistanceMatrixCheckBox->setChecked(v.PCoAListCenteredDistanceMatrix == 1);
    ListRawEigenvectorsCheckBox->setChecked(v.PCoAListListRawEigenvectors == 1);
    ListScaledEigenvectorsCheckBox->setChecked(v.PCoAListScaledEigenvectors == 1);
    ListStatisticsCheckBox->setChecked(v.PCoAListStatistics == 1);
    RandomizationTestCheckBox->setChecked(v.PCoARandomizationTest == 1);
    RandomizationFile->checkBox()->setChecked(v.PCoAWriteRandomization == 1);
    ApplyEnableRules();
}

void TPCoASetupForm::ApplyEnableRules() {
    const bool randomization = RandomizationTestCheckBox->isChecked();
    RandomizationResultsGroup->setEnabled(randomization);
    RandomizationFile->checkBox()->setEnabled(randomization);
    RandomizationFile->SetChoiceEnabled(randomization && RandomizationFile->checkBox()->isChecked());
}

bool TPCoASetupForm::ChecksPass() {
    if (!DistanceMeasureAccepted(table_, DistanceRadioGroup->index()))
        return Refuse(DistanceRadioGroup);
    if (!RandomizationFile->OutputFileOK())
        return Refuse(RandomizationFile->comboBox());
    return true;
}

void TPCoASetupForm::Store() {
    TPCoAOptions& v = options_.PCoAOptions;
    auto flag = [](const QCheckBox* c) -> std::uint16_t { return c->isChecked() ? 1 : 0; };
    v.PCoADistance = static_cast<std::uint16_t>(std::max(DistanceRadioGroup->index(), 0));
    v.PCoACalculateScoresFor = flag(CalculateScoresForCheckBox);
    v.PCoAListSquaredDistanceMatrix = flag(ListSquaredDistanceMatrixCheckBox);
    v.PCoAListAdjustedDistanceMatrix = flag(ListAdjustedDistanceMatrixCheckBox);
    v.PCoAListCenteredDistanceMatrix = flag(ListCenteredDistanceMatrixCheckBox);
    v.PCoAListListRawEigenvectors = flag(ListRawEigenvectorsCheckBox);
    v.PCoAListScaledEigenvectors = flag(ListScaledEigenvectorsCheckBox);
    v.PCoAListStatistics = flag(ListStatisticsCheckBox);
    v.PCoARandomizationTest = flag(RandomizationTestCheckBox);
    v.PCoAWriteRandomization = flag(RandomizationFile->checkBox());
    // Unlike PCA, no selection clears the stored name.
    v.PCoARandomizationFileName = RandomizationFile->Selected();
}
