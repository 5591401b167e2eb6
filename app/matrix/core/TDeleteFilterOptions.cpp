#include "matrix/core/TDeleteFilterOptions.h"

namespace tavrel::app {} // namespace tavrel::app
