// The two windows that ask about a slot's file: the unsaved-file dialog and
// the offer of a temporary matrix as a slot's new matrix. The main window
// shows them through its modal seam; tests answer them here.
#pragma once

#include "main/core/ModifiedDialogText.h"

#include <QString>

namespace tavrel::app {
struct SlotTable;
struct CellNumberFormatting;
} // namespace tavrel::app

class SlotQuestions {
  public:
    virtual ~SlotQuestions() = default;

    // Returns 1 save, 2 cancel, 6 append, 7 discard.
    virtual int ShowModifiedForm(const tavrel::app::ModifiedDialogText& text) = 0;
    // The offer of `tempPath` as the slot's new matrix (a preview on
    // `table`, numbers as `numberFormat`); true to use it.
    virtual bool AskUseTemp(tavrel::app::SlotTable& table, tavrel::app::CellNumberFormatting& numberFormat,
                            int slot, const QString& tempPath, const QString& question) = 0;
};
