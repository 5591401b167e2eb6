// Steps of the runs that pass status codes up rather than leaving by
// RunSteps: a progress text with its cancel check, and the body of a
// matrix file read after READ1.
#pragma once

#include "calc/MatrixReader.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace calc {

// UPDATE on a flag of its own, then CANCELCHECK: 50, with error 50
// reported, when the user asked to stop; else 0.
std::int32_t updateStatus(std::string_view text);

// READ2 of a whole matrix (selector 1, no progress, no transposing) from a
// file READ1 has sized `m` from (nent and natt set), then the file closed.
// Failures are reported here with `fileCode` (a bad selector, 312, by
// READ2 itself). Returns the status.
std::int32_t readMatrixBody(std::FILE* f, std::int32_t fileCode, CalcMatrix& m);

} // namespace calc
