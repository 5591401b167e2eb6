// The scaling's scratch files hold one number a line (the data's copy for
// the randomized runs, the ranked dissimilarities for the runs after the
// first): a large table writes tens of millions of them, so they are
// formatted into a block of lines and the file is written a block at a time.
#pragma once

#include "calc/TextFile.h"

#include <cstdint>
#include <functional>

namespace rankscaling {

// values[0..count) to `file`, one a line as printf's "%.9g" gives it, with
// CR LF.
// `written`, when given, is told the share of the lines written (up to 1)
// after each block. False when the file could not be written.
bool writeValueLines(calc::TextFile& file, const float* values, std::int64_t count,
                     const std::function<void(double)>& written = {});

} // namespace rankscaling
