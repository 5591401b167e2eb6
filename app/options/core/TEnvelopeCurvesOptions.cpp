#include "options/core/TEnvelopeCurvesOptions.h"

namespace graphs {} // namespace graphs
