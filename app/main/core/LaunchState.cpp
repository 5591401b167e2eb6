#include "main/core/LaunchState.h"

#include "main/core/BatchSheetRequest.h"

namespace tavrel::app {

bool& BatchPlaying() {
    static bool playing = false;
    return playing;
}

BatchSheetRequest& BatchSheet() {
    static BatchSheetRequest request;
    return request;
}

} // namespace tavrel::app
