/*
 * Moves the stress plot's options and fonts between the graph state and a file through the shared
 * record routines.
 */
#include "graphs/common/core/TStressOptions.h"

#include "graphs/common/core/GraphState.h"

namespace graphs {

bool ReadStressOptions(GraphState& state, const std::string& path) {
    return readRecordFile(path, state.stressOptions, state.stressFonts);
}

bool WriteStressOptions(const GraphState& state, const std::string& path) {
    return writeRecordFile(path, state.stressOptions, state.stressFonts);
}

} // namespace graphs
