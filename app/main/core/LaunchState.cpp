#include "main/core/LaunchState.h"

namespace tavrel::app {

bool& BatchPlaying() {
    static bool playing = false;
    return playing;
}

} // namespace tavrel::app
