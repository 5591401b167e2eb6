/*
 * Loads and saves the distributions plot record together with its fonts; both functions name the
 * same two state members, so reading mirrors writing.
 */
#include "graphs/common/core/TDistributionsPlotOptions.h"

#include "graphs/common/core/GraphState.h"

namespace graphs {

bool ReadDistributionsPlotOptions(GraphState& state, const std::string& path) {
    return readRecordFile(path, state.distributionsPlotOptions, state.distributionsPlotFonts);
}

bool WriteDistributionsPlotOptions(const GraphState& state, const std::string& path) {
    return writeRecordFile(path, state.distributionsPlotOptions, state.distributionsPlotFonts);
}

} // namespace graphs
