// What the rows and the columns of the main matrix are called on the 2D
// ordination graph's menus, dialogs and messages ("rows" and "Species"
// when the matrix names none).
#pragma once

#include <QString>

namespace graphs {

struct GraphSessionParts;

QString RowEntityName(const GraphSessionParts& parts);
QString ColumnEntityName(const GraphSessionParts& parts);

} // namespace graphs
