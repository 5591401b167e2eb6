#include "calc/DeltaTest.h"

#include "calc/Probabilities.h"

#include <algorithm>
#include <cmath>

namespace calc {

void finishDeltaTest(DeltaMoments& m) {
    m.a = m.mean != 0.0 ? 1.0 - m.delta / m.mean : 0.0;
    const double scale = std::max(std::fabs(m.mean), std::fabs(m.delta));
    if (!(m.variance > 1e-24 * scale * scale)) {
        m.variance = std::max(m.variance, 0.0);
        m.t = 0.0;
        m.skewness = 0.0;
        m.p = 1.0;
        return;
    }
    m.t = (m.delta - m.mean) / std::sqrt(m.variance);
    m.p = PEARSON3LOWER(m.t, m.skewness);
}

} // namespace calc
