/*
 * Holds the one sheet request that callers share by reference.
 */
#include "main/core/LaunchState.h"

#include "main/core/BatchSheetRequest.h"

namespace tavrel::app {

BatchSheetRequest& BatchSheet() {
    static BatchSheetRequest request;
    return request;
}

} // namespace tavrel::app
