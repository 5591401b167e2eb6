#include "graphs/common/core/TGraphSharedSettings.h"

namespace graphs {

TGraphSharedSettings& GraphSharedSettings() {
    static TGraphSharedSettings settings;
    return settings;
}

} // namespace graphs
