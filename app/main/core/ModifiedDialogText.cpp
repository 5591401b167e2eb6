/*
 * Composes the texts of the unsaved-file dialog from a slot's number, names and flags.
 * MakeModifiedDialogText picks the help topic itself and takes the file kind and the name shown in
 * the label from the two smaller functions.
 */
#include "main/core/ModifiedDialogText.h"
#include "main/core/SlotFileKind.h"

#include "tavrel/WorkFiles.h"

namespace tavrel::app {

std::string SlotFileKind(int slot, const std::string& slotName) {
    if (slot >= 0 && slot <= 2)
        return slotName + " Matrix";
    if (slot == 3 || slot == 4)
        return "Graph " + slotName;
    // Slot 5, and also any number outside 0 to 5.
    return "Results";
}

std::string SlotQuestionFileName(int slot, const std::string& fileName, bool unsaved) {
    return slot == 5 && unsaved ? std::string(tavrel::workfiles::ResultFile) : fileName;
}

ModifiedDialogText MakeModifiedDialogText(int slot, const std::string& slotName, const std::string& fileName,
                                          bool unsaved, bool edited) {
    ModifiedDialogText text;
    switch (slot) {
    case 1:
        text.helpTopic = help::SecondMatrixNotSaved;
        break;
    case 0:
    case 2:
        // The traits matrix is treated like the other two matrices, with
        // the main matrix's topic.
        text.helpTopic = help::MainMatrixNotSaved;
        break;
    case 3:
    case 4:
        text.helpTopic = help::GraphFileNotSaved;
        break;
    default:
        text.helpTopic = help::ResultsNotSaved;
        break;
    }
    // Slot 1 with the name "Second" gives "Second Matrix File Not Saved".
    text.caption = SlotFileKind(slot, slotName) + " File Not Saved";
    const std::string label = SlotQuestionFileName(slot, fileName, unsaved);
    text.showAppend = slot == 5 && unsaved;
    // `edited` alone decides the wording, so a result that is both unsaved and edited is reported
    // as edited, under the work file's name.
    if (edited)
        text.label = label + " edited.  Changes will be lost.";
    else
        text.label = "Current temporary " + label + " file will be lost.";
    return text;
}

} // namespace tavrel::app
