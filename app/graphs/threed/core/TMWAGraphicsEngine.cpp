/*
 * Throttles progress callbacks; the abort flag is tested after the callback, so a handler can stop
 * the coding itself.
 */
#include "graphs/threed/core/TMWAGraphicsEngine.h"

#include <stdexcept>

namespace imaging {

void TMWAGraphicsEngine::ReportProgress() {
    const int now = Progress();
    if (now < LastProgress || now >= LastProgress + 5) {
        if (OnProgressReport)
            OnProgressReport(*this);
        LastProgress = now;
    }
    if (AbortRequested)
        throw std::runtime_error("User Abort");
}

} // namespace imaging
