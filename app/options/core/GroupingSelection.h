// What the grouping-variable dialogs and the PerMANOVA set-up leave for the
// group-test commands: the chosen column's type and index in the grouping
// matrix, and PerMANOVA's second factor. Kept while the program runs, never
// in the options file.
#pragma once

#include <string>

namespace tavrel::app {

struct GroupingSelection {
    // "Q", "C", or empty when the column has no type.
    std::string GroupingVarType;
    // 0-based column of the grouping variable, -1 when unknown; for
    // PerMANOVA the first factor's column in the second matrix.
    int GroupingVarColumn = -1;
    // PerMANOVA: the second factor's column, -1 when none is selected.
    int SecondFactorColumn = -1;
};

} // namespace tavrel::app
