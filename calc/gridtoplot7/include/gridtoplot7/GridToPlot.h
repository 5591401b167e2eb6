// The engine of gridtoplot7 (see the module's contract in GridToPlot7.cpp).
#pragma once

#include "calc/MatrixReader.h"

#include <cstdint>
#include <string>

namespace gridtoplot {

// Number of columns a graph file of matrix m holds: min(columns, 6).
std::int32_t axesWritten(const calc::ExactMatrix& m);

// Writes m as the graph file `path` with `title`, each figure as the
// matrix holds it (in double precision, rounded once to its field): 323 when m has no rows or
// no columns, 322 when a written column is categorical, else the graph
// writer's status; a failure is reported and leaves an older file whole.
std::int32_t writeMatrixGraph(const calc::ExactMatrix& m, const std::string& path, const std::string& title);

// The whole run: options, work matrix, graph file, RESULT.TXT.
void runGridToPlot();

} // namespace gridtoplot
