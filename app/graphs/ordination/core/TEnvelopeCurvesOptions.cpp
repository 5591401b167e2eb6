#include "graphs/ordination/core/TEnvelopeCurvesOptions.h"

namespace graphs {

} // namespace graphs
