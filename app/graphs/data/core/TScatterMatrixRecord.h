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

struct TScatterMatrixVariable {
    std::uint8_t Slot = 0;
    std::int32_t ValueCount = 0;
    std::string Name;
    std::int32_t Column = 0;
    std::vector<double> Values;         // empty until read
    std::vector<double> JitteredValues; // the values with their jitter added
    float Minimum = 0, Maximum = 0;
    float Scale = 0, JitterScale = 0;
    std::int32_t Offset = 0, JitterOffset = 0;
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
    // With `jitter` every value gets a new jitter of up to 5 % of its range.
    void Layout(int width, int height, int toolBar, int title, int weight, int symbolSize, bool jitter,
                std::mt19937& random);

    // The pixel offset of value k of variable v inside its panel, counted
    // from the panel's left (or bottom) edge.
    static int Position(const TScatterMatrixVariable& v, std::size_t k, bool jittered);
};

// The record the set-up dialog fills and the window reads; it keeps the
// values after the window closes until FreeScatterMatrixVariables.
TScatterMatrixRecord& ScatterMatrixRecord();
void FreeScatterMatrixVariables();

} // namespace graphs
