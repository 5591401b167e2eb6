// The checks a command runs on the matrices before it shows a set-up dialog
// or launches a module. Each shows its own message when it fails and returns
// false; the command then ends without a further word.
#pragma once

#include "help/core/HelpTopics.h"

class AnalysisCommandsHost;
class TAnalysisRunner;

class TPrerequisiteChecks {
  public:
    TPrerequisiteChecks(TAnalysisRunner& runner, AnalysisCommandsHost& host) : runner_(runner), host_(host) {}

    // The slot's window is open and its file is still there.
    bool MatrixOpen(int slot, help::Topic helpContext);
    // An open slot's file is still where it was opened: the window shows
    // what was read then, an analysis reads the file. False, said, when it
    // was moved or deleted; true for a closed slot.
    bool MatrixFilePresent(int slot);
    // The slot's file is still there, and it has no data errors; the
    // repair is offered, and the result is false in any case when there
    // are errors.
    bool DataOK(int slot);
    bool StandsMatch(int a, int b);
    // Main and second matrices open, their stands matching, then both free
    // of data errors, checked in that order.
    bool MainAndSecondOK(help::Topic helpContext);
    bool MainAndTraitsMatch();
    bool MatrixMinimum(int slot, int kind, int minimum);
    bool OldNameLengthIdentifiers(int slot);
    // True when the column (0-based) of the slot holds only whole numbers
    // among its numeric cells. No message.
    bool GroupVarIntegers(int slot, int column);
    bool Graph3Axes();

  private:
    bool CkThreeAxes(int slot);

    TAnalysisRunner& runner_;
    AnalysisCommandsHost& host_;
};
