/*
 * Checks the row count of the graph's first point set and then runs one of two modal dialogs. Too
 * few rows, or no equal split when one is required, ends with a message and false before a dialog
 * is built.
 */
#include "graphs/ordination/RowPatternDialog.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/ordination/TGridForm.h"
#include "graphs/ordination/TVectorsForm.h"
#include "graphs/ordination/core/RowPattern.h"
#include "platform/Ui.h"

#include <vector>

namespace graphs {

bool AskRowPattern(GraphState& state, bool grid, bool evenSplitRequired, QWidget* parent) {
    // With 3 rows, vectors can go on, while a grid stops here with the warning.
    const int minimum = grid ? 4 : 2;
    const int rows = static_cast<int>(state.points.sets[0].points.size());
    if (rows < minimum) {
        platform::ui().messageBox(
            platform::MsgKind::Warning,
            QStringLiteral("Minimum number of entites is %1.\nThe graph file has only %2 entities.")
                .arg(minimum)
                .arg(rows));
        return false;
    }
    const std::vector<int> choices = RowPattern::groupSizeChoices(rows);
    // Without the even-split demand, an empty choice list is no obstacle and passes on to the
    // dialog.
    if (evenSplitRequired && choices.empty()) {
        platform::ui().messageBox(
            platform::MsgKind::Information,
            QStringLiteral(
                "Number of rows in the graph file is not evenly divisible.\nYou must have a balanced "
                "sampling design for this option.\n\nSelect manual method to define vectors."));
        return false;
    }
    if (grid) {
        TGridForm form(state, choices, parent);
        return form.exec() == QDialog::Accepted;
    }
    TVectorsForm form(state, choices, rows, parent);
    return form.exec() == QDialog::Accepted;
}

} // namespace graphs
