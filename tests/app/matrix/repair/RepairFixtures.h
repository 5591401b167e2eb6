// Small matrix files with format errors, and the slot record a matrix
// window would make of them, shared by the repair suites.
#pragma once

#include "matrix/core/MatrixCellReader.h"
#include "matrix/core/QelScanResult.h"
#include "matrix/core/TChildParams.h"

#include <filesystem>
#include <string>

namespace repairtest {

// plots x species, 4 rows, 3 columns (sp1 Q, sp2 Q, habitat C):
//   p1: 1.2345678901  +inf  "wet"    (INF in C5)
//   p2: "x"           3     "dry"    (expecting number in B6)
//   p3: 4             -     "wet"    (missing value in C7)
//   p4: 5             6     "NaN"    (no error: a category)
std::string mixedErrorsMatrix();

// The same shape without the infinity: errors only in rows p2 and p3.
std::string removableErrorsMatrix();

// A clean matrix of 2 rows and 2 columns whose second type cell is "X".
std::string badTypeMatrix();

// Fills `slot` from a scan as the matrix window does (counts, entities,
// names, types, error list of the slot number).
void fillSlot(tavrel::app::TChildParams& slot, const tavrel::app::QelScanResult& scan);

// An open, indexed reader of `file`.
bool openReader(tavrel::app::MatrixCellReader& reader, const std::filesystem::path& file,
                const tavrel::app::QelScanResult& scan);

} // namespace repairtest
