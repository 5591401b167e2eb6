#include "options/core/GroupingSelection.h"

namespace tavrel::app {

GroupingSelection& groupingSelection() {
    static GroupingSelection selection;
    return selection;
}

} // namespace tavrel::app
