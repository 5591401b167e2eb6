// PCA set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TPCASetupForm.h"

#include "options/AnalysisCommandsHost.h"
#include "base/DialogControls.h"
#include "matrix/core/TChildParams.h"
#include "options/FileChoice.h"
#include "options/OutputFileGroup.h"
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
// Sets up a principal components analysis, with two optional output files beside the bound
// choices. The constructor builds the controls, binds them to TPcaOptions, loads the stored values
// and connects the signals that rerun the enable rules. Those rules open each file group according
// to another choice, and ChecksPass asks for the prediction file only while its check box is
// enabled and checked. The file names are not bound, so they are filled and stored separately from
// the other fields.
constexpr help::Topic PcaHelpContext = help::Pca;
// Index of the third button in the cross-products group; it has to change with the order of that
// list.
constexpr int NonCentered = 2;
} // namespace

TPCASetupForm::TPCASetupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                             AnalysisCommandsHost& host, QWidget* parent)
    : RecordSetupDialog(QStringLiteral("Principal Components Analysis Setup"), PcaHelpContext, options, table,
                        options.DefaultPcaOptions, parent) {
    const QString columns = platform::fromFileText(table_.record(MainSlot).columnEntity);
    // This group, the randomization box and the two file choices are members because the enable
    // rules and checks need them later. The other controls are reached only through their
    // bindings.
    crossProducts_ = NewControl<RadioGroup>(
        this, "CrossProductsRadioGroup", QStringLiteral("Cross-products Matrix"),
        QStringList{QStringLiteral("Correlation"), QStringLiteral("Variance/Covariance (centered)"),
                    QStringLiteral("Non-centered")});
    auto* listCrossProducts = NewControl<QCheckBox>(this, "ListCrossProductsCheckBox",
                                                    QStringLiteral("List the cross-products matrix"));
    randomizationTest_ =
        NewControl<QCheckBox>(this, "RandomizationTestCheckBox", QStringLiteral("Randomization test"));
    auto* scoresFor = NewControl<RadioGroup>(
        this, "CalculateScoresForRadioGroup", QStringLiteral("Calculate Scores for ") + columns,
        QStringList{QStringLiteral("none"), QStringLiteral("distance-based biplot"),
                    QStringLiteral("by weighted averaging")});
    auto* statistics =
        NewControl<QCheckBox>(this, "ListStatisticsCheckBox", QStringLiteral("List statistics for ALL axes"));

    predictionsFile_ = NewOutputFileGroup(
        this, "PredictionsGroup", QStringLiteral("Write Prediction Equations"), "PredictionsTextFile",
        QStringLiteral("Text file:"), host.History("PCA TextFile History"), host.Folders(),
        FileChoice::Browse{true, QStringLiteral("PCA Predictions Equations Text File"),
                           QStringLiteral("Text file (*.txt);;All files (*.*)"),
                           QStringLiteral("PCAPredictionEqn.txt"), false});
    randomizationFile_ = NewOutputFileGroup(
        this, "RandomizationResultsGroup", QStringLiteral("Write Randomization Results"), "RandomizationFile",
        QStringLiteral("Spreadsheet:"), host.History("PCA SpreadsheetFile History"), host.Folders(),
        FileChoice::Browse{true, QStringLiteral("PCA Randomization Spreadsheet File"),
                           QStringLiteral("Comma-delimited (*.csv)"), QStringLiteral("RandEigsPCA.csv"),
                           false});

    // The file choices sit inside group boxes, so it is the parent of each that goes into the
    // layout, bringing the check box and file list along.
    for (QWidget* w : std::initializer_list<QWidget*>{crossProducts_, listCrossProducts, randomizationTest_,
                                                      scoresFor, statistics, predictionsFile_->parentWidget(),
                                                      randomizationFile_->parentWidget()})
        body()->addWidget(w);

    fields_.choice(crossProducts_, &TPcaOptions::PCAOption);
    fields_.flag(listCrossProducts, &TPcaOptions::PCAPrint);
    fields_.flag(randomizationTest_, &TPcaOptions::PCARandomizationTest);
    fields_.choice(scoresFor, &TPcaOptions::PCAGraphCol);
    fields_.flag(statistics, &TPcaOptions::PCAListStatistics);
    fields_.flag(predictionsFile_->checkBox(), &TPcaOptions::PCAWriteEquations);
    fields_.flag(randomizationFile_->checkBox(), &TPcaOptions::PCAWriteRandomization);

    const OptionValues& ov = options_;
    // This also applies the enable rules, so the cross-products group, the randomization box and
    // both file choices must exist before it runs.
    LoadChoices(ov.PcaOptions);
    predictionsFile_->Fill(ov.PcaOptions.PCAPredictionFileName);
    randomizationFile_->Fill(ov.PcaOptions.PCARandomizationFileName);

    connect(crossProducts_, &RadioGroup::indexChanged, this, [this] { ApplyEnableRules(); });
    // The groups' own check boxes are connected too, so ticking one refreshes the state of its
    // group.
    for (QCheckBox* c : {randomizationTest_, predictionsFile_->checkBox(), randomizationFile_->checkBox()})
        connect(c, &QCheckBox::toggled, this, [this] { ApplyEnableRules(); });
    ApplyEnableRules();
}

void TPCASetupForm::LoadChoices(const TPcaOptions& v) {
    // File names are left alone here, since only the choices and flags are bound.
    fields_.load(v);
    ApplyEnableRules();
}

void TPCASetupForm::ApplyEnableRules() {
    // Prediction equations are open for correlation and covariance, indexes 0 and 1, and closed
    // for the non-centered matrix, index 2. The randomization results depend only on whether the
    // test is requested.
    EnableOutputFileGroup(predictionsFile_, crossProducts_->index() != NonCentered);
    EnableOutputFileGroup(randomizationFile_, randomizationTest_->isChecked());
}

bool TPCASetupForm::ChecksPass() {
    const QCheckBox* predictions = predictionsFile_->checkBox();
    // A missing file name matters only if the box is both enabled and checked. A tick left in a
    // disabled group therefore does not keep the dialog from being accepted.
    if (predictions->isEnabled() && predictions->isChecked() && !predictionsFile_->SelectionGiven())
        return Refuse(predictionsFile_->comboBox());
    if (!randomizationFile_->OutputFileOK())
        return Refuse(randomizationFile_->comboBox());
    return true;
}

void TPCASetupForm::Store() {
    // A reference to the live options, so the bound values and the file names land in the same
    // record.
    TPcaOptions& v = options_.PcaOptions;
    fields_.store(v);
    // An empty choice leaves the earlier file name in place instead of overwriting it with
    // nothing; the second file is treated the same way.
    if (predictionsFile_->HasSelection())
        v.PCAPredictionFileName = predictionsFile_->Selected();
    if (randomizationFile_->HasSelection())
        v.PCARandomizationFileName = randomizationFile_->Selected();
}
