// The standard refusals and questions of the analysis and modification
// commands about a matrix slot's column types, and the small slot services
// beside them: the batch guard, the error-file check, refreshing the matrix
// windows and the local folder for files on remote drives.
#pragma once

#include "base/core/BatchPlaying.h"

#include <QString>
#include <functional>
#include <string>

namespace tavrel::app {

struct SlotTable;

// Each refusal shows its error box (OK and Help) and returns true when it
// refused.
bool RejectSeveralCategoricalForDistance(SlotTable& table, int slot);
bool RejectCategoricalForDistance(SlotTable& table, int slot);
bool RejectCategoricalForMath(SlotTable& table, int slot);
bool RejectAllCategorical(SlotTable& table, int slot);

// The slot named by the analysis options' matrix choice (0 Main, 1 Second,
// 2 Traits); true when the user wants to go on.
bool AskRelativizeQuantitativeOnly(SlotTable& table, int matrixOption);
bool AskGrayScaleShades(int categories);

// BatchPlaying(), the one mark of a playing batch, lives with the launch
// state.
bool RefuseInBatchMode();

// When TAVREL.ERR exists in the work folder: shows it through the main
// window and returns true.
bool ShowErrorFileIfPresent(const std::string& workFolder);

// Re-applies widths and grid sizes of the open matrix windows and repaints.
void RefreshMatrixWindows(SlotTable& table);

// The local folder to write first for `path` when it lies on a network or
// removable drive. False for a local path or when no private temporary
// folder exists.
bool TempFolderForRemotePath(const QString& path, QString& folder);

} // namespace tavrel::app
