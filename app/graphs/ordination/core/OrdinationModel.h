// What the 2D ordination graph window holds besides its widgets and the
// shared graph state: the axes and scaling in use, the categories of the
// chosen grouping variable, the overlay chosen from the list, the modes and
// the dialogs' last choices. The window owns one; its commands read and
// change it, and it can be driven without any window.
#pragma once

#include "graphs/ordination/core/AxisModel.h"
#include "graphs/ordination/core/CategoryTable.h"
#include "graphs/ordination/core/ContourIntervals.h"
#include "graphs/ordination/core/ScatterLayout.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace graphs {

struct OrdinationModel {
    // The graph files were read for this showing.
    bool Activated = false;
    // A command or a layout is running; commands that arrive meanwhile do nothing.
    bool BusyFlag = false;
    AxisModel Axes;
    // The categories of the grouping variable in use.
    CategoryTable Categories;
    // The grouping variable the user chose (an overlay of a categorical
    // column may group by another one for a while).
    int CodingGroupIndex = 0;
    int SpeciesAs = SpeciesAsPoints;
    // The overlay list's entry on show (-1: none) and the slot whose columns it lists.
    int OverlayIndex = -1;
    int OverlaySlot = 1;
    // The graph title as shown (the file's title until the user edits it).
    std::string GraphTitle;
    // A statistics output has written its header during this showing.
    bool StatisticsWritten = false;
    // The rotate dialogs' last choices: the angle, the "Rotate Graph"
    // choice, the continuous step and the list position per matrix.
    int LastRotateAngle = 0;
    int LastRotateChoice = 1;
    int ContinuousRotateStep = 5;
    std::array<int, 2> LastRotateVariable{-1, -1};
    // "Tick Marks Every X Units": 0 automatic, 1 user defined; the spacing
    // choice; the increments as typed, in file text (empty: that axis stays
    // automatic).
    std::int16_t TickMethod = 0;
    std::int16_t TickSpacing = 0;
    std::string XIncrement, YIncrement;
    // The preferences dialog's tab last shown, and whether the preferences
    // asked about the number of shades in this showing.
    int PreferencesTabIndex = 0;
    bool ShadesQuestionAsked = false;
    // The fitted surface's range, set by the contour overlay while it has
    // one; without it typed contour texts are kept as they are.
    std::optional<ContourRange> ContourSurfaceRange;
    // The cells (Windows-1252 texts) of one data column (0-based) of the
    // second matrix, one per data row, for the group coding; the main
    // window that opens the graph installs it.
    std::function<std::vector<std::string>(int column)> SecondMatrixColumnCells;

    // The custom tick increments are in use.
    bool customTicks() const { return TickMethod == 1; }
};

} // namespace graphs
