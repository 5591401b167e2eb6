// Writes the contour grid as a sheet: 100 rows and 100 columns laid out as
// on the graph (the highest vertical node in the top row, the lowest
// horizontal node in the first column), missing nodes left empty, no axis
// values or names. An .xlsx name gives a workbook whose sheet is named
// after the file, any other name comma-separated text. An existing file is
// replaced only by a complete new one.
#pragma once

#include "graphs/ordination/core/ContourSurface.h"

#include <string>

namespace graphs {

bool writeContourValues(const ContourGrid& grid, const std::string& path, std::string& error);

} // namespace graphs
