// The transfers that go through the format-conversion module (full CSV,
// compact, condensed, list and tree data) with their own dialogs. The
// import and export commands hand those file types to Run.
#pragma once

class TMainForm;

class DataConvertTransfer {
  public:
    // Carries out the import (or export) of `fileType` for the current
    // slot; true when it was carried out.
    static bool Run(TMainForm& form, int fileType, bool import);
};
