// PCoA set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TPCoASetupForm.h"

#include "options/AnalysisCommandsHost.h"
#include "base/DialogControls.h"
#include "matrix/core/TChildParams.h"
#include "options/DistanceMeasures.h"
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
constexpr help::Topic PcoaHelpContext = help::Pcoa;
}

TPCoASetupForm::TPCoASetupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                               AnalysisCommandsHost& host, QWidget* parent)
    : RecordSetupDialog(QStringLiteral("Principal Coordinates Analysis Setup"), PcoaHelpContext, options,
                        table, options.DefaultPCoAOptions, parent) {
    // The entity name is held as file text, so it is decoded before it goes into the caption of
    // the weighted averaging check box.
    const QString columns = platform::fromFileText(table_.record(MainSlot).columnEntity);
    distance_ = NewControl<RadioGroup>(this, "DistanceRadioGroup", QStringLiteral("Distance Measure"),
                                       DistanceMeasureNames());
    // Makes a check box and binds it to its option field in one step, so the box takes part in
    // both fields_.load and fields_.store. The pointer is returned for the layout code below.
    auto box = [&](const char* name, const QString& text, std::uint16_t TPCoAOptions::*field) {
        auto* c = NewControl<QCheckBox>(this, name, text);
        fields_.flag(c, field);
        return c;
    };
    fields_.choice(distance_, &TPCoAOptions::PCoADistance);
    // The order here is the order on the dialog, since the loop below adds the boxes to the body
    // as they stand in the array.
    QCheckBox* const boxes[] = {
        box("CalculateScoresForCheckBox",
            QStringLiteral("Calculate scores for ") + columns + QStringLiteral(" by weighted averaging"),
            &TPCoAOptions::PCoACalculateScoresFor),
        box("ListSquaredDistanceMatrixCheckBox", QStringLiteral("List the squared distance matrix"),
            &TPCoAOptions::PCoAListSquaredDistanceMatrix),
        box("ListAdjustedDistanceMatrixCheckBox", QStringLiteral("List adjusted distance matrix"),
            &TPCoAOptions::PCoAListAdjustedDistanceMatrix),
        box("ListCenteredDistanceMatrixCheckBox", QStringLiteral("List centered distance matrix"),
            &TPCoAOptions::PCoAListCenteredDistanceMatrix),
        box("ListRawEigenvectorsCheckBox", QStringLiteral("List the raw eigenvectors"),
            &TPCoAOptions::PCoAListListRawEigenvectors),
        box("ListScaledEigenvectorsCheckBox",
            QStringLiteral("List the scaled eigenvectors (principal coordinates)"),
            &TPCoAOptions::PCoAListScaledEigenvectors),
        box("ListStatisticsCheckBox", QStringLiteral("List statistics for ALL axes"),
            &TPCoAOptions::PCoAListStatistics)};
    // Kept as a member, apart from the array, because ApplyEnableRules reads its state after the
    // constructor has ended.
    randomizationTest_ = box("RandomizationTestCheckBox", QStringLiteral("Randomization test"),
                             &TPCoAOptions::PCoARandomizationTest);
    randomizationFile_ = NewOutputFileGroup(
        this, "RandomizationResultsGroup", QStringLiteral("Write Randomization Results"), "RandomizationFile",
        QStringLiteral("Spreadsheet:"), host.History("PCoA SpreadsheetFile History"), host.Folders(),
        FileChoice::Browse{true, QStringLiteral("PCoA Randomization Spreadsheet File"),
                           QStringLiteral("Comma-delimited (*.csv)"), QStringLiteral("RandEigsPCoA.csv"),
                           false});
    // Only the group's check box is bound here. The file name has no binding, so the constructor
    // fills it and Store copies it by hand.
    fields_.flag(randomizationFile_->checkBox(), &TPCoAOptions::PCoAWriteRandomization);

    body()->addWidget(distance_);
    for (QWidget* w : boxes)
        body()->addWidget(w);
    body()->addWidget(randomizationTest_);
    // The group box around the file choice is what goes into the layout; adding the file choice
    // itself would pull it out of its group.
    body()->addWidget(randomizationFile_->parentWidget());

    const TPCoAOptions& v = options_.PCoAOptions;
    // Comes after all controls exist, because LoadChoices ends in ApplyEnableRules, which uses
    // both randomizationTest_ and randomizationFile_.
    LoadChoices(v);
    randomizationFile_->Fill(v.PCoARandomizationFileName);
    // Ticking either box works out the enabled state again. The connections are made after
    // loading, so the call that follows sets the state for the values just filled in.
    for (QCheckBox* c : {randomizationTest_, randomizationFile_->checkBox()})
        connect(c, &QCheckBox::toggled, this, [this] { ApplyEnableRules(); });
    ApplyEnableRules();
    FitToScreen();
}

void TPCoASetupForm::LoadChoices(const TPCoAOptions& v) {
    fields_.load(v);
    ApplyEnableRules();
}

// The results file group follows the randomization test: with the test unticked there are no
// results to write, and the group is disabled whatever its own check box says.
void TPCoASetupForm::ApplyEnableRules() {
    EnableOutputFileGroup(randomizationFile_, randomizationTest_->isChecked());
}

// Stops at the first check that fails and hands Refuse the control concerned: the distance group
// if the measure does not suit the table, otherwise the file group's combo box.
bool TPCoASetupForm::ChecksPass() {
    if (!DistanceMeasureAccepted(table_, distance_->index()))
        return Refuse(distance_);
    if (!randomizationFile_->OutputFileOK())
        return Refuse(randomizationFile_->comboBox());
    return true;
}

void TPCoASetupForm::Store() {
    TPCoAOptions& v = options_.PCoAOptions;
    fields_.store(v);
    // Unlike PCA, no selection clears the stored name.
    v.PCoARandomizationFileName = randomizationFile_->Selected();
}
