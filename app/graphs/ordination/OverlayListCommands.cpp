/*
 * Applies the overlay variable picked in the list to the graph, and moves the pick one variable on
 * or back. The step methods set the list's current row and then call OverlayVarComboBoxChange
 * themselves, so a step and a direct choice take the same path. BusyFlag is up while the surface's
 * flags and the grouping change, and the step methods do nothing during that time.
 */
#include "graphs/ordination/OverlayListCommands.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/ordination/GraphSessionParts.h"
#include "graphs/ordination/GroupingCommands.h"
#include "graphs/ordination/OrdinationView.h"
#include "graphs/ordination/TScatterPlot.h"
#include "graphs/ordination/core/OrdinationModel.h"
#include "platform/TextCodec.h"

#include <string>

namespace graphs {

namespace {
// The separator line of the overlay list: twelve em dashes.
QString separatorLine() {
    // The step methods recognise a separator only by this text, so it must equal what the list was
    // filled with.
    return platform::fromFileText(std::string(12, '\x97'));
}
} // namespace

void OverlayListCommands::OverlayVarComboBoxChange() {
    if (!view_.surface())
        return;
    model_.OverlayIndex = view_.overlayCurrent();
    model_.BusyFlag = true;
    GroupCodingState& g = state_.coding;
    const auto& overlay = parts_.table.record(model_.OverlaySlot);
    // An index outside the columns, such as -1, skips the regrouping and leaves
    // QuantitativeOverlayMode as it was.
    if (model_.OverlayIndex >= 0 && model_.OverlayIndex < static_cast<int>(overlay.columnTypes.size())) {
        const std::string& type = overlay.columnTypes[static_cast<size_t>(model_.OverlayIndex)];
        view_.surface()->QuantitativeOverlayMode = type == "Q";
        // A quantitative overlay brings back the grouping the user chose.
        if (type == "Q" && g.groupVariableIndex != model_.CodingGroupIndex) {
            // Reached only when the grouping differs, which saves rebuilding the color list on
            // each change between quantitative variables.
            g.groupVariableIndex = model_.CodingGroupIndex;
            grouping_.makeColorList(true);
        }
        // A categorical column of the second matrix groups the points.
        if (type == "C" && model_.OverlaySlot == tavrel::app::SecondSlot && g.groupVariableList &&
            model_.OverlayIndex < static_cast<int>(overlay.columnNames.size()))
            for (size_t i = 0; i < g.groupVariableList->size(); ++i)
                if ((*g.groupVariableList)[i].name ==
                    overlay.columnNames[static_cast<size_t>(model_.OverlayIndex)]) {
                    // CodingGroupIndex is not written here, so the next quantitative overlay can
                    // return to it. The first group variable with the column's name wins.
                    g.groupVariableIndex = static_cast<int>(i);
                    grouping_.makeColorList(true);
                    break;
                }
    }
    view_.surface()->ShowQuantitative =
        view_.surface()->QuantitativeOverlayMode && state_.graphOptions.ShowQuantitative;
    view_.overlayVariableChanged();
    view_.surface()->invalidateLayer();
    model_.BusyFlag = false;
    view_.updateButtons();
    view_.relayout();
}

void OverlayListCommands::OverlaySpinButtonDownClick() {
    if (model_.BusyFlag || state_.graphDrawState.labelEditing)
        return;
    const int n = view_.overlayCount();
    int i = view_.overlayCurrent() + 1;
    // From row 0 of a list A, separator, B this goes on to row 2. Past the last variable nothing
    // changes; the choice does not wrap round.
    while (i < n && view_.overlayText(i) == separatorLine())
        ++i;
    if (i >= n)
        return;
    view_.setOverlayCurrent(i);
    OverlayVarComboBoxChange();
}

void OverlayListCommands::OverlaySpinButtonUpClick() {
    if (model_.BusyFlag || state_.graphDrawState.labelEditing)
        return;
    int i = view_.overlayCurrent() - 1;
    // Going back from B in the same list lands on row 0, and from row 0 the index becomes -1 and
    // the choice stays.
    while (i >= 0 && view_.overlayText(i) == separatorLine())
        --i;
    if (i < 0)
        return;
    view_.setOverlayCurrent(i);
    OverlayVarComboBoxChange();
}

} // namespace graphs
