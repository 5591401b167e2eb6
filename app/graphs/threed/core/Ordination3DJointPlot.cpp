#include "graphs/threed/core/Ordination3DJointPlot.h"

#include <cmath>

namespace graphs {

bool Ordination3DJointPlot::Find3DCutoffs(float cutoff) {
    RSigned.assign(List.records.size(), {});
    bool any = false;
    for (std::size_t i = 0; i < List.records.size(); ++i) {
        JointPlotRecord& rec = List.records[i];
        std::array<float, 3>& s = RSigned[i];
        double squares = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            s[k] = rec.r[k] * std::fabs(rec.r[k]);
            squares += static_cast<double>(s[k]) * s[k];
        }
        // In double, so that a vector exactly on the cutoff (r = 0.6 against
        // .360) is not lost to the rounding of the square root.
        rec.shown = std::sqrt(squares) >= static_cast<double>(cutoff);
        any = any || rec.shown;
    }
    return any;
}

std::array<float, 3> Ordination3DJointPlot::VectorEnd(const std::array<float, 3>& origin,
                                                      const std::array<float, 3>& rSigned, int scaling) {
    const float p = static_cast<float>(scaling) / 100.0f;
    return {origin[0] + p * rSigned[0], origin[1] + p * rSigned[2], origin[2] - p * rSigned[1]};
}

} // namespace graphs
