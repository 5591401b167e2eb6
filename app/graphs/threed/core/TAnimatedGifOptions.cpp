/*
 * Provides one shared, changeable set of options and one constant set, both built on first use.
 */
#include "graphs/threed/core/TAnimatedGifOptions.h"

namespace graphs {

TAnimatedGifOptions& AnimatedGifOptions() {
    static TAnimatedGifOptions options;
    return options;
}

const TAnimatedGifOptions& DefaultAnimatedGifOptions() {
    static const TAnimatedGifOptions defaults;
    return defaults;
}

} // namespace graphs
