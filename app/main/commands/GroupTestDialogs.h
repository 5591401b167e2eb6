// The dialogs with which the group tests (and the summaries that break
// their figures down by groups) choose their groups, shown in the order the
// commands need them: the grouping matrix, the grouping and blocking
// variables with the warning for variables that are neither categorical
// nor whole numbers, and the exclusion of groups. Each step returns false
// when the user cancelled, and the command then stops.
#pragma once

#include "help/core/HelpTopics.h"
#include <QString>
#include <string>

class AnalysisCommandsHost;
class TAnalysisRunner;
class TPrerequisiteChecks;

class GroupTestDialogs {
  public:
    GroupTestDialogs(AnalysisCommandsHost& host, TPrerequisiteChecks& checks, TAnalysisRunner& runner);

    // `analysis` is the analysis name with its trailing blank ("MRPP "),
    // put before each dialog's own caption. The variable choices refuse
    // (with the message) when the grouping matrix's file was moved or
    // deleted: the run would read the variable from that file.

    // "Grouping Matrix" when the second matrix is open; otherwise the main
    // matrix groups the rows.
    bool ChooseGroupingMatrix(const QString& analysis, help::Topic helpContext);
    // The grouping variable of the grouping matrix; `ownCaption` replaces
    // "Grouping Variable" where a command names it otherwise.
    bool ChooseGroupingVariable(const QString& analysis, help::Topic helpContext,
                                const QString& ownCaption = QStringLiteral("Grouping Variable"));
    // Only categorical columns.
    bool ChooseCategoricalVariable(const QString& caption, help::Topic helpContext);
    bool ChooseBlockingVariable(const QString& analysis, help::Topic helpContext);
    // The warning for the variable `name` in column `column` of `slot`:
    // nothing is shown for a categorical column or one of whole numbers.
    bool VariableWarning(const QString& analysis, int slot, int column, const std::string& type,
                         const std::string& name, bool blocking, help::Topic helpContext);
    // The grouping variable just chosen (MRPPVarName).
    bool GroupingVariableWarning(const QString& analysis, help::Topic helpContext);
    // The blocking variable just chosen (BMRPPVarName).
    bool BlockingVariableWarning(const QString& analysis, help::Topic helpContext);
    // The exclusion dialog, when MRPPExclude is on.
    bool ExcludeGroups(const QString& analysis, help::Topic helpContext);

  private:
    AnalysisCommandsHost& host_;
    TPrerequisiteChecks& checks_;
    TAnalysisRunner& runner_;
};
