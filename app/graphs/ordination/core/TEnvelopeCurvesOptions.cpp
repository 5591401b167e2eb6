#include "graphs/ordination/core/TEnvelopeCurvesOptions.h"

namespace graphs {

TEnvelopeCurvesOptions& EnvelopeCurvesOptions() {
    static TEnvelopeCurvesOptions options;
    return options;
}

} // namespace graphs
