// Summary, profile, matrix-to-graph and functional diversity commands.
#include "options/core/OptionValues.h"

#include "main/commands/SummaryCommands.h"
#include "main/core/TransferFileTypes.h"
#include "main/core/TransferOptionsLoan.h"

#include "main/commands/GroupTestDialogs.h"
#include "main/transfer/TTreeDataForm.h"
#include "options/TCompactDataTypeForm.h"
#include "options/TDistributionsForm.h"
#include "matrix/core/SlotColumnTypes.h"

#include "options/AnalysisCommandsHost.h"
#include "main/commands/TAnalysisCommands.h"
#include "main/runner/TAnalysisRunner.h"
#include "main/hosts/SlotGuard.h"
#include "options/core/PrerequisiteMessages.h"
#include "matrix/SlotRefusals.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "options/TAggregateStatisticsForm.h"
#include "options/TFunctionalDiversityForm.h"
#include "options/TOutliersForm.h"
#include "options/TProfilerDistancesForm.h"
#include "options/TProfilerForm.h"
#include "options/TRowColsForm.h"
#include "options/TSpeciesListSetupForm.h"
#include "options/TSpeciesSetupForm.h"
#include "options/TWriteDistanceMatrixSetupForm.h"
#include "options/core/AdvisorOptionsFile.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "tavrel/WorkFiles.h"
#include "help/HelpService.h"
#include "session/core/Session.h"

#include <QDialog>
#include <QFileInfo>
#include <QUrl>

using namespace tavrel::app;
namespace wf = tavrel::workfiles;

// The prerequisite checks are borrowed from the analyses object, so that object, like the runner
// and the host, must outlive this one.
SummaryCommands::SummaryCommands(TAnalysisRunner& runner, AnalysisCommandsHost& host,
                                 TAnalysisCommands& analyses)
    : runner_(runner), host_(host), analyses_(analyses), checks_(analyses.Checks()) {}

// Set-up dialogs run through the host, and any result other than Accepted counts as a cancel that
// ends the calling command.
bool SummaryCommands::Show(QDialog& dialog) {
    return host_.ExecDialog(dialog) == QDialog::Accepted;
}

// Commands call this after their set-up dialogs and directly before the last option changes and
// the run, so a refusal here still prevents the module from starting.
bool SummaryCommands::TitleAndResult(const QString& title) {
    return analyses_.TitleAndSlots(title, {ResultSlot});
}

void SummaryCommands::FunctionalDiversityClick() {
    // The chain stops at the first check that fails. Both matrices are tested for being open
    // before MainAndTraitsMatch, which therefore runs only when there are two matrices to compare.
    if (RefuseInBatchMode() || !checks_.MatrixOpen(MainSlot, help::FunctionalDiversity) ||
        !checks_.MatrixOpen(TraitsSlot, help::FunctionalDiversity) ||
        RejectCategoricalForMath(runner_.session().slotTable(), MainSlot) || !checks_.MainAndTraitsMatch() ||
        !checks_.DataOK(MainSlot) || !checks_.DataOK(TraitsSlot))
        return;
    {
        // The inner block destroys the dialog before the title is asked for; its choices live on
        // in the session's options, which it was given. The other commands use the same pattern.
        TFunctionalDiversityForm setup(runner_.session().options(), runner_.session().slotTable(), host_,
                                       host_.DialogParent());
        if (!Show(setup))
            return;
    }
    if (!TitleAndResult(QStringLiteral("Traits Functional Diversity")))
        return;
    runner_.DoFunction(QStringLiteral("TRAITDIVERSITY7"));
}

// Without an open second matrix there is nothing to compare, so the answer is true and no option
// changes. With one, equal row counts also set MRPPGroupingMatrix, so a true result can have a
// side effect. With 40 main rows and 38 second rows the message names both counts and the result
// is false. Only the counts are compared here, not the row names.
bool SummaryCommands::BreakDownRowsMatch() {
    if (!runner_.session().slotTable().record(SecondSlot).window)
        return true;
    const TChildParams& main = runner_.session().slotTable().record(MainSlot);
    const TChildParams& second = runner_.session().slotTable().record(SecondSlot);
    const long long mainRows = SlotSize(main, 0);
    const long long secondRows = SlotSize(second, 0);
    if (mainRows != secondRows) {
        const std::string text = main.name + " matrix rows of \"" + std::to_string(mainRows) +
                                 "\"\rdoes not match\r" + second.name + " matrix rows of \"" +
                                 std::to_string(secondRows) + "\".";
        platform::ui().messageBox(platform::MsgKind::Error, platform::fromFileText(text));
        return false;
    }
    runner_.session().options().MRPPGroupingMatrix = 1;
    return true;
}

// True means that the command may go on, which includes the case where no second matrix is open
// and no variable was asked for. Callers therefore can't take true as proof that a grouping
// variable was chosen.
bool SummaryCommands::BreakDown(const QString& analysis, help::Topic helpContext, bool categorical) {
    if (!runner_.session().slotTable().record(SecondSlot).window)
        return true;
    if (!BreakDownRowsMatch())
        return false;
    // Clears the pointer to an earlier choice list before a grouping dialog is opened.
    runner_.state().ChoiceList = nullptr;
    GroupTestDialogs& groups = analyses_.Groups();
    // The callers' analysis text ends in a space because more words are joined to it: "Row/Column
    // Summary " becomes "Row/Column Summary Categorical Grouping Variable".
    if (categorical)
        return groups.ChooseCategoricalVariable(analysis + QStringLiteral("Categorical Grouping Variable"),
                                                helpContext);
    // The warning is reached only after a variable was chosen, and both steps must succeed for the
    // command to continue.
    return groups.ChooseGroupingVariable(analysis, helpContext) &&
           groups.GroupingVariableWarning(analysis, helpContext);
}

void SummaryCommands::DistributionsClick(int slot) {
    OptionValues& ov = runner_.session().options();
    // The slot is stored ahead of the column test and the dialog, so MatrixOption keeps this value
    // even when the command ends early.
    ov.MatrixOption = static_cast<std::uint16_t>(slot);
    if (!HasQuantitativeColumns(runner_.session().slotTable(), slot)) {
        platform::ui().messageBox(platform::MsgKind::Information,
                                  QStringLiteral("Distributions require at least one 'Q' variable."));
        return;
    }
    {
        TDistributionsForm setup(runner_.session().options(), runner_.session().slotTable(), slot,
                                 host_.DecimalSeparator(), host_.DialogParent());
        if (!Show(setup))
            return;
    }
    // Only a description is asked for here; unlike TitleAndResult, this call does not name the
    // result slot.
    if (!analyses_.GetDescription(QString::fromStdString(runner_.session().slotTable().record(slot).name) +
                                  QStringLiteral(" Matrix Distributions")))
        return;
    runner_.DoFunction(QStringLiteral("FREQCURVES7"));
}

// There is no set-up dialog, so the module runs with the options as they stand.
void SummaryCommands::DominanceCurvesClick() {
    if (RejectCategoricalForMath(runner_.session().slotTable(), MainSlot))
        return;
    if (!TitleAndResult(QStringLiteral("Dominance Curves")))
        return;
    runner_.DoFunction(QStringLiteral("RANKCURVES7"));
}

void SummaryCommands::CompactSummaryClick() {
    if (!checks_.DataOK(MainSlot) || RejectCategoricalForMath(runner_.session().slotTable(), MainSlot))
        return;
    // currentSlot gives access to the session's own pointer, so this makes the main matrix the
    // current slot for the session, not just for this method.
    runner_.session().currentSlot() = &runner_.session().slotTable().record(MainSlot);
    OptionValues& ov = runner_.session().options();
    // A summary, not a transfer: the next import still opens on the format
    // of the last one, with the compact files chosen here.
    TransferOptionsLoan summaryOnly(ov);
    // The loan has to be taken before the transfer options below are overwritten. It lasts until
    // the method returns, so it covers the module run as well as each early return after a
    // cancelled dialog.
    summaryOnly.KeepChosenFiles();
    ov.FileType = StoredFileType(TransferFileType::Compact);
    ov.ImportExportOption = 1;
    ov.SummaryType = 2;
    {
        TCompactDataTypeForm setup(runner_.session().options(), host_, host_.DialogParent());
        if (!Show(setup))
            return;
    }
    // The type is known only once the first dialog has been accepted, and type 0 alone needs the
    // second form. Cancelling that form stops the command too.
    if (ov.CompactImportOptions.CompactDataType == 0) {
        TTreeDataForm trees(ov, host_.DialogParent());
        if (!Show(trees))
            return;
    }
    if (!TitleAndResult(QStringLiteral("Compact Summary")))
        return;
    runner_.DoFunction(QStringLiteral("LISTDIGEST7"));
}

// Up to three steps follow the checks, each depending on what the set-up dialog stored: aggregate
// statistics, then the grouping variable, then the title. Cancelling one of them ends the command
// before the module runs, but choices accepted earlier stay in the options.
void SummaryCommands::SpeciesListsClick() {
    if (!checks_.MatrixOpen(MainSlot, help::SpeciesLists) || !checks_.DataOK(MainSlot) ||
        RejectCategoricalForMath(runner_.session().slotTable(), MainSlot))
        return;
    {
        TSpeciesListSetupForm setup(runner_.session().options(), runner_.session().slotTable(), host_,
                                    host_.DialogParent());
        if (!Show(setup))
            return;
    }
    OptionValues& ov = runner_.session().options();
    if (ov.SpeciesListOptions.SpeciesListsAggregate == 1) {
        TAggregateStatisticsForm statistics(runner_.session().options(), host_.DialogParent());
        if (!Show(statistics))
            return;
    }
    // The false argument selects the general grouping dialog and its warning instead of the
    // categorical one.
    if (ov.SpeciesListOptions.SpeciesBreakDown == 1 &&
        !BreakDown(QStringLiteral("Species Lists "), help::SpeciesLists, false))
        return;
    if (!TitleAndResult(QStringLiteral("Species Lists")))
        return;
    runner_.DoFunction(QStringLiteral("TAXALISTS7"));
}

// Unlike the outlier analysis, this command does not turn away a matrix for its categorical
// columns.
void SummaryCommands::RowColumnSummaryClick() {
    if (!checks_.MatrixOpen(MainSlot, help::RowColumnSummary) || !checks_.DataOK(MainSlot))
        return;
    {
        TRowColsForm setup(runner_.session().options(), runner_.session().slotTable(), host_.DialogParent());
        if (!Show(setup))
            return;
    }
    OptionValues& ov = runner_.session().options();
    // The grouping variable is asked for only when the dialog left the break-down switched on, and
    // this summary accepts a categorical variable only.
    if (ov.SummaryBreakDown == 1 &&
        !BreakDown(QStringLiteral("Row/Column Summary "), help::RowColumnSummary, true))
        return;
    if (!TitleAndResult(QStringLiteral("Row/Column Summary")))
        return;
    // MARGINSUM7 serves three commands, and this option tells it which one is meant: 1 for the row
    // and column summary, 2 for outliers and 3 for categorical counts. Each command sets it after
    // its last question, so a cancelled one leaves the value alone, and each must set it because
    // the previous run may have left another.
    ov.RowColOutliersOption = 1;
    runner_.DoFunction(QStringLiteral("MARGINSUM7"));
}

void SummaryCommands::OutlierAnalysisClick() {
    if (!checks_.MatrixOpen(MainSlot, help::OutlierAnalysis) || !checks_.DataOK(MainSlot) ||
        RejectCategoricalForMath(runner_.session().slotTable(), MainSlot))
        return;
    {
        TOutliersForm setup(runner_.session().options(), runner_.session().slotTable(),
                            host_.DecimalSeparator(), host_.DialogParent());
        if (!Show(setup))
            return;
    }
    if (!TitleAndResult(QStringLiteral("Outlier Analysis")))
        return;
    // Selects the outlier branch of the module shared with the row and column summary.
    runner_.session().options().RowColOutliersOption = 2;
    runner_.DoFunction(QStringLiteral("MARGINSUM7"));
}

// The data check comes before the search for categorical columns, and a matrix without such a
// column ends the command with a message before a dialog opens.
void SummaryCommands::CategoricalCountsClick(int slot) {
    if (!checks_.DataOK(slot))
        return;
    if (!HasCategoricalColumns(runner_.session().slotTable(), slot)) {
        platform::ui().messageBox(platform::MsgKind::Information,
                                  QStringLiteral("Requires at least one 'C' variable."));
        return;
    }
    // The title is built early because it serves the set-up dialog, the grouping dialog and the
    // result. For a matrix named "Plots" it reads "Categorical Counts Plots Matrix".
    const QString title = QStringLiteral("Categorical Counts ") +
                          platform::fromFileText(runner_.session().slotTable().record(slot).name) +
                          QStringLiteral(" Matrix");
    OptionValues& ov = runner_.session().options();
    // The break-down option is shared with the row and column summary, which may have left it at
    // 1. No set-up dialog runs in this branch to change it, so it has to be cleared here.
    if (slot == TraitsSlot) {
        // The traits matrix has no rows in common with the second matrix:
        // there is nothing to break its counts down by.
        ov.SummaryBreakDown = 0;
    } else {
        {
            TRowColsForm setup(runner_.session().options(), runner_.session().slotTable(), title,
                               help::CategoricalCounts, host_.DialogParent());
            if (!Show(setup))
                return;
        }
        // The space separates the title from the words that BreakDown adds to it.
        if (ov.SummaryBreakDown == 1 && !BreakDown(title + QLatin1Char(' '), help::CategoricalCounts, true))
            return;
    }
    if (!TitleAndResult(title))
        return;
    ov.RowColOutliersOption = 3;
    // The slot is stored only after the last question, so cancelling leaves the earlier matrix
    // choice in place.
    ov.MatrixOption = static_cast<std::uint16_t>(slot);
    runner_.DoFunction(QStringLiteral("MARGINSUM7"));
}

// The dialog writes its choices into the session's options, and nothing is added to them here
// before the run.
void SummaryCommands::SpeciesAreaClick() {
    if (!checks_.MatrixOpen(MainSlot, help::SpeciesArea) || !checks_.DataOK(MainSlot))
        return;
    {
        TSpeciesSetupForm setup(runner_.session().options(), runner_.session().slotTable(),
                                host_.DialogParent());
        if (!Show(setup))
            return;
    }
    if (!TitleAndResult(QStringLiteral("Species-Area Curves")))
        return;
    runner_.DoFunction(QStringLiteral("ACCUMCURVES7"));
}

// The slot number goes through the whole command: it selects the matrix that is checked, the one
// the dialog works on, the name in the title and finally the value in MatrixOption.
void SummaryCommands::WriteDistanceMatrixClick(int slot) {
    if (RefuseInBatchMode() || !checks_.MatrixOpen(slot, help::WriteDistanceMatrix) || !checks_.DataOK(slot))
        return;
    {
        TWriteDistanceMatrixSetupForm setup(runner_.session().options(), runner_.session().slotTable(), host_,
                                            slot, host_.DialogParent());
        if (!Show(setup))
            return;
    }
    const QString title = QStringLiteral("Write Distance ") +
                          QString::fromStdString(runner_.session().slotTable().record(slot).name) +
                          QStringLiteral(" Matrix");
    if (!TitleAndResult(title))
        return;
    // Stored just before the run, because other commands use the same option for their own slot.
    runner_.session().options().MatrixOption = static_cast<std::uint16_t>(slot);
    runner_.DoFunction(QStringLiteral("DISTWRITER7"));
}

// Two dialogs in turn fill the advisor options, which are kept apart from the analysis options
// used by the other commands. Accepting the first and cancelling the second leaves the first one's
// choices in the session but writes no file.
void SummaryCommands::ShowCurrentProfileClick() {
    {
        TProfilerForm setup(runner_.session().advisorOptions(), runner_.session().slotTable(),
                            host_.DialogParent());
        if (!Show(setup))
            return;
    }
    {
        TProfilerDistancesForm distances(runner_.session().advisorOptions(), runner_.session().slotTable(),
                                         host_.DialogParent());
        if (!Show(distances))
            return;
    }
    if (!TitleAndResult(QStringLiteral("Profiler")))
        return;
    // A record can be read without an open window, so the window decides: a closed slot gives an
    // empty name rather than the file name held in its record.
    const auto shownName = [this](int slot) {
        const TChildParams& s = runner_.session().slotTable().record(slot);
        return s.window ? s.fileName : std::string();
    };
    // WriteAdvisorOptions takes a folder, so the directory is derived from the full path of the
    // answers file.
    const QString folder = QFileInfo(runner_.workFile(wf::AdvisorAnswers)).absolutePath();
    // The answers must be on disk before the module starts, since it reads them from there.
    // Writing them after the title question means that a cancelled command leaves the existing
    // file unchanged.
    WriteAdvisorOptions(runner_.session().advisorOptions(), folder.toStdString(), shownName(MainSlot),
                        shownName(SecondSlot));
    runner_.DoFunction(QStringLiteral("DATASKETCH7"));
}
