// The rows-in-series choice before vectors or a grid are drawn through the
// row points of a graph (two- or three-dimensional): a warning when the
// graph has too few rows, a note when the rows cannot be split into equal
// series and the caller needs them to be, else the "Grid" or vectors dialog.
#pragma once

class QWidget;

namespace graphs {

struct GraphState;

// True when the user accepted the dialog (the choice is then in `state`).
bool AskRowPattern(GraphState& state, bool grid, bool evenSplitRequired, QWidget* parent);

} // namespace graphs
