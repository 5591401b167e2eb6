// One point of an ordination graph: its name, the scores read from the graph
// file and the plotted coordinates that rotations and scalings change.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace graphs {

class TMyLabel;

struct TGraphRec {
    std::string Name;                   // at most 12 bytes, blanks trimmed
    std::array<float, 3> Coordinates{}; // plotted coordinates on axes 1..3
    std::array<float, 3> Scores{};      // as read; never changed afterwards
    std::shared_ptr<TMyLabel> Label;    // the point's label, when labels are on
    std::int32_t LabelLeftOffset = 0;
    std::int32_t LabelDownOffset = 0;
    std::string FullLabel; // label text of the three-dimensional graph
    bool VectorEnd = false;
};

} // namespace graphs
