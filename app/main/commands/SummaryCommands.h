// The commands of the Summary menu, the data profile of the Advisor menu,
// Matrix To Graph of the Tools menu and the Traits menu's functional
// diversity: most hand their set-up's choices to an outside module through
// the options file. Each runs its checks, its set-up dialogs, the result
// title and the unsaved-result question, then the module; a failed check
// or a cancelled dialog ends a command without a further message.
#pragma once

#include "help/core/HelpTopics.h"
#include <QString>

class AnalysisCommandsHost;
class QDialog;
class TAnalysisCommands;
class TAnalysisRunner;
class TPrerequisiteChecks;

class SummaryCommands {
  public:
    SummaryCommands(TAnalysisRunner& runner, AnalysisCommandsHost& host, TAnalysisCommands& analyses);

    // Summary menu (and the traits matrix's distances from the Traits
    // menu): the distance matrix of slot 0 main, 1 second or 2 traits.
    void WriteDistanceMatrixClick(int slot);
    void RowColumnSummaryClick();
    void OutlierAnalysisClick();
    // Summary | Categorical Counts of the main (0), second (1) or traits (2)
    // matrix: the counts of each category of its categorical columns.
    void CategoricalCountsClick(int slot);
    void SpeciesListsClick();
    void CompactSummaryClick();
    // Graph > Distributions of the main (0), second (1) or traits (2) matrix.
    void DistributionsClick(int slot);
    // Graph > Dominance Curves of the main matrix: the dominance-curves
    // library's report (the curves' window takes up its matrix).
    void DominanceCurvesClick();
    void SpeciesAreaClick();

    // Traits menu.
    void FunctionalDiversityClick();

    // Advisor menu: the data profile of the main and second matrices, with
    // the answers it reads from the advisor answers file.
    void ShowCurrentProfileClick();

    // Tools menu: the matrix of slot 0 main, 1 second or 2 traits as a
    // graph file.

  private:
    bool Show(QDialog& dialog);
    // The result title, then the unsaved-result question.
    bool TitleAndResult(const QString& title);
    // The break-down of a summary by a grouping variable of the second
    // matrix needs its rows to be those of the main matrix; false when not
    // (the message has been shown).
    bool BreakDownRowsMatch();
    // The break-down by a grouping variable of the second matrix, when that
    // matrix is open: matching rows, then the variable (`categorical`: only
    // categorical columns). False when the command stops.
    bool BreakDown(const QString& analysis, help::Topic helpContext, bool categorical);

    TAnalysisRunner& runner_;
    AnalysisCommandsHost& host_;
    TAnalysisCommands& analyses_;
    TPrerequisiteChecks& checks_;
};
