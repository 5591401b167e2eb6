// The commands of the Modify Data menu and the trait combination of the
// Traits menu that run the data-modification module: the checks, the
// dialogs, the option values, and the launch. The marks of the row and
// column lists are kept per matrix between showings, so that a list
// preselects what was marked last time.
#pragma once

#include "main/runner/TPrerequisiteChecks.h"
#include "main/core/LaunchState.h"

#include <QString>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class AnalysisCommandsHost;
class QDialog;
class SlotGuard;
class TAnalysisRunner;

class ModifyCommands {
  public:
    ModifyCommands(TAnalysisRunner& runner, SlotGuard& slotGuard, AnalysisCommandsHost& host);

    // Transformations of matrix `slot`: tag 1 power, 2 logarithm, 3 arcsine,
    // 4 arcsine squareroot, 5 presence-absence.
    void Transformation(int slot, int tag);
    // Relativizations of matrix `slot` by TransOption tag (6 Beals smoothing
    // acts on the main matrix, 7 general, 8 and 10-17 the others).
    void Relativization(int slot, int tag);
    void Transpose(int slot);
    // Deletions of rows (rowCol 0) or columns (1) of `target` (0 main,
    // 1 second, 2 traits, 3 main and second).
    void DeleteFewerThanN(int target, int rowCol);
    void DeleteYouSpecify(int target, int rowCol);
    // Rows of the matrix the last Delete Rows submenu chose, filtered by a
    // column of matrix `filter`.
    void DeleteFiltered(int filter);
    void MultiplyOrAddConstant(int slot);
    // 0 main, 1 second, 3 main and second.
    void RandomSample(int target);
    // 26 categorical to quantitative, 27 quantitative to categorical,
    // 28 categorical to binary.
    void Conversion(int slot, int trans);
    void AppendMatrix(int slot);
    void AugmentMatrix(int slot);
    void CreateTraitCombinations();
    // The sample-unit by traits product (matmultiply7), augmenting the
    // second matrix with it when asked.
    void CreateSUxTraitMatrix();
    // Shuffling the values within each column of `slot` (permutedata7).
    void ShuffleData(int slot);
    // Modify Data | Multiply Matrices (matmultiply7).
    void MultiplyMatrices();

    // The target of the Delete Rows submenu last opened (0..3).
    int& DeleteRowsTarget() { return deleteRowsTarget_; }

  private:
    bool Show(QDialog& dialog);
    // The slot's row (rowCol 0) or column names with the marks kept for them.
    std::vector<tavrel::app::ChoiceItem> Choices(int slot, int rowCol);
    void KeepMarks(int slot, int rowCol, const std::vector<tavrel::app::ChoiceItem>& list);
    // The common end: TransOption, the result slot's unsaved-changes
    // question, the run with the marked list, the list cleared.
    void Run(int trans, std::vector<tavrel::app::ChoiceItem>* list);
    void AppendOrAugment(int slot, bool append);
    // The option values and checks both deletions of `target` share.
    bool PrepareDeletion(int target, int rowCol);
    // The data checks of `target`; for main and second also that their
    // sample units match.
    bool TargetDataOK(int target);
    // The title's start naming `target` (0..2 one matrix, 3 main and second).
    QString TargetCaption(int target);

    TAnalysisRunner& runner_;
    SlotGuard& slotGuard_;
    AnalysisCommandsHost& host_;
    TPrerequisiteChecks checks_;
    std::map<std::pair<int, int>, std::set<std::string>> marks_;
    int deleteRowsTarget_ = 0;
};
