// The texts of the unsaved-file dialog for one slot: caption, label, help
// topic and whether the Append button shows.
#pragma once

#include <string>
#include "help/core/HelpTopics.h"

namespace tavrel::app {

struct ModifiedDialogText {
    std::string caption;
    std::string label;
    help::Topic helpTopic = help::ResultsNotSaved;
    bool showAppend = false;
};

// `slot` 0..5; `slotName` "Main" .. "Result"; `fileName` without folder.
// `unsaved` and `edited` are the slot's flags.
ModifiedDialogText MakeModifiedDialogText(int slot, const std::string& slotName, const std::string& fileName,
                                          bool unsaved, bool edited);

} // namespace tavrel::app
