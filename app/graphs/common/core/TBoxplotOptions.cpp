/*
 * Loads and saves the box plot record together with its fonts; both functions pass the same two
 * state members, so the pair stays matched.
 */
#include "graphs/common/core/TBoxplotOptions.h"

#include "graphs/common/core/GraphState.h"

namespace graphs {

bool ReadBoxplotOptions(GraphState& state, const std::string& path) {
    return readRecordFile(path, state.boxplotOptions, state.boxplotFonts);
}

bool WriteBoxplotOptions(const GraphState& state, const std::string& path) {
    return writeRecordFile(path, state.boxplotOptions, state.boxplotFonts);
}

} // namespace graphs
