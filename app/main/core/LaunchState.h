// The state of one analysis launch, from the menu command to the end of the
// run. The runner owns it; the batch player, the add-in launcher and the
// advisor read and set some of it.
#pragma once

#include "base/core/BatchPlaying.h"
#include "base/core/ChoiceItem.h"

#include <string>
#include <vector>

namespace tavrel::app {

struct LaunchState {
    bool BusyFlag = false;             // a module runs; launches refuse while set
    bool AddInMode = false;            // the module argument is an add-in's full path
    bool BatchRecording = false;       // commands are recorded instead of run
    bool BatchWindowRecording = false; // the batch window asked to record the next launch
    // The kind of batch command a transfer asks to record (6 import, 7
    // export through the conversion module); 0 for the others.
    int RecordingType = 0;
    bool GraphExpected = false;      // the launch writes GRAPHROW.GPH and GRAPHCOL.GPH
    bool GraphColumnPresent = false; // the last run produced GRAPHCOL.GPH
    // The list whose chosen entries go to CHOICES.TMP; the command handler
    // sets it before the launch and clears it after.
    const std::vector<ChoiceItem>* ChoiceList = nullptr;
    bool RunCompleted = false;           // the module returned (read by the advisor)
    bool ExcelConversionPending = false; // a workbook was replaced by a work file for this run
    bool UpdateDownloadActive = false;
};

} // namespace tavrel::app
