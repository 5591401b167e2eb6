/*
 * Passes the scatterplot options and fonts held in the graph state to the shared record-file
 * reader and writer, whose result is returned as is.
 */
#include "graphs/common/core/TScatterplotOptions.h"

#include "graphs/common/core/GraphState.h"

namespace graphs {

bool ReadScatterplotOptions(GraphState& state, const std::string& path) {
    return readRecordFile(path, state.scatterplotOptions, state.scatterplotFonts);
}

bool WriteScatterplotOptions(const GraphState& state, const std::string& path) {
    return writeRecordFile(path, state.scatterplotOptions, state.scatterplotFonts);
}

} // namespace graphs
