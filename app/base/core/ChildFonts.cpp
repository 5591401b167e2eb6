#include "base/core/ChildFonts.h"

namespace tavrel::app {} // namespace tavrel::app
