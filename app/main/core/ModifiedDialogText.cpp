#include "main/core/ModifiedDialogText.h"

#include "tavrel/WorkFiles.h"

namespace tavrel::app {

ModifiedDialogText MakeModifiedDialogText(int slot, const std::string& slotName, const std::string& fileName,
                                          bool unsaved, bool edited) {
    ModifiedDialogText text;
    switch (slot) {
    case 0:
        text.caption = slotName + " Matrix";
        text.helpTopic = help::MainMatrixNotSaved;
        break;
    case 1:
        text.caption = slotName + " Matrix";
        text.helpTopic = help::SecondMatrixNotSaved;
        break;
    case 2:
        // The traits matrix is treated like the other two matrices, with
        // the main matrix's topic.
        text.caption = slotName + " Matrix";
        text.helpTopic = help::MainMatrixNotSaved;
        break;
    case 3:
    case 4:
        text.caption = "Graph " + slotName;
        text.helpTopic = help::GraphFileNotSaved;
        break;
    default:
        text.caption = "Results";
        text.helpTopic = help::ResultsNotSaved;
        break;
    }
    text.caption += " File Not Saved";
    std::string label = fileName;
    if (slot == 5 && unsaved) {
        text.showAppend = true;
        label = tavrel::workfiles::ResultFile;
    }
    if (edited)
        text.label = label + " edited.  Changes will be lost.";
    else
        text.label = "Current temporary " + label + " file will be lost.";
    return text;
}

} // namespace tavrel::app
