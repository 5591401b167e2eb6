#include "matrix/core/TDeleteFilterOptions.h"

namespace tavrel::app {

TDeleteFilterOptions& DeleteFilterOptions() {
    static TDeleteFilterOptions options;
    return options;
}

} // namespace tavrel::app
