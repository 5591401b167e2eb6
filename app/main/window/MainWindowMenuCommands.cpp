/*
 * Connects the commands of the main menu table to the objects that carry them out. Each override
 * takes the slot, tag or other choice from the table entry and hands it on unchanged, either to a
 * command object reached through the window or to one made for that single click. Two commands are
 * worked out here instead: closing a project, which settles all questions before it changes
 * anything, and the memory requirements dialog. The class is private to this code; callers get it
 * through the factory function at the end, as a plain MainMenuCommands.
 */
#include "main/window/MainWindowMenuCommands.h"

#include "main/window/TMainForm.h"

#include "base/ModalDialogs.h"

#include "main/commands/AddInCommands.h"
#include "main/commands/AdvisorCommands.h"
#include "main/commands/AppendGraphFileCommand.h"
#include "main/batch/BatchCommands.h"
#include "main/commands/BoxplotCommand.h"
#include "main/transfer/DataTransferCommands.h"
#include "main/commands/DendrogramCommands.h"
#include "main/commands/EditCommands.h"
#include "main/commands/GraphCommands.h"
#include "base/HelpCommands.h"
#include "main/commands/MatrixEditCommands.h"
#include "main/commands/MatrixToGraphCommand.h"
#include "main/commands/ModifyCommands.h"
#include "main/commands/NameCommands.h"
#include "main/commands/PlotFileCommands.h"
#include "main/commands/PreferencesCommands.h"
#include "main/commands/PrintCommands.h"
#include "main/project/ProjectCommands.h"
#include "main/commands/ScatterplotCommand.h"
#include "main/commands/ScatterplotMatrixCommand.h"
#include "main/commands/SlotFileCommands.h"
#include "main/commands/SlotWindowLayout.h"
#include "main/commands/SoftwareUpdateCommands.h"
#include "main/commands/SpeciesAreaCommands.h"
#include "main/window/StartupSequence.h"
#include "main/commands/SummaryCommands.h"
#include "main/commands/TAnalysisCommands.h"
#include "main/commands/TMemoryRequirementsForm.h"
#include "main/commands/ToolsCommands.h"
#include "main/commands/TwoWayDendrogramCommands.h"
#include "main/hosts/SlotGuard.h"
#include "matrix/core/TChildParams.h"
#include "session/core/Session.h"
#include "platform/Ui.h"

#include <QAction>

namespace app = tavrel::app;
using platform::MsgButton;
using platform::MsgKind;

namespace {

// Holds no state of its own beyond the reference to the window, so commands can be called in any
// order as far as this class is concerned. Whether a command makes sense at the moment is not
// checked in the forwarding methods: that is left to the enabling rules of the menus and to the
// command objects.
class MainWindowMenuCommands final : public app::MainMenuCommands {
  public:
    // The reference is kept for the object's whole life, so the window must outlive it. The window
    // owns the object through menuCommands_.
    explicit MainWindowMenuCommands(TMainForm& window) : w_(window) {}

    // ---- File
    void OpenSlot(int slot) override {
        // Slots up to 2 are opened as matrices and the higher ones as text: slot 2 goes to
        // OpenAMatrixClick, slot 3 to OpenATextClick. Changing the numbering of the slots means
        // changing this bound too.
        slot <= 2 ? w_.slotFiles().OpenAMatrixClick(slot) : w_.slotFiles().OpenATextClick(slot);
    }
    void SaveSlot(int slot) override { w_.slotFiles().SaveClick(slot); }
    void SaveSlotAs(int slot) override { w_.slotFiles().SaveAsClick(slot); }
    // Goes to the window itself, not to the slot file commands as opening and saving do;
    // MainRunnerHost closes slots through the same method.
    void CloseSlot(int slot) override { w_.CloseAClick(slot); }
    void PrintSlot(int slot) override { w_.printCommands().PrintAFile(slot); }
    void ImportMatrix(int slot) override { w_.transferCommands().ImportMatrixClick(slot); }
    void ExportMatrix(int slot) override { w_.transferCommands().DoExportClick(slot); }
    void NewProject() override { w_.project().NewProjectClick(); }
    void OpenProject() override { w_.project().OpenProjectClick(); }
    void SaveProject() override { w_.project().SaveProjectClick(); }
    void SaveProjectAs() override { w_.project().SaveProjectAsClick(); }
    void CloseProject() override;
    void ExportProject() override { w_.project().ExportProjectClick(); }
    // The command object is a temporary that is gone when the statement ends. Anything that has to
    // last until the next click must therefore be kept outside it. The same holds for the other
    // commands constructed on the spot in this class.
    void OpenDendrogram() override { DendrogramCommands(w_).DendrogramOpenClick(); }
    void OpenTwoWay() override { TwoWayDendrogramCommands(w_).TwoWayOpenClick(); }
    void OpenSpeciesArea() override { w_.speciesArea().OpenClick(); }
    void OpenScree() override { w_.plotFiles().Stress().OpenClick(); }
    void OpenDistributions() override { w_.plotFiles().OpenDistributionsFileClick(); }
    void SaveAll() override { w_.project().SaveAllClick(); }
    void CloseAll() override { w_.project().CloseAllClick(); }
    // The slot is fixed to the result slot, and the success that AppendResult reports is dropped,
    // as a menu item has nobody to return it to.
    void AppendResults() override { w_.AppendResult(app::ResultSlot); }
    void SwitchMatrix() override { w_.slotFiles().SwitchAMatrix(); }
    void RecordBatchCommand() override { w_.batchCommands().RecordBatchClick(); }
    void NewBatchSet() override { w_.batchCommands().NewBatchClick(); }
    void OpenBatchSet() override { w_.batchCommands().OpenBatchClick(); }
    void DeleteBatchSet() override { w_.batchCommands().DeleteBatchClick(); }
    void GleanBatchResults() override { w_.batchCommands().GleanBatchResultsClick(); }
    void DeleteFile() override { w_.project().DeleteFileClick(); }
    void MemoryRequirements() override;
    void PrintSetup() override { w_.printCommands().PrintSetupClick(); }
    // Asks Qt to close the window instead of ending the program directly, so the window's close
    // event is still delivered and can refuse.
    void Exit() override { w_.close(); }

    // ---- Edit
    void EditMatrix(int slot) override { w_.matrixEditCommands().EditMatrixClick(slot); }
    void EndEditing(int slot) override { w_.matrixEditCommands().MatrixEndEditClick(slot); }
    void MatrixParameters(int slot) override { w_.matrixEditCommands().MatrixParametersClick(slot); }
    // Calls the window's click handler, whereas the matrix windows' own request,
    // MainWindowHosts::repairMatrix, goes to RepairEmptyDataCells.
    void RepairMatrix(int slot) override { w_.RepairDataClick(slot); }
    void Copy() override { w_.editCommands().Copy1Click(); }
    void SelectAll() override { w_.editCommands().SelectAllClick(); }
    void SearchResults() override { w_.editCommands().Find1Click(); }

    // ---- Modify Data
    void Transformation(int slot, int tag) override { w_.modifyCommands().Transformation(slot, tag); }
    void Relativization(int slot, int tag) override { w_.modifyCommands().Relativization(slot, tag); }
    void Transpose(int slot) override { w_.modifyCommands().Transpose(slot); }
    // Target and axis are passed in the order they arrive. Both are plain int, so the compiler
    // would not notice if they were swapped.
    void DeleteFewerThanN(int target, int axis) override {
        w_.modifyCommands().DeleteFewerThanN(target, axis);
    }
    void DeleteYouSpecify(int target, int axis) override {
        w_.modifyCommands().DeleteYouSpecify(target, axis);
    }
    void DeleteFiltered(int slot) override { w_.modifyCommands().DeleteFiltered(slot); }
    void MultiplyOrAddConstant(int slot) override { w_.modifyCommands().MultiplyOrAddConstant(slot); }
    void RandomSample(int target) override { w_.modifyCommands().RandomSample(target); }
    void Conversion(int slot, int tag) override { w_.modifyCommands().Conversion(slot, tag); }
    // Served by the name commands, unlike most of its neighbours in this menu, which go to the
    // modify commands.
    void RecodeCategorical(int slot) override { w_.nameCommands().RecodeCVarsClick(slot); }
    void ShuffleData(int slot) override { w_.modifyCommands().ShuffleData(slot); }
    void AppendMatrix(int slot) override { w_.modifyCommands().AppendMatrix(slot); }
    void AugmentMatrix(int slot) override { w_.modifyCommands().AugmentMatrix(slot); }
    void AppendGraphFile(int slot) override { AppendGraphFileCommand(w_).AppendGraphFileClick(slot); }
    void MultiplyMatrices() override { w_.modifyCommands().MultiplyMatrices(); }
    void CreateTraitCombinations() override { w_.modifyCommands().CreateTraitCombinations(); }
    void CreateSUxTraitMatrix() override { w_.modifyCommands().CreateSUxTraitMatrix(); }

    // ---- Summary and Advisor
    SummaryCommands& summary() { return w_.analysisCommands().Summary(); }
    // The summary commands belong to the analysis commands, so the helper above goes through those
    // on every call and keeps no pointer of its own.
    void CompactFormatSummary() override { summary().CompactSummaryClick(); }
    void RowColumnSummary() override { summary().RowColumnSummaryClick(); }
    void OutlierAnalysis() override { summary().OutlierAnalysisClick(); }
    void SpeciesAreaSummary() override { summary().SpeciesAreaClick(); }
    void SpeciesLists() override { summary().SpeciesListsClick(); }
    void WriteDistanceMatrix(int slot) override { summary().WriteDistanceMatrixClick(slot); }
    void CategoricalCounts(int slot) override { summary().CategoricalCountsClick(slot); }
    void FunctionalDiversity() override { summary().FunctionalDiversityClick(); }
    void Wizard() override { AdvisorCommands(w_).WizardClick(); }
    void ShowCurrentProfile() override { summary().ShowCurrentProfileClick(); }

    // ---- Analyses
    TAnalysisCommands& analyses() { return w_.analysisCommands(); }
    // The analyses take no slot or tag from the menu table; the helper above only shortens the way
    // to the window's analysis commands.
    void BrayCurtis() override { analyses().BrayClick(); }
    void CCA() override { analyses().CCAClick(); }
    void DCA() override { analyses().DCAClick(); }
    void NMS() override { analyses().NMSClick(); }
    void NMSScores() override { analyses().NMSScoresClick(); }
    void PCA() override { analyses().PCAClick(); }
    void PCoA() override { analyses().PCoAClick(); }
    void RA() override { analyses().RAClick(); }
    void RDA() override { analyses().RDAClick(); }
    void dbRDA() override { analyses().dbRDAClick(); }
    void WeightedAveraging() override { analyses().WeightedAveragingClick(); }
    void FuzzySet() override { analyses().FuzzyOrdClick(); }
    void CompareScores() override { analyses().CompareScoresClick(); }
    void ClusterAnalysis() override { analyses().ClusterAnalysisClick(); }
    void TwoWayCluster() override { analyses().TwoWayClusterAnalysisClick(); }
    void MRPP() override { analyses().MRPPClick(); }
    void MRBP() override { analyses().MRBPClick(); }
    void TWINSPAN() override { analyses().TWINSPANClick(); }
    void IndicatorSpeciesAnalysis() override { analyses().IndicatorSpeciesAnalysisClick(); }
    void BlockedIndicatorSpeciesAnalysis() override { analyses().BlockedIndicatorSpeciesAnalysisClick(); }
    void MantelTest() override { analyses().MantelTestClick(); }
    void PerMANOVA() override { analyses().PerMANOVAClick(); }
    void SumF() override { analyses().SumFClick(); }
    void FourthCorner() override { analyses().FourthCornerProblemClick(); }

    // ---- Graph
    void Graph2D() override { w_.graphCommands().GraphOrdinationClick(); }
    void Graph3D() override { w_.graphCommands().Graph3DClick(); }
    void ClusterDendrogram() override { DendrogramCommands(w_).ClusterDendogramClick(); }
    void TwoWayDendrogram() override { TwoWayDendrogramCommands(w_).TwoWayDendrogramClick(); }
    void OrderedMatrix() override { TwoWayDendrogramCommands(w_).OrderedMainMatrixClick(); }
    void SpeciesAreaCurves() override { w_.speciesArea().ShowClick(); }
    void NMSScreePlot() override { w_.plotFiles().Stress().ShowClick(); }
    void NMSStressChart() override { w_.NMSStressChartClick(); }
    void Scatterplot(int kind) override { ScatterplotCommand(w_).ScatterplotsClick(kind); }
    void ScatterplotMatrix(int kind) override { ScatterplotMatrixCommand(w_).ScatterplotMatrixClick(kind); }
    // Shown in the Graph menu but carried out by the summary commands, as are the dominance curves
    // below.
    void Distributions(int slot) override { summary().DistributionsClick(slot); }
    void Boxplot(int slot) override { BoxplotCommand(w_).BoxplotClick(slot); }
    void DominanceCurves() override { summary().DominanceCurvesClick(); }

    // ---- Tools
    void MatrixToGraph(int slot) override { MatrixToGraphCommand(w_).MatrixToGraphClick(slot); }
    void FindUnmatched(int pair) override { w_.nameCommands().FindUnmatched(pair); }
    // Two plain int values again, matrices first and then names, so the order has to match that of
    // the table entry.
    void FindDuplicateNames(int matrices, int names) override {
        w_.nameCommands().FindDuplicateNamesClick(matrices, names);
    }
    void GoToCell(int slot) override { w_.matrixEditCommands().GoToCellClick(slot); }
    void ViewBooklet() override { w_.toolsCommands().ViewUsersBookletClick(); }
    void ViewWorkFolder() override { w_.toolsCommands().ViewWorkFolderClick(); }
    void ViewDefaultFolder() override { w_.toolsCommands().ViewDefaultFolderClick(); }
    void ViewUserDataFolder() override { w_.toolsCommands().ViewUserDataFolderClick(); }
    void ViewProgramFolder() override { w_.toolsCommands().ViewProgramFolderClick(); }
    void SetUserDataFolder() override { w_.toolsCommands().SetUserDataFolderClick(); }
    void ClearHistories() override { PreferencesCommands(w_).ClearFileHistoriesClick(); }
    // The three commands that restore defaults or import options are handled by the start-up
    // object, not by the preferences or tools commands.
    void RestoreAnalysisDefaults() override { w_.startup().RestoreAnalysisDefaultsClick(); }
    void Import6Options() override { w_.startup().Import6OptionsClick(); }
    void RestoreGraphsDefaults() override { w_.startup().RestoreGraphsDefaultsClick(); }
    void AddModule() override { AddInCommands(w_).AddModuleClick(); }
    void RemoveModule() override { AddInCommands(w_).RemoveModuleClick(); }

    // ---- Window, Options, Help
    void Tile() override { w_.windowLayout().Tile1Click(); }
    void Cascade() override { w_.windowLayout().Cascade1Click(); }
    void Arrange() override { w_.windowLayout().ArrangeClick(); }
    // Passes the choice to the window's click handler; the runner host sets the same choice
    // through SetGraphFilesChoice instead.
    void GraphFilesChoice(int choice) override { w_.GraphCheckClick(choice); }
    void Split() override { w_.SplitClick(); }
    void Preferences() override { PreferencesCommands(w_).PreferencesClick(); }
    void Contents() override { w_.helpCommands().ContentsClick(); }
    void FrequentlyAskedQuestions() override { w_.helpCommands().FrequentlyAskedQuestionsClick(); }
    void WhatsNew() override { w_.helpCommands().WhatsNewClick(); }
    void DiscussionGroup() override { w_.helpCommands().DiscussionGroupClick(); }
    void WorkshopTraining() override { w_.helpCommands().WorkshopTrainingClick(); }
    void StepByStepBook() override { w_.helpCommands().StepByStepBookClick(); }
    void TavrelWebsite() override { w_.helpCommands().TavrelWebsiteClick(); }
    void TechnicalSupport() override { w_.helpCommands().TechnicalSupportClick(); }
    void About() override { w_.helpCommands().AboutClick(); }
    void CheckForUpdates() override { SoftwareUpdateCommands(w_).CheckForSoftwareUpdatesClick(); }

  private:
    TMainForm& w_;
};

// Asks everything first and acts last. The order is: whether the files go too, what happens to the
// project's changes, then each open window in turn, and only after that is the project cleared and
// are the files closed. With No to the first question, the slot windows are not asked about and
// stay open while the project alone is closed.
void MainWindowMenuCommands::CloseProject() {
    // With files open the user says whether they go with the project.
    MsgButton closeFiles = platform::No;
    // The enabled state of Save All serves as the sign that there are files to close. If the item
    // is disabled or not found, the question is skipped and closeFiles stays at No. The state is
    // as recent as the last menu update.
    QAction* saveAll = w_.action(QStringLiteral("SaveAll"));
    if (saveAll && saveAll->isEnabled())
        closeFiles = platform::ui().messageBox(MsgKind::Confirmation,
                                               QStringLiteral("Close matrix, graph, and result files also?"),
                                               QString(), platform::Yes | platform::No | platform::Cancel);
    // Nothing has been touched yet, so leaving here needs no undoing. The same is true of Cancel
    // at the project question only as far as this method goes.
    if (closeFiles == platform::Cancel)
        return;
    // The answer is kept, not just tested, because KeepProjectChanges needs it if a window refuses
    // later on.
    const MsgButton projectAnswer = w_.startup().AskProjectModified();
    if (projectAnswer == platform::Cancel)
        return;
    // Every window is asked before the project or any file goes: a Cancel
    // at one of them leaves the project and every window as they were, the
    // project still modified when its changes were let go above, so that
    // the next close asks about them again.
    SlotQuestionRound round(w_.slotGuard());
    if (closeFiles == platform::Yes) {
        // Empty slots are skipped, so only slots with a window can raise a question.
        for (int slot = 0; slot < app::SlotCount; ++slot) {
            if (!w_.session().slotTable().record(slot).window)
                continue;
            // Matrix slots, up to the traits slot, are asked about unfinished editing first and
            // about unsaved changes second; later slots, such as the results, only about unsaved
            // changes. If EditedOK refuses, ModifiedOK is not called for that slot. For example,
            // when the first open matrix agrees to both and the second refuses its edit check, the
            // loop stops there and no further window is asked.
            if ((slot <= app::TraitsSlot && !w_.slotGuard().EditedOK(slot)) ||
                !w_.slotGuard().ModifiedOK(slot)) {
                // Hands back the earlier project answer before leaving. Without this, changes the
                // user had agreed to drop would no longer count as modified although the project
                // is still open.
                w_.startup().KeepProjectChanges(projectAnswer);
                return;
            }
        }
        // Reached only when every open window has agreed. The early return above leaves the round
        // without this call, which is how a broken-off round differs from a completed one.
        round.GoThrough();
    }
    // The point of no return: no question follows in this method. The project is cleared and its
    // modified flag lowered before the files are closed, so whatever runs during the closing
    // already finds no project.
    w_.settings().project.clear();
    w_.setProjectModified(false);
    if (closeFiles == platform::Yes)
        w_.CloseAllFiles();
    // Caption and menus come last, so that they are set from the cleared project and from the
    // slots that are left. They are needed with either answer, since the project is gone even when
    // its files stay open.
    w_.SetCaption();
    w_.UpdateMenus();
}

// The form gets the slot table and options as they are when the command is chosen.
void MainWindowMenuCommands::MemoryRequirements() {
    TMemoryRequirementsForm form(w_.programFolder(), w_.session().slotTable(), w_.session().options(), &w_);
    // The dialog's result is not used. The form lives on the stack and is destroyed on return,
    // ahead of the window that is its parent, so Qt does not delete it a second time.
    ModalDialogs::Exec(form);
}

} // namespace

// The caller owns the result. MainWindowBuilder stores it in the window and puts a plain pointer
// to it into the menu context, so the object has to stay alive for as long as menu entries can be
// triggered.
std::unique_ptr<app::MainMenuCommands> MakeMainWindowMenuCommands(TMainForm& window) {
    return std::make_unique<MainWindowMenuCommands>(window);
}
