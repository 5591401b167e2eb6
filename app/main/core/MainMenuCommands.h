// The commands of the main window's menu bar, as the menu table's entries
// call them. Window-free, so that the table (captions, enabling rules and
// handlers in one record each) stays in the window-free library; the main
// window implements it over the command objects it owns.
#pragma once

namespace tavrel::app {

class MainMenuCommands {
  public:
    virtual ~MainMenuCommands() = default;

    // ---- File -------------------------------------------------------------------
    // Slots 0..5; `PrintSlot`/`SaveSlotAs` take 6 for RESULT.TXT.
    virtual void OpenSlot(int slot) = 0;
    virtual void SaveSlot(int slot) = 0;
    virtual void SaveSlotAs(int slot) = 0;
    virtual void CloseSlot(int slot) = 0;
    virtual void PrintSlot(int slot) = 0;
    virtual void ImportMatrix(int slot) = 0;
    virtual void ExportMatrix(int slot) = 0;
    virtual void NewProject() = 0;
    virtual void OpenProject() = 0;
    virtual void SaveProject() = 0;
    virtual void SaveProjectAs() = 0;
    virtual void CloseProject() = 0;
    virtual void ExportProject() = 0;
    virtual void OpenDendrogram() = 0;
    virtual void OpenTwoWay() = 0;
    virtual void OpenSpeciesArea() = 0;
    virtual void OpenScree() = 0;
    virtual void OpenDistributions() = 0;
    virtual void SaveAll() = 0;
    virtual void CloseAll() = 0;
    virtual void AppendResults() = 0;
    virtual void SwitchMatrix() = 0;
    virtual void RecordBatchCommand() = 0;
    virtual void NewBatchSet() = 0;
    virtual void OpenBatchSet() = 0;
    virtual void DeleteBatchSet() = 0;
    virtual void GleanBatchResults() = 0;
    virtual void DeleteFile() = 0;
    virtual void MemoryRequirements() = 0;
    virtual void PrintSetup() = 0;
    virtual void Exit() = 0;

    // ---- Edit ---------------------------------------------------------------------
    virtual void EditMatrix(int slot) = 0;
    virtual void EndEditing(int slot) = 0;
    virtual void MatrixParameters(int slot) = 0;
    virtual void RepairMatrix(int slot) = 0;
    virtual void Copy() = 0;
    virtual void SelectAll() = 0;
    virtual void SearchResults() = 0;

    // ---- Modify Data (and the Traits menu's conversions) ----------------------------
    // `tag`: the transformation or relativization number of the modify
    // module; `axis` 0 rows, 1 columns; `target` 3 is the main and second
    // matrices together.
    virtual void Transformation(int slot, int tag) = 0;
    virtual void Relativization(int slot, int tag) = 0;
    virtual void Transpose(int slot) = 0;
    virtual void DeleteFewerThanN(int target, int axis) = 0;
    virtual void DeleteYouSpecify(int target, int axis) = 0;
    virtual void DeleteFiltered(int slot) = 0;
    virtual void MultiplyOrAddConstant(int slot) = 0;
    virtual void RandomSample(int target) = 0;
    virtual void Conversion(int slot, int tag) = 0;
    virtual void RecodeCategorical(int slot) = 0;
    virtual void ShuffleData(int slot) = 0;
    virtual void AppendMatrix(int slot) = 0;
    virtual void AugmentMatrix(int slot) = 0;
    virtual void AppendGraphFile(int slot) = 0;
    virtual void MultiplyMatrices() = 0;
    virtual void CreateTraitCombinations() = 0;
    virtual void CreateSUxTraitMatrix() = 0;

    // ---- Summary and Advisor ------------------------------------------------------
    virtual void CompactFormatSummary() = 0;
    virtual void RowColumnSummary() = 0;
    virtual void OutlierAnalysis() = 0;
    virtual void SpeciesAreaSummary() = 0;
    virtual void SpeciesLists() = 0;
    virtual void WriteDistanceMatrix(int slot) = 0;
    virtual void CategoricalCounts(int slot) = 0;
    virtual void FunctionalDiversity() = 0;
    virtual void Wizard() = 0;
    virtual void ShowCurrentProfile() = 0;

    // ---- Analyses (Ordination, Groups, Traits) -------------------------------------
    virtual void BrayCurtis() = 0;
    virtual void CCA() = 0;
    virtual void DCA() = 0;
    virtual void NMS() = 0;
    virtual void NMSScores() = 0;
    virtual void PCA() = 0;
    virtual void PCoA() = 0;
    virtual void RA() = 0;
    virtual void RDA() = 0;
    virtual void dbRDA() = 0;
    virtual void WeightedAveraging() = 0;
    virtual void FuzzySet() = 0;
    virtual void CompareScores() = 0;
    virtual void ClusterAnalysis() = 0;
    virtual void TwoWayCluster() = 0;
    virtual void MRPP() = 0;
    virtual void MRBP() = 0;
    virtual void TWINSPAN() = 0;
    virtual void IndicatorSpeciesAnalysis() = 0;
    virtual void BlockedIndicatorSpeciesAnalysis() = 0;
    virtual void MantelTest() = 0;
    virtual void PerMANOVA() = 0;
    virtual void SumF() = 0;
    virtual void FourthCorner() = 0;

    // ---- Graph ----------------------------------------------------------------------
    // `kind` of the scatterplots: the slot, or 3 for the main and second
    // matrices together.
    virtual void Graph2D() = 0;
    virtual void Graph3D() = 0;
    virtual void ClusterDendrogram() = 0;
    virtual void TwoWayDendrogram() = 0;
    virtual void OrderedMatrix() = 0;
    virtual void SpeciesAreaCurves() = 0;
    virtual void NMSScreePlot() = 0;
    virtual void NMSStressChart() = 0;
    virtual void Scatterplot(int kind) = 0;
    virtual void ScatterplotMatrix(int kind) = 0;
    virtual void Distributions(int slot) = 0;
    virtual void Boxplot(int slot) = 0;
    virtual void DominanceCurves() = 0;

    // ---- Tools --------------------------------------------------------------------
    // `pair` 1 main and second rows, 2 main columns and trait rows;
    // `matrices` 0..2 a slot, 3 both; `names` 0 rows, 1 columns, 2 both.
    virtual void MatrixToGraph(int slot) = 0;
    virtual void FindUnmatched(int pair) = 0;
    virtual void FindDuplicateNames(int matrices, int names) = 0;
    virtual void GoToCell(int slot) = 0;
    virtual void ViewBooklet() = 0;
    virtual void ViewWorkFolder() = 0;
    virtual void ViewDefaultFolder() = 0;
    virtual void ViewUserDataFolder() = 0;
    virtual void ViewProgramFolder() = 0;
    virtual void SetUserDataFolder() = 0;
    virtual void ClearHistories() = 0;
    virtual void RestoreAnalysisDefaults() = 0;
    virtual void Import6Options() = 0;
    virtual void RestoreGraphsDefaults() = 0;
    virtual void AddModule() = 0;
    virtual void RemoveModule() = 0;

    // ---- Window, Options, Help ----------------------------------------------------
    // `choice` 0 row file only, 1 column file only, 2 both.
    virtual void Tile() = 0;
    virtual void Cascade() = 0;
    virtual void Arrange() = 0;
    virtual void GraphFilesChoice(int choice) = 0;
    virtual void Split() = 0;
    virtual void Preferences() = 0;
    virtual void Contents() = 0;
    virtual void FrequentlyAskedQuestions() = 0;
    virtual void WhatsNew() = 0;
    virtual void DiscussionGroup() = 0;
    virtual void WorkshopTraining() = 0;
    virtual void StepByStepBook() = 0;
    virtual void TavrelWebsite() = 0;
    virtual void TechnicalSupport() = 0;
    virtual void About() = 0;
    virtual void CheckForUpdates() = 0;
};

} // namespace tavrel::app
