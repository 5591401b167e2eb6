// The scatterplot matrix's choice of variables and their values: 3 to 20
// quantitative columns of one matrix, or of the main and second matrices,
// with the panel layout that maps each onto its squares of the grid.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace graphs {

constexpr int kScatterMatrixMinimum = 3;
constexpr int kScatterMatrixMaximum = 20;

// A variable's values with jitter added along one axis of the grid, and the
// scale and offset that keep them inside their panels.
struct TScatterMatrixJitter {
    std::vector<double> Values;
    float Scale = 0;
    std::int32_t Offset = 0;
};

struct TScatterMatrixVariable {
    std::uint8_t Slot = 0;
    std::int32_t ValueCount = 0;
    std::string Name;
    std::int32_t Column = 0;
    std::vector<double> Values; // empty until read
    float Minimum = 0, Maximum = 0;
    float Scale = 0;
    std::int32_t Offset = 0;
    // Jittered along the horizontal axis (the variable's grid column) and
    // along the vertical axis (its grid row): each axis has its own amount.
    TScatterMatrixJitter Jitter[2];
};

struct TScatterMatrixRecord {
    std::int32_t VariableCount = 0;
    std::int32_t PanelSize = 0;
    std::int32_t GridSize = 0;
    std::vector<TScatterMatrixVariable> Variables;

    // The error text for a choice of `selected` variables, empty when it
    // can be plotted.
    static std::string SelectionMessage(int selected);

    // Sets the extremes of variable `v` from its values.
    static void SetExtremes(TScatterMatrixVariable& v);

    // Lays the grid out in a client area of `width` × `height` below a tool
    // bar of `toolBar` pixels and a title of `title` pixels (0 without
    // one): the panel size from the smaller side, and each variable's scale
    // and offset for a frame of `weight` pixels and symbols of `symbolSize`.
    // `jitterPercent` [0] and [1] are the horizontal and vertical jitter
    // amounts in percent of each variable's range (0: that axis is not
    // jittered); every layout draws new jitter.
    void Layout(int width, int height, int toolBar, int title, int weight, int symbolSize,
                const int (&jitterPercent)[2], std::mt19937& random);

    // The pixel offset of value k of variable v inside its panel, counted
    // from the panel's left (`axis` 0) or bottom (`axis` 1) edge, jittered
    // when `jittered`.
    static int Position(const TScatterMatrixVariable& v, std::size_t k, int axis, bool jittered);
};

// The record the set-up dialog fills and the window reads keeps its values
// after the window closes, until this frees them.
void FreeScatterMatrixVariables(TScatterMatrixRecord& r);

} // namespace graphs
