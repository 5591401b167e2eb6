/*
 * Rescales plotted coordinates in place to a 0 to 100 axis range, and works out the vector ends of
 * a joint plot for export. MinToMax changes the caller's points and tips, while JointPlotEnds only
 * reads the plot and the scene and returns new lines.
 */
#include "graphs/threed/core/Ordination3DScoreScaling.h"

#include "graphs/threed/core/Ordination3DJointPlot.h"
#include "graphs/threed/core/TOrdination3DScene.h"

#include <algorithm>

namespace graphs {

void Ordination3DScoreScaling::MinToMax(std::vector<TGraphRec>& rows, std::vector<TGraphRec>* columns,
                                        std::vector<JointPlotRecord>* tips) {
    for (std::size_t a = 0; a < 3; ++a) {
        // The limits start inverted, so the first point replaces both and lo > hi remains true
        // only if there were none. Tips never widen the range and can land outside 0 to 100: with
        // points from -1 to 3, a point at 1 becomes 50 and a tip at 5 becomes 150.
        double lo = 3.4e38, hi = -3.4e38;
        auto grow = [&](const std::vector<TGraphRec>& points) {
            for (const TGraphRec& p : points) {
                lo = std::min(lo, static_cast<double>(p.Coordinates[a]));
                hi = std::max(hi, static_cast<double>(p.Coordinates[a]));
            }
        };
        grow(rows);
        if (columns)
            grow(*columns);
        if (lo > hi)
            return; // no points at all
        const double range = hi - lo;
        // A flat axis gives 0 everywhere rather than a division by zero.
        auto scale = [&](float& v) {
            v = range == 0.0 ? 0.0f : static_cast<float>((static_cast<double>(v) - lo) * 100.0 / range);
        };
        for (TGraphRec& p : rows)
            scale(p.Coordinates[a]);
        if (columns)
            for (TGraphRec& p : *columns)
                scale(p.Coordinates[a]);
        if (tips)
            for (JointPlotRecord& t : *tips)
                scale(t.plottedTip[a]);
    }
}

std::vector<ScoreLine> Ordination3DScoreScaling::JointPlotEnds(const Ordination3DJointPlot& plot,
                                                               const TOrdination3DScene& scene,
                                                               int vectorScaling) {
    std::vector<ScoreLine> out;
    const auto& records = plot.List.records;
    out.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        ScoreLine line;
        line.name = records[i].name;
        std::array<float, 3> end = records[i].plottedTip;
        // RSigned is matched to the records by index; a record beyond its end keeps its
        // plottedTip.
        if (!plot.List.biplot && i < plot.RSigned.size())
            end = scene.FromGl(
                Ordination3DJointPlot::VectorEnd(scene.JointPlotOrigin, plot.RSigned[i], vectorScaling));
        for (std::size_t a = 0; a < 3; ++a)
            line.values[a] = end[a];
        out.push_back(std::move(line));
    }
    return out;
}

} // namespace graphs
