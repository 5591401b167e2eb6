#include "graphs/common/core/TGraphSharedSettings.h"

namespace graphs {

} // namespace graphs
