/*
 * Maps the values of a scatterplot matrix to pixels inside square panels. SetExtremes has to run
 * on a variable before Layout, which derives the scales and offsets from Minimum and Maximum.
 * Position then only applies the stored scale, offset and jitter, so a change of size, frame or
 * symbols needs a new Layout first.
 */
#include "graphs/data/core/TScatterMatrixRecord.h"

#include <algorithm>
#include <cmath>

namespace graphs {

namespace {

int jitterRound(double v) {
    return static_cast<int>(std::nearbyint(v));
}

} // namespace

std::string TScatterMatrixRecord::SelectionMessage(int selected) {
    if (selected >= kScatterMatrixMinimum && selected <= kScatterMatrixMaximum)
        return {};
    return "You selected " + std::to_string(selected) + " variables.\rSelect between 3 and " +
           std::to_string(kScatterMatrixMaximum) + " variables to plot.";
}

void TScatterMatrixRecord::SetExtremes(TScatterMatrixVariable& v) {
    v.Minimum = 3.4e38f;
    v.Maximum = -3.4e38f;
    for (double x : v.Values) {
        const auto s = static_cast<float>(x);
        v.Minimum = std::min(v.Minimum, s);
        v.Maximum = std::max(v.Maximum, s);
    }
    // Without values the start values would remain, with the minimum above the maximum.
    if (v.Values.empty())
        v.Minimum = v.Maximum = 0;
}

void TScatterMatrixRecord::Layout(int width, int height, int toolBar, int title, int weight, int symbolSize,
                                  const int (&jitterPercent)[2], std::mt19937& random) {
    const int n = VariableCount;
    if (n <= 0)
        return;
    const int available = std::min(width - 18, height - toolBar - title - 18);
    PanelSize = std::max(0, available) / n;
    GridSize = PanelSize * n;
    // With 618 by 700 pixels, no tool bar or title, 4 variables, weight 1 and symbol size 4,
    // PanelSize is 600 / 4 = 150 and inner is 129, so values run from pixel 11 to pixel 140.
    const int inner = PanelSize - 2 * symbolSize - weight - 12;
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (TScatterMatrixVariable& v : Variables) {
        const float range = v.Maximum - v.Minimum;
        // A constant column has no range to divide by: scale 0 puts all its points at the low
        // margin.
        v.Scale = range > 0 ? static_cast<float>(inner) / range : 0.0f;
        v.Offset = jitterRound(static_cast<double>(v.Minimum) * v.Scale) - symbolSize - weight - 6;
        for (int axis = 0; axis < 2; ++axis) {
            TScatterMatrixJitter& jit = v.Jitter[axis];
            if (jitterPercent[axis] <= 0) {
                jit.Values.clear();
                continue;
            }
            // Jitter only adds, up to j, so the scale divides by range + j. A range of 10 at 50
            // percent gives j = 5 and spreads 15 units over inner.
            const float j = range * static_cast<float>(jitterPercent[axis]) * 0.01f;
            jit.Scale = range + j != 0 ? static_cast<float>(inner) / (range + j) : 0.0f;
            jit.Offset = jitterRound(static_cast<double>(v.Minimum) * jit.Scale) - symbolSize - weight - 6;
            jit.Values.resize(v.Values.size());
            for (std::size_t k = 0; k < v.Values.size(); ++k)
                jit.Values[k] = v.Values[k] + static_cast<double>(j) * u(random);
        }
    }
}

int TScatterMatrixRecord::Position(const TScatterMatrixVariable& v, std::size_t k, int axis, bool jittered) {
    const TScatterMatrixJitter& jit = v.Jitter[axis];
    if (jittered && k < jit.Values.size())
        return jitterRound(static_cast<double>(jit.Scale) * jit.Values[k]) - jit.Offset;
    return jitterRound(static_cast<double>(v.Scale) * v.Values[k]) - v.Offset;
}

void FreeScatterMatrixVariables(TScatterMatrixRecord& r) {
    r.Variables.clear();
    r.VariableCount = 0;
}

} // namespace graphs
