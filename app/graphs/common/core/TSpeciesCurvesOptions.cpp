/*
 * Connects the species curve options and fonts in the graph state to record files; reading gets
 * them mutable, writing only as const.
 */
#include "graphs/common/core/TSpeciesCurvesOptions.h"

#include "graphs/common/core/GraphState.h"

namespace graphs {

bool ReadSpeciesCurvesOptions(GraphState& state, const std::string& path) {
    return readRecordFile(path, state.speciesCurvesOptions, state.speciesCurvesFonts);
}

bool WriteSpeciesCurvesOptions(const GraphState& state, const std::string& path) {
    return writeRecordFile(path, state.speciesCurvesOptions, state.speciesCurvesFonts);
}

} // namespace graphs
