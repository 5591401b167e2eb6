// What the scatterplot window shows and the user changed, without widgets:
// the variables on the two axes and the points read from them, the grouping,
// the axis range, the jitter and swap of the axes, the hulls and the labels'
// state. The window owns one; its commands change it and ask the window to
// draw it.
#pragma once

#include "graphs/plots/core/DominanceMatrixReader.h"
#include "graphs/plots/core/ScatterplotData.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace graphs {

struct TScatterplotOptions;

struct ScatterplotModel {
    // ---- what the caller sets before showing ----
    int Kind = 0; // 0 main, 1 second, 2 traits, 3 main and second
    // Dominance curves: the columns of the dominance matrix at
    // `DominanceFile` instead of the matrices' variables; no groups.
    bool DominanceMode = false;
    std::string DominanceFile;
    DominanceMatrix Dominance;
    // The cells of a column of the second matrix (grouping and labels).
    std::function<std::vector<std::string>(int column)> SecondMatrixColumnCells;
    // Reads the values of a variable of the lists; false when it cannot be
    // plotted (the separator, a matrix that does not load).
    std::function<bool(const ScatterVariable& variable, std::vector<float>& out)> ReadColumn;

    // ---- the variables and the points ----
    ScatterVariableLists Lists;
    ScatterPoints Points;
    bool Loaded = false;
    // The item of each list (0 x, 1 y) whose values are plotted.
    std::array<int, 2> PreviousItemIndex{0, 0};
    // The slot drawn across (AxisSlot[0]) and up (AxisSlot[1]).
    std::array<int, 2> AxisSlot{0, 1};
    bool XJitterOn = false, YJitterOn = false;

    // ---- the window's own plot range and tick intervals ----
    bool UserRange = false;
    std::array<ScatterAxisRange, 2> PlotRange{}; // by slot
    std::array<float, 2> UserTickInterval{0, 0}; // across, up
    std::array<int, 2> UserTickDecimals{0, 0};

    // ---- grouping by a categorical column of the second matrix ----
    // The columns offered, the one in use, its sorted categories and the
    // category of every point (empty: no grouping).
    std::vector<ScatterGroupColumn> GroupVariables;
    int GroupVariableIndex = 0;
    std::vector<std::string> Categories;
    std::vector<std::int32_t> GroupCodes;
    bool HullsOn = false;

    // ---- labels and preferences ----
    // Per point: its label shown by a right click.
    std::vector<std::uint8_t> LabelToggled;
    // The label text of each point after "Labels From".
    std::vector<std::string> LabelTexts;
    int PreferencesPage = 0;
    bool ShadesAsked = false;

    // The text of the variable plotted from list `axis` (0 x, 1 y); empty
    // when there is none.
    std::string VariableText(int axis) const;
    // The grouping variable in use, or null without one.
    const ScatterGroupColumn* GroupVariable() const;
    bool LegendShown(const TScatterplotOptions& options) const;
    // Each showing starts from the data range, unswapped and unjittered,
    // without hulls.
    void StartShowing();
};

} // namespace graphs
