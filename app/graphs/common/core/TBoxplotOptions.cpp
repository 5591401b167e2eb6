#include "graphs/common/core/TBoxplotOptions.h"

namespace graphs {

TBoxplotOptions& BoxplotOptions() {
    static TBoxplotOptions options;
    return options;
}

} // namespace graphs
