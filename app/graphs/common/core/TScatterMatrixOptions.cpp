/*
 * Loads and saves the scatter matrix options together with their fonts, taking both from the graph
 * state and returning the record-file routine's result unchanged.
 */
#include "graphs/common/core/TScatterMatrixOptions.h"

#include "graphs/common/core/GraphState.h"

namespace graphs {

bool ReadScatterMatrixOptions(GraphState& state, const std::string& path) {
    return readRecordFile(path, state.scatterMatrixOptions, state.scatterMatrixFonts);
}

bool WriteScatterMatrixOptions(const GraphState& state, const std::string& path) {
    return writeRecordFile(path, state.scatterMatrixOptions, state.scatterMatrixFonts);
}

} // namespace graphs
