#include "graphs/common/core/GraphDrawState.h"

namespace graphs {

ScopedOutputDrawing::ScopedOutputDrawing(bool printer)
    : savedOutput_(graphDrawState().drawingToOutput), savedPrinter_(graphDrawState().drawingToPrinter) {
    graphDrawState().drawingToOutput = true;
    if (printer)
        graphDrawState().drawingToPrinter = true;
}

ScopedOutputDrawing::~ScopedOutputDrawing() {
    graphDrawState().drawingToOutput = savedOutput_;
    graphDrawState().drawingToPrinter = savedPrinter_;
}

} // namespace graphs
