#include "options/core/GroupingSelection.h"

namespace tavrel::app {} // namespace tavrel::app
