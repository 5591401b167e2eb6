/*
 * Hands out the recorder's constant defaults, obtained through recordDefaults.
 */
#include "options/core/TAnimatedGifOptions.h"

namespace graphs {

const TAnimatedGifOptions& DefaultAnimatedGifOptions() {
    return recordDefaults<TAnimatedGifOptions>();
}

} // namespace graphs
