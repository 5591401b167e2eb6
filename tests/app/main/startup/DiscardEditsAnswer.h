// The answer of tests that run commands one after the other through the
// main window: a question about unsaved work is answered Discard, every
// other dialog (set-ups, titles) is taken as it is.
#pragma once

#include "base/DialogControls.h"
#include "main/project/TModifiedForm.h"

#include <QDialog>
#include <QPushButton>

namespace testsupport {

inline int discardEditsAcceptTheRest(QDialog& dialog) {
    if (auto* modified = qobject_cast<TModifiedForm*>(&dialog)) {
        ControlOf<QPushButton>(*modified, "DiscardButton")->click();
        return dialog.result();
    }
    dialog.accept();
    return dialog.result();
}

} // namespace testsupport
