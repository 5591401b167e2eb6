// The joint plot (biplot) of the three-dimensional graph without any
// window: the variables of the shared list with their correlations on all
// three axes, the signed squared correlations r x |r| that set the drawn
// direction, and which of them reach the r-squared cutoff.
#pragma once

#include "graphs/ordination/core/JointPlotList.h"

#include <array>
#include <vector>

namespace graphs {

class Ordination3DJointPlot {
  public:
    // Names, columns, r on axes 1..3 and, for a biplot, the stored tips.
    JointPlotList List;
    // r x |r| per record and axis (set by Find3DCutoffs).
    std::vector<std::array<float, 3>> RSigned;

    // Sets RSigned and each record's shown flag: shown when the length of
    // the signed vector over the three axes reaches `cutoff`. True when at
    // least one record is shown.
    bool Find3DCutoffs(float cutoff);

    // The GL end of a computed (not biplot) vector: the origin plus
    // `scaling` percent of the signed vector, axis 1 along GL x, axis 3 up
    // and axis 2 drawn reversed along GL z.
    static std::array<float, 3> VectorEnd(const std::array<float, 3>& origin,
                                          const std::array<float, 3>& rSigned, int scaling);
};

} // namespace graphs
