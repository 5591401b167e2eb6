#include "options/core/TGraphSharedSettings.h"

namespace graphs {} // namespace graphs
