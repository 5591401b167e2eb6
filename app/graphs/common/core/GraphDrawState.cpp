/*
 * Marks a shared drawing state as output for one scope, then restores the values found on entry,
 * so scopes can be nested.
 */
#include "graphs/common/core/GraphDrawState.h"

namespace graphs {

ScopedOutputDrawing::ScopedOutputDrawing(GraphDrawState& state, bool printer)
    : state_(state), savedOutput_(state.drawingToOutput), savedPrinter_(state.drawingToPrinter) {
    state_.drawingToOutput = true;
    if (printer)
        state_.drawingToPrinter = true;
}

ScopedOutputDrawing::~ScopedOutputDrawing() {
    state_.drawingToOutput = savedOutput_;
    state_.drawingToPrinter = savedPrinter_;
}

} // namespace graphs
