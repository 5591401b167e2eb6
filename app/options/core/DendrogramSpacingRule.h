// The printed dendrogram of the cluster module follows the size of the main
// matrix: more than 24 rows are drawn close together; up to 24 get their
// own spaced lines at the narrow width. Applied whenever a main matrix is
// opened.
#pragma once

#include "options/core/OptionRecords.h"

namespace tavrel::app {

void ApplyDendrogramSpacingRule(TClusterOptions& options, int mainRows);

} // namespace tavrel::app
