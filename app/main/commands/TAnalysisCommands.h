// The commands of the Ordination and Groups menus. Each runs its checks,
// its set-up dialog, the random-numbers dialog when a randomization test is
// on, asks for the result title, makes sure unsaved result and graph files
// may be replaced, sets the values that tell the module which variant to
// run, and hands the module name to the runner. A failed check or a
// cancelled dialog ends a command without a further message.
//
// The main window connects its menu items to the ...Click methods; the
// advisor calls the same methods.
#pragma once

#include "help/core/HelpTopics.h"
#include "main/commands/GroupTestDialogs.h"
#include "main/runner/TPrerequisiteChecks.h"
#include "main/core/LaunchState.h"

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class AnalysisCommandsHost;
class MatrixCsvConverter;
class QDialog;
class SummaryCommands;
class SlotGuard;
class TAnalysisRunner;
namespace tavrel::app {
struct SetGradientSettings;
}

class TAnalysisCommands {
  public:
    // `slotGuard`: the unsaved-file questions before a run and the result
    // file shown after one.
    TAnalysisCommands(TAnalysisRunner& runner, SlotGuard& slotGuard, AnalysisCommandsHost& host);
    SlotGuard& slotGuard() { return slotGuard_; }
    ~TAnalysisCommands();

    // The conversion of matrices to comma-separated work files; nullptr
    // restores the conversion module. Not owned.
    void SetCsvConverter(MatrixCsvConverter* converter);

    TPrerequisiteChecks& Checks() { return checks_; }
    // The grouping dialogs of the group tests, for the summaries too.
    GroupTestDialogs& Groups() { return groups_; }

    // The result-title dialog captioned with the analysis name; true on OK.
    bool GetDescription(const QString& caption);
    // Title, then ModifiedOK for each slot in order; while recording the
    // slots are not asked about, as nothing is replaced.
    bool TitleAndSlots(const QString& title, std::initializer_list<int> slotList);

    // The random-numbers dialog for one analysis; on OK the source, the
    // seed (cut to 4 characters) and, when the runs entry is enabled, the
    // runs (cut to 5) are stored. False on Cancel.
    struct RandomItems {
        std::uint16_t& source;
        std::string& seed;
        std::string& runs;
        std::uint16_t defaultSource;
        QString defaultRuns;
    };
    bool RandomNumbers(const QString& caption, const RandomItems& items, int minimumRuns,
                       bool runsEnabled = true);

    // Ordination menu.
    void BrayClick();
    void CCAClick();
    void DCAClick();
    void NMSClick();
    void NMSScoresClick();
    void PCAClick();
    void PCoAClick();
    void RAClick();
    void RDAClick();
    void dbRDAClick();
    void WeightedAveragingClick();
    void CompareScoresClick();
    void FuzzyOrdClick();

    // Groups menu.
    void ClusterAnalysisClick();
    void TwoWayClusterAnalysisClick();
    void MRPPClick();
    void MRBPClick();
    void TWINSPANClick();
    void IndicatorSpeciesAnalysisClick();
    void BlockedIndicatorSpeciesAnalysisClick();
    void MantelTestClick();
    void PerMANOVAClick();
    void SumFClick();

    // Traits menu.
    void FourthCornerProblemClick();

    // The commands of the Summary, Advisor and Tools menus and of the
    // Traits menu's outside modules.
    SummaryCommands& Summary() { return *summary_; }

  private:
    void RunIndicator(const QString& randomCaption, const QString& title, int blocked);
    // The set-up of PerMANOVA (sumF 0) or Sum F (1) and the warnings for
    // factors that are neither categorical nor whole numbers.
    bool PerMANOVASetup(std::uint16_t sumF);
    void RunPerMANOVA(std::uint16_t sumF);
    bool ShowSetup(QDialog& dialog);
    // The cluster set-up's follow-up dialogs as the stored choices call for
    // them: the linkage warning, the flexible beta and, one-way only, the
    // group-membership variable. False when one was cancelled.
    bool ClusterFollowUps(bool twoWay);
    // A set-up form built on the commands host; true on OK.
    template <class Form> bool ShowHostSetup();
    // Tells the host the distance behind the variance figures and runs a
    // module that leaves a graph.
    void RunWithGraph(int varianceDistance, const QString& module);
    void DetrendedRun(std::uint16_t dcara, const QString& caption, help::Topic helpContext);
    void ConstrainedRun(std::uint16_t variant, help::Topic helpContext);
    // The main and second matrices to WORK.CSV and WORK2.CSV while the
    // launch is marked busy; false when a conversion failed.
    bool ConvertMainAndSecond();
    // The questions of the commands whose modules read the comma-separated
    // work files: title, result and graph slots, the edited matrices.
    bool CsvWorkQuestions(const QString& title);
    // The expected work of the libraries such a command runs, in order, for
    // its one progress bar: `before` (those it runs first), a conversion
    // for each of the main and second matrices that is open, the module.
    std::vector<double> CsvWorkSteps(std::vector<double> before);
    // The same for the fuzzy set ordination: the distance writer, the
    // conversions and the module, by the expected time of each on the
    // tables at hand.
    std::vector<double> FuzzyOrdinationSteps(const tavrel::app::SetGradientSettings& settings);
    // Their end: the conversion, then the module, which leaves a graph.
    void RunOnCsvWork(const QString& module);

    TAnalysisRunner& runner_;
    SlotGuard& slotGuard_;
    AnalysisCommandsHost& host_;
    TPrerequisiteChecks checks_;
    GroupTestDialogs groups_;
    // The subjective endpoints of a polar ordination, two row names an axis,
    // from the command's start until the run has written CHOICES.TMP.
    std::vector<tavrel::app::ChoiceItem> bcordEndpoints_;
    std::unique_ptr<MatrixCsvConverter> moduleConverter_;
    MatrixCsvConverter* converter_;
    std::unique_ptr<SummaryCommands> summary_;
};
