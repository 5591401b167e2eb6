// The eleven distance measures offered by the set-up dialogs, in the order
// of their held values, and the check that refuses the first nine while the
// main matrix has a categorical column.
#pragma once

#include <QStringList>

namespace tavrel::app {
struct SlotTable;
}

QStringList DistanceMeasureNames();

// True when the measure may be used on the main matrix; otherwise the
// refusal has been shown.
bool DistanceMeasureAccepted(tavrel::app::SlotTable& table, int measure);
