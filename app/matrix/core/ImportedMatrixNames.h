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

// Where the imported file holds the matrix's data cells, as the import read
// them: the file's row (from 0) of each data row and its column (from 0) of
// each data column. Blank lines skipped and columns left out make these
// differ from the work copy's own layout.
struct ImportedCells {
    std::vector<std::int64_t> rows;
    std::vector<std::int32_t> columns;
};

struct ImportedMatrixName {
    std::string offered;        // the import whose matrix the slot is offered next
    std::string from;           // the imported file (full path) of the slot's matrix
    std::string as;             // the work file that holds it
    ImportedCells offeredCells; // the cells of the offered import, when known
    ImportedCells cells;        // the cells of the import the work file holds
    std::string cellsStamp;     // the work file's size and time when it was taken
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

// Keeps `cells` as where the import's file holds the matrix now in `name.as`
// (an empty map when the import did not tell).
void KeepImportedCells(ImportedMatrixName& name, ImportedCells cells);
// The imported file's cells of the slot's matrix: only while the slot holds
// the work copy exactly as the import wrote it (not edited, not rewritten
// since); null otherwise, when the work copy's own cells are the ones to
// name.
const ImportedCells* ImportedCellsOf(const TChildParams& slot);

} // namespace tavrel::app
