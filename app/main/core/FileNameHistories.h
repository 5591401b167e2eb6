// What "Clear File Name Histories" (and a new project with "Clear
// Histories") empties: the recent-file list of each slot, the set-up and
// graph dialogs' history lists, the file names that analysis options
// remember, the files the graph windows last showed and the batch set
// file. The project list, the add-in list, the fourth-corner species list,
// the save-all list and the batch lists stay.
//
// Lists kept outside these records (a window's own remembered file, a
// dialog built later) join through RegisterHistoryClearer, so that the one
// command clears them all.
#pragma once

#include "matrix/core/TChildParams.h"
#include "options/core/OptionValues.h"
#include "options/core/SettingsRecords.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace tavrel::app {

// The settings sections of the dialog histories that are cleared.
const std::vector<std::string>& ClearedHistorySections();

// Adds (or, under the same name, replaces) a list that the command clears
// as well; an empty function removes it.
void RegisterHistoryClearer(const std::string& name, std::function<void()> clear);

// Empties, in memory only, everything listed above. The settings file
// changes when it is next written.
void ClearFileNameHistories(SharedSettings& shared, std::array<TChildParams, SlotCount>& slots,
                            OptionValues& values);

} // namespace tavrel::app
