/*
 * Decides at construction whether the box applies, from the direction, the target and which matrix
 * windows are open, and on OK lets Passes turn the tick into the command's matrix choice. A box
 * left hidden stays ticked but has no effect.
 */
#include "options/core/OptionValues.h"

#include "modify/DeleteCorresponding.h"

#include "matrix/core/TChildParams.h"
#include "matrix/core/SlotTable.h"

using namespace tavrel::app;

DeleteCorresponding::DeleteCorresponding(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                         int target, int rowCol, bool traitsRowsOffered, QWidget* parent)
    : QCheckBox(parent), options_(options), table_(table) {
    setChecked(true);
    setVisible(false);
    if (rowCol == 1 && target == MainSlot && table_.record(TraitsSlot).window) {
        setText(QStringLiteral("Delete corresponding ") + QStringLiteral("rows in Traits Matrix"));
        setVisible(true);
    } else if (traitsRowsOffered && rowCol == 0 && target == TraitsSlot && table_.record(MainSlot).window) {
        setText(QStringLiteral("Delete corresponding ") + QStringLiteral("columns in Main Matrix"));
        setVisible(true);
    }
}

bool DeleteCorresponding::Passes(const std::function<bool()>& mainAndTraitsMatch) {
    // isHidden reflects the explicit setVisible calls, so it answers correctly even while the
    // parent dialog isn't on screen.
    if (isHidden() || !isChecked())
        return true;
    if (mainAndTraitsMatch && !mainAndTraitsMatch())
        return false;
    options_.MatrixOption = 4;
    return true;
}
