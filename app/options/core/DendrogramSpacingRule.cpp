/*
 * Sets the dendrogram spacing from the row count: 25 rows give 0 and keep the width, 24 give 1.
 */
#include "options/core/DendrogramSpacingRule.h"

#include "options/core/OptionValues.h"

namespace tavrel::app {

void ApplyDendrogramSpacingRule(TClusterOptions& options, int mainRows) {
    if (mainRows > 24) {
        options.DendrogramSpacing = 0;
    } else {
        options.DendrogramSpacing = 1;
        options.DendrogramWidth = 0;
    }
}

} // namespace tavrel::app
