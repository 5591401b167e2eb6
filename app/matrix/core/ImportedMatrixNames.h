// The names of imported matrices. An import leaves its matrix, unsaved, in
// the slot's work file (WORK.QEL, WORK2.QEL, WORK3.QEL); while the slot holds
// that work file, the window, the status bar and the error list name the
// file the user chose to import instead of the work file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tavrel::app {

struct TChildParams;

struct ImportedMatrixName {
    std::string offered; // the import whose matrix the slot is offered next
    std::string from;    // the imported file (full path) of the slot's matrix
    std::string as;      // the work file that holds it
};

// One entry per matrix slot (main, second, traits).
std::array<ImportedMatrixName, 3>& ImportedMatrixNames();

// The file the user knows the slot's matrix by: the imported file while the
// slot holds its unsaved work copy, else the slot's own file; full path or
// name only.
std::string ShownFilePath(const TChildParams& slot);
std::string ShownFileName(const TChildParams& slot);
// The name (without folder and extension) an export of the slot proposes:
// that of the file the user knows the matrix by, so that an imported
// matrix is not offered under its work file's name, which the save dialog
// would refuse; `lastExport`'s when the slot has no file.
std::string ExportProposalTitle(const TChildParams& slot, const std::string& lastExport);

} // namespace tavrel::app
