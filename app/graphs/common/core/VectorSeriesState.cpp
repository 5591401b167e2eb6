/*
 * Judges and resets the shared vector series; a series with a lone point counts as none.
 */
#include "graphs/common/core/VectorSeriesState.h"

namespace graphs {

bool VectorSeriesState::hasVectorSeries() const {
    for (const auto& s : series)
        if (s.size() >= 2)
            return true;
    return false;
}

void VectorSeriesState::clearVectorSeries() {
    series.clear();
    manualShown = false;
    modified = false;
}

} // namespace graphs
