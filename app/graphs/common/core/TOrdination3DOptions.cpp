/*
 * Loads and saves the three-dimensional ordination record together with its fonts, through the
 * generic record file functions and the same two state members.
 */
#include "graphs/common/core/TOrdination3DOptions.h"

#include "graphs/common/core/GraphState.h"

namespace graphs {

bool ReadOrdination3DOptions(GraphState& state, const std::string& path) {
    return readRecordFile(path, state.ordination3DOptions, state.ordination3DFonts);
}

bool WriteOrdination3DOptions(const GraphState& state, const std::string& path) {
    return writeRecordFile(path, state.ordination3DOptions, state.ordination3DFonts);
}

} // namespace graphs
