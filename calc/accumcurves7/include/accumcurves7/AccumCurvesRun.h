// One run of accumcurves7: species-area curves of the main matrix.
#pragma once

#include "accumcurves7/SpeciesAccumulation.h"

#include <cstdint>
#include <string>
#include <vector>

namespace accumcurves {

// The whole run as the entry routine makes it: binds the gauge, reads the
// options and WORK.QEL, writes SPPAREA.SPA and RESULT.TXT and, on failure,
// TAVREL.ERR. Always returns normally.
void runAccumCurves();

// The species-area file's lines (CR LF not included): "Spparea", the title,
// the row count right-aligned in 12 characters, then one line per subsample
// size with 16-character fields (species mean and s.d., then distance mean
// and s.d. when the result has them).
std::vector<std::string> speciesAreaLines(const std::string& title, const AccumulationResult& result);

} // namespace accumcurves
