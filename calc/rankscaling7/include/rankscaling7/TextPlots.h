// The character plots of the scaling report and the Shepard table.
#pragma once

#include <cstdint>
#include <string>

namespace calc {
class TextFile;
}

namespace rankscaling {

// Shepard plot: ordination distance (across) against dissimilarity (up) on
// a 41 x 73 character grid, each pair labelled by its position number.
// Writes the title, the heading, the grid and the axis caption to out.
// Status 63 (reported, file code 0) when all dissimilarities or all
// distances are equal; nothing is written then.
std::int32_t SHEPARDPLOT(const float* delta, const float* distances, std::int32_t pairs,
                         const std::string& title, std::int32_t& status, calc::TextFile& out);

// Stress against iteration number (fractions in history[0..iterations-1]),
// in panels of 100 iterations. Nothing for fewer than 3 iterations. The
// history is not changed.
void iterationPlot(const float* history, std::int32_t iterations, calc::TextFile& out);

// SHEPARD.TXT in the work folder: pair, dissimilarity, distance. False
// when the file cannot be written.
bool writeShepardFile(const float* delta, const float* distances, std::int32_t pairs);

} // namespace rankscaling
