/*
 * Holds one process-wide flag, false until a caller writes through the reference.
 */
#include "base/core/BatchPlaying.h"

namespace tavrel::app {

bool& BatchPlaying() {
    static bool playing = false;
    return playing;
}

} // namespace tavrel::app
