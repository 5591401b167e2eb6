#include "graphs/data/core/TScatterMatrixRecord.h"

#include <algorithm>
#include <cmath>

namespace graphs {

namespace {

int roundEven(double v) {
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
    if (v.Values.empty())
        v.Minimum = v.Maximum = 0;
}

void TScatterMatrixRecord::Layout(int width, int height, int toolBar, int title, int weight, int symbolSize,
                                  bool jitter, std::mt19937& random) {
    const int n = VariableCount;
    if (n <= 0)
        return;
    const int available = std::min(width - 18, height - toolBar - title - 18);
    PanelSize = std::max(0, available) / n;
    GridSize = PanelSize * n;
    const int inner = PanelSize - 2 * symbolSize - weight - 12;
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (TScatterMatrixVariable& v : Variables) {
        const float range = v.Maximum - v.Minimum;
        v.Scale = range > 0 ? static_cast<float>(inner) / range : 0.0f;
        v.Offset = roundEven(static_cast<double>(v.Minimum) * v.Scale) - symbolSize - weight - 6;
        if (!jitter)
            continue;
        const float j = range * 5.0f * 0.01f;
        v.JitterScale = range + j != 0 ? static_cast<float>(inner) / (range + j) : 0.0f;
        v.JitterOffset = roundEven(static_cast<double>(v.Minimum) * v.JitterScale) - symbolSize - weight - 6;
        v.JitteredValues.resize(v.Values.size());
        for (std::size_t k = 0; k < v.Values.size(); ++k)
            v.JitteredValues[k] = v.Values[k] + static_cast<double>(j) * u(random);
    }
}

int TScatterMatrixRecord::Position(const TScatterMatrixVariable& v, std::size_t k, bool jittered) {
    if (jittered && k < v.JitteredValues.size())
        return roundEven(static_cast<double>(v.JitterScale) * v.JitteredValues[k]) - v.JitterOffset;
    return roundEven(static_cast<double>(v.Scale) * v.Values[k]) - v.Offset;
}

TScatterMatrixRecord& ScatterMatrixRecord() {
    static TScatterMatrixRecord record;
    return record;
}

void FreeScatterMatrixVariables() {
    TScatterMatrixRecord& r = ScatterMatrixRecord();
    r.Variables.clear();
    r.VariableCount = 0;
}

} // namespace graphs
