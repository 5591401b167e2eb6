// The menu table's entries run their commands on the main menu's command
// interface: every command entry runs exactly one command, with the slot
// and kind arguments of its place in the menus.
#include "main/core/MainMenuCommands.h"
#include "main/core/MainMenuTable.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace app = tavrel::app;

namespace {

// Writes down each command it is asked to run, with its arguments.
class RecordingCommands final : public app::MainMenuCommands {
  public:
    // One string per command call, in the order the calls arrive, written as the command's name
    // and its arguments, such as "SaveSlotAs(6)". It is public because runEntry reads the count
    // and the text straight from it.
    std::vector<std::string> calls;

    // Each override passes its own name and its unchanged arguments to record, so the recorded
    // text shows both which command ran and for which slot. The expected calls in the first test
    // tie the numbers to entries: 0 for main, 1 for second, 2 for traits, 4 for the column graph
    // file, 5 for the result and 6 for its Txt entries. A name copied wrongly here would make two
    // different commands look like one.
    void OpenSlot(int slot) override { record("OpenSlot", slot); }
    void SaveSlot(int slot) override { record("SaveSlot", slot); }
    void SaveSlotAs(int slot) override { record("SaveSlotAs", slot); }
    void CloseSlot(int slot) override { record("CloseSlot", slot); }
    void PrintSlot(int slot) override { record("PrintSlot", slot); }
    void ImportMatrix(int slot) override { record("ImportMatrix", slot); }
    void ExportMatrix(int slot) override { record("ExportMatrix", slot); }
    // Commands without arguments are still recorded with empty parentheses, as "NewProject()", so
    // expected texts must include them.
    void NewProject() override { record("NewProject"); }
    void OpenProject() override { record("OpenProject"); }
    void SaveProject() override { record("SaveProject"); }
    void SaveProjectAs() override { record("SaveProjectAs"); }
    void CloseProject() override { record("CloseProject"); }
    void ExportProject() override { record("ExportProject"); }
    void OpenDendrogram() override { record("OpenDendrogram"); }
    void OpenTwoWay() override { record("OpenTwoWay"); }
    void OpenSpeciesArea() override { record("OpenSpeciesArea"); }
    void OpenScree() override { record("OpenScree"); }
    void OpenDistributions() override { record("OpenDistributions"); }
    void SaveAll() override { record("SaveAll"); }
    void CloseAll() override { record("CloseAll"); }
    void AppendResults() override { record("AppendResults"); }
    void SwitchMatrix() override { record("SwitchMatrix"); }
    void RecordBatchCommand() override { record("RecordBatchCommand"); }
    void NewBatchSet() override { record("NewBatchSet"); }
    void OpenBatchSet() override { record("OpenBatchSet"); }
    void DeleteBatchSet() override { record("DeleteBatchSet"); }
    void GleanBatchResults() override { record("GleanBatchResults"); }
    void DeleteFile() override { record("DeleteFile"); }
    void MemoryRequirements() override { record("MemoryRequirements"); }
    void PrintSetup() override { record("PrintSetup"); }
    void Exit() override { record("Exit"); }
    void EditMatrix(int slot) override { record("EditMatrix", slot); }
    void EndEditing(int slot) override { record("EndEditing", slot); }
    void MatrixParameters(int slot) override { record("MatrixParameters", slot); }
    void RepairMatrix(int slot) override { record("RepairMatrix", slot); }
    void Copy() override { record("Copy"); }
    void SelectAll() override { record("SelectAll"); }
    void SearchResults() override { record("SearchResults"); }
    // The slot comes before the tag, and record keeps that order: PresenceAbsenceSecond gives
    // "Transformation(1,5)", slot 1 and tag 5. Both are plain ints, so the compiler would not
    // notice a swap; only the text comparison does.
    void Transformation(int slot, int tag) override { record("Transformation", slot, tag); }
    void Relativization(int slot, int tag) override { record("Relativization", slot, tag); }
    void Transpose(int slot) override { record("Transpose", slot); }
    // The target can stand for more than one matrix: the MainSecond entries pass 3. The axis is 0
    // for the rows entries and 1 for the columns entries, so DeleteColumnsFewerThanNTraits is
    // expected as "DeleteFewerThanN(2,1)".
    void DeleteFewerThanN(int target, int axis) override { record("DeleteFewerThanN", target, axis); }
    void DeleteYouSpecify(int target, int axis) override { record("DeleteYouSpecify", target, axis); }
    void DeleteFiltered(int slot) override { record("DeleteFiltered", slot); }
    void MultiplyOrAddConstant(int slot) override { record("MultiplyOrAddConstant", slot); }
    void RandomSample(int target) override { record("RandomSample", target); }
    void Conversion(int slot, int tag) override { record("Conversion", slot, tag); }
    void RecodeCategorical(int slot) override { record("RecodeCategorical", slot); }
    void ShuffleData(int slot) override { record("ShuffleData", slot); }
    void AppendMatrix(int slot) override { record("AppendMatrix", slot); }
    void AugmentMatrix(int slot) override { record("AugmentMatrix", slot); }
    void AppendGraphFile(int slot) override { record("AppendGraphFile", slot); }
    void MultiplyMatrices() override { record("MultiplyMatrices"); }
    void CreateTraitCombinations() override { record("CreateTraitCombinations"); }
    void CreateSUxTraitMatrix() override { record("CreateSUxTraitMatrix"); }
    void CompactFormatSummary() override { record("CompactFormatSummary"); }
    void RowColumnSummary() override { record("RowColumnSummary"); }
    void OutlierAnalysis() override { record("OutlierAnalysis"); }
    void SpeciesAreaSummary() override { record("SpeciesAreaSummary"); }
    void SpeciesLists() override { record("SpeciesLists"); }
    void WriteDistanceMatrix(int slot) override { record("WriteDistanceMatrix", slot); }
    void CategoricalCounts(int slot) override { record("CategoricalCounts", slot); }
    void FunctionalDiversity() override { record("FunctionalDiversity"); }
    void Wizard() override { record("Wizard"); }
    void ShowCurrentProfile() override { record("ShowCurrentProfile"); }
    void BrayCurtis() override { record("BrayCurtis"); }
    void CCA() override { record("CCA"); }
    void DCA() override { record("DCA"); }
    void NMS() override { record("NMS"); }
    void NMSScores() override { record("NMSScores"); }
    void PCA() override { record("PCA"); }
    void PCoA() override { record("PCoA"); }
    void RA() override { record("RA"); }
    void RDA() override { record("RDA"); }
    void dbRDA() override { record("dbRDA"); }
    void WeightedAveraging() override { record("WeightedAveraging"); }
    void FuzzySet() override { record("FuzzySet"); }
    void CompareScores() override { record("CompareScores"); }
    void ClusterAnalysis() override { record("ClusterAnalysis"); }
    void TwoWayCluster() override { record("TwoWayCluster"); }
    void MRPP() override { record("MRPP"); }
    void MRBP() override { record("MRBP"); }
    void TWINSPAN() override { record("TWINSPAN"); }
    void IndicatorSpeciesAnalysis() override { record("IndicatorSpeciesAnalysis"); }
    void BlockedIndicatorSpeciesAnalysis() override { record("BlockedIndicatorSpeciesAnalysis"); }
    void MantelTest() override { record("MantelTest"); }
    void PerMANOVA() override { record("PerMANOVA"); }
    void SumF() override { record("SumF"); }
    void FourthCorner() override { record("FourthCorner"); }
    void Graph2D() override { record("Graph2D"); }
    void Graph3D() override { record("Graph3D"); }
    void ClusterDendrogram() override { record("ClusterDendrogram"); }
    void TwoWayDendrogram() override { record("TwoWayDendrogram"); }
    void OrderedMatrix() override { record("OrderedMatrix"); }
    void SpeciesAreaCurves() override { record("SpeciesAreaCurves"); }
    void NMSScreePlot() override { record("NMSScreePlot"); }
    void NMSStressChart() override { record("NMSStressChart"); }
    // The kind follows the matrix choice of the entry: 2 for ScatterplotTraits and 3 for
    // ScatterplotMatrixMainSecond.
    void Scatterplot(int kind) override { record("Scatterplot", kind); }
    void ScatterplotMatrix(int kind) override { record("ScatterplotMatrix", kind); }
    void Distributions(int slot) override { record("Distributions", slot); }
    void Boxplot(int slot) override { record("Boxplot", slot); }
    void DominanceCurves() override { record("DominanceCurves"); }
    void MatrixToGraph(int slot) override { record("MatrixToGraph", slot); }
    void FindUnmatched(int pair) override { record("FindUnmatched", pair); }
    // The first number picks the matrices and the second picks whose names are searched.
    // DuplicatesTraitsColumns gives (2,1), and DuplicatesBothRowsAndColumns gives (3,2).
    void FindDuplicateNames(int matrices, int names) override {
        record("FindDuplicateNames", matrices, names);
    }
    void GoToCell(int slot) override { record("GoToCell", slot); }
    void ViewBooklet() override { record("ViewBooklet"); }
    void ViewWorkFolder() override { record("ViewWorkFolder"); }
    void ViewDefaultFolder() override { record("ViewDefaultFolder"); }
    void ViewUserDataFolder() override { record("ViewUserDataFolder"); }
    void ViewProgramFolder() override { record("ViewProgramFolder"); }
    void SetUserDataFolder() override { record("SetUserDataFolder"); }
    void ClearHistories() override { record("ClearHistories"); }
    void RestoreAnalysisDefaults() override { record("RestoreAnalysisDefaults"); }
    void Import6Options() override { record("Import6Options"); }
    void RestoreGraphsDefaults() override { record("RestoreGraphsDefaults"); }
    void AddModule() override { record("AddModule"); }
    void RemoveModule() override { record("RemoveModule"); }
    void Tile() override { record("Tile"); }
    void Cascade() override { record("Cascade"); }
    void Arrange() override { record("Arrange"); }
    void GraphFilesChoice(int choice) override { record("GraphFilesChoice", choice); }
    void Split() override { record("Split"); }
    void Preferences() override { record("Preferences"); }
    void Contents() override { record("Contents"); }
    void FrequentlyAskedQuestions() override { record("FrequentlyAskedQuestions"); }
    void WhatsNew() override { record("WhatsNew"); }
    void DiscussionGroup() override { record("DiscussionGroup"); }
    void WorkshopTraining() override { record("WorkshopTraining"); }
    void StepByStepBook() override { record("StepByStepBook"); }
    void TavrelWebsite() override { record("TavrelWebsite"); }
    void TechnicalSupport() override { record("TechnicalSupport"); }
    void About() override { record("About"); }
    void CheckForUpdates() override { record("CheckForUpdates"); }

  private:
    // Builds the call text from the name and however many int arguments follow. For
    // record("FindDuplicateNames", 3, 2) the text grows from "FindDuplicateNames(" to "(3", then
    // "(3,2", and gets its closing parenthesis when it is stored.
    template <class... Args> void record(const char* name, Args... args) {
        std::string call = name;
        call += "(";
        // Empty for the first argument and a comma from then on, so there is neither a leading nor
        // a trailing comma.
        const char* comma = "";
        // Naming the list's type lets the loop compile for an empty argument pack too, where it
        // simply runs zero times. The braces also reject arguments that would be narrowed to int.
        for (int a : std::initializer_list<int>{args...}) {
            call += comma + std::to_string(a);
            comma = ",";
        }
        calls.push_back(call + ")");
    }
};

// Runs one entry by name and returns the text of the command it ran. Failures come back as text
// that starts with a parenthesis, "(none)" or a count such as "(2 calls)". A recorded call starts
// with the command's name, so callers can tell the two apart by the first character. The recorder
// and the table are new on each call, so nothing recorded for one entry can count towards the
// next.
std::string runEntry(const std::string& name) {
    // The table over commands that record what they are asked to do.
    RecordingCommands commands;
    app::MainMenuContext context;
    // The context holds only a pointer to the recorder. It is set before the entries are added,
    // and the recorder is declared first so that it outlives both the context and the table.
    context.commands = &commands;
    app::CommandTable table;
    app::AddMainMenuEntries(table, context);
    // Any outcome other than Ran ends here, so an entry that was not run is kept apart from one
    // that ran but recorded nothing, which gives "(0 calls)".
    if (table.run(name) != app::CommandRun::Ran)
        return "(none)";
    // The size is tested before front() is used, since front() on an empty vector is undefined.
    // Two or more calls are reported as a count instead of being cut down to the first.
    return commands.calls.size() == 1 ? commands.calls.front()
                                      : "(" + std::to_string(commands.calls.size()) + " calls)";
}

} // namespace

TEST(MainMenuCommands, EntriesRunTheirCommandOnTheirSlot) {
    // Each pair is an entry name and the exact text runEntry must return. The sample covers single
    // slots, combined targets such as 3 for main with second, commands with two arguments and
    // commands with none.
    const std::pair<const char*, const char*> cases[] = {
        {"OpenMain", "OpenSlot(0)"},
        {"OpenGraphCol", "OpenSlot(4)"},
        {"SaveResult", "SaveSlot(5)"},
        {"SaveAsResult", "SaveSlotAs(5)"},
        {"SaveAsResultTxt", "SaveSlotAs(6)"},
        {"PrintResultTxt", "PrintSlot(6)"},
        {"ImportTraits", "ImportMatrix(2)"},
        {"RepairSecond", "RepairMatrix(1)"},
        {"PresenceAbsenceSecond", "Transformation(1,5)"},
        {"GeneralRelativizationMain", "Relativization(0,7)"},
        {"HellingerTraits", "Relativization(2,17)"},
        {"BealsSmoothing", "Relativization(0,6)"},
        {"DeleteRowsYouSpecifyMainSecond", "DeleteYouSpecify(3,0)"},
        {"DeleteColumnsFewerThanNTraits", "DeleteFewerThanN(2,1)"},
        {"FilteredBySecond", "DeleteFiltered(1)"},
        {"RandomSampleMainSecond", "RandomSample(3)"},
        {"QuantitativeToCategoricalSecond", "Conversion(1,27)"},
        {"TraitsCategoricalToBinary", "Conversion(2,28)"},
        {"AppendToTraits", "AppendMatrix(2)"},
        {"ToGraphCol", "AppendGraphFile(4)"},
        {"SpeciesDistancesInTraitSpace", "WriteDistanceMatrix(2)"},
        {"ScatterplotTraits", "Scatterplot(2)"},
        {"ScatterplotMatrixMainSecond", "ScatterplotMatrix(3)"},
        {"UnmatchedMainTraits", "FindUnmatched(2)"},
        {"DuplicatesBothRowsAndColumns", "FindDuplicateNames(3,2)"},
        {"DuplicatesTraitsColumns", "FindDuplicateNames(2,1)"},
        {"WindowCloseAll", "CloseAll()"},
        {"BothGraphFiles", "GraphFilesChoice(2)"},
        {"FAQ", "FrequentlyAskedQuestions()"},
    };
    // A mismatch does not stop the loop, so one run reports every wrong entry by name.
    for (const auto& [name, call] : cases)
        EXPECT_EQ(runEntry(name), call) << name;
}

TEST(MainMenuCommands, EveryCommandEntryRunsOneCommandOfItsOwn) {
    // Menus and submenus run nothing; each command runs one command, and
    // no two run the same one except where two places of the menus offer
    // the same command.
    std::map<std::string, std::set<std::string>> entriesByCall;
    // The names come from the shared menu table, but each command is run in the separate table
    // that runEntry fills. An entry must therefore be found under the same name in both.
    for (const auto& entry : app::MainMenuTable().entries()) {
        const app::Command& e = *entry;
        // Item and Radio are the kinds that must run something. Every other kind, separators
        // included, must have an empty handler.
        const bool command = e.kind == app::CommandKind::Item || e.kind == app::CommandKind::Radio;
        if (!command) {
            EXPECT_FALSE(e.handler) << e.name;
            continue;
        }
        const std::string call = runEntry(e.name);
        // Stops the test at the first entry that did not run exactly one command. Otherwise
        // several failing entries would be grouped under "(none)" as if they shared a command.
        // Taking front() is allowed because runEntry does not return an empty string.
        ASSERT_NE(call.front(), '(') << e.name << " runs " << call;
        // The key includes the arguments, so OpenSlot(0) and OpenSlot(4) count as different
        // commands, while two entries with the same command and slot land in one set.
        entriesByCall[call].insert(e.name);
    }
    // The complete list of permitted sharing. A new menu entry that repeats an existing command
    // with the same arguments has to be added here, under the exact call text.
    const std::map<std::string, std::set<std::string>> shared = {
        {"CloseAll()", {"CloseAll", "WindowCloseAll"}},
        {"Conversion(2,28)", {"CategoricalToBinaryTraits", "TraitsCategoricalToBinary"}},
        {"WriteDistanceMatrix(2)", {"SpeciesDistancesInTraitSpace", "WriteDistanceTraits"}},
    };
    for (const auto& [call, entries] : entriesByCall) {
        if (entries.size() > 1) {
            // Must come before the at() below, which would throw for a call that is not in the
            // list.
            ASSERT_TRUE(shared.count(call)) << call << " run by " << *entries.begin() << " and others";
            // Compares the whole set, so a third entry running CloseAll() fails even though
            // sharing that command is permitted for two.
            EXPECT_EQ(entries, shared.at(call)) << call;
        }
    }
}
