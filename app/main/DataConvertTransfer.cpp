/*
 * Passes each transfer request to the form's notAvailable and reports failure.
 */
#include "main/DataConvertTransfer.h"

#include "main/TMainForm.h"

bool DataConvertTransfer::Run(TMainForm& form, int fileType, bool import) {
    (void)fileType;
    (void)import;
    form.notAvailable();
    return false;
}
