#include "options/core/TAnimatedGifOptions.h"

namespace graphs {

const TAnimatedGifOptions& DefaultAnimatedGifOptions() {
    static const TAnimatedGifOptions defaults;
    return defaults;
}

} // namespace graphs
