/*
 * Works out the three axes of the species curves and picks the points that fall inside them. For
 * each axis computeScales takes either the user's range or the range of the data, widens one that
 * is too narrow, and then lets scaleAxis choose the ticks, which may move the limits again.
 * curvePoints must be given these finished scales, since it filters against the final limits.
 */
#include "graphs/plots/core/SpeciesCurvesScales.h"

#include "graphs/common/core/AxisRangeModel.h"
#include "graphs/common/core/TickIntervals.h"

#include <algorithm>
#include <cmath>

namespace graphs {

// The band counts only while its confidence plot is switched on. Its limits start reversed,
// minimum above maximum, so the comparison also tells whether any band value was read.
void dataRange(const SpeciesAreaData& data, const TSpeciesCurvesOptions& o, int slot, float& minimum,
               float& maximum) {
    if (slot == SubplotsAxis) {
        minimum = 1;
        maximum = static_cast<float>(data.Rows.size());
    } else if (slot == SpeciesAxisSlot) {
        minimum = data.SpeciesMeanMinimum;
        maximum = data.SpeciesMeanMaximum;
        if (o.SpeciesConfidencePlot && data.SpeciesBandMinimum <= data.SpeciesBandMaximum) {
            minimum = std::min(minimum, data.SpeciesBandMinimum);
            maximum = std::max(maximum, data.SpeciesBandMaximum);
        }
    } else {
        minimum = data.DistanceMeanMinimum;
        maximum = data.DistanceMeanMaximum;
        if (o.DistanceConfidencePlot && data.DistanceBandMinimum <= data.DistanceBandMaximum) {
            minimum = std::min(minimum, data.DistanceBandMinimum);
            maximum = std::max(maximum, data.DistanceBandMaximum);
        }
    }
    // Also covers a file without rows, where the subplots axis would run from 1 to 0.
    if (minimum > maximum) // no value read at all
        minimum = maximum = 0;
}

namespace {

// Falls through three choices: the user's interval, the calculated one, and plain eighths of the
// range. The eighths are set first, so every early exit leaves a usable scale; a range of 40 gives
// an interval of 5. fixedLabels stays false for them.
void scaleAxis(AxisScale& a, const TSpeciesCurvesOptions& o, bool userRange, float userInterval,
               int userDecimals) {
    a.count = 8;
    a.decimals = 0;
    a.fixedLabels = false;
    a.range = a.maximum - a.minimum;
    a.interval = a.range / 8;
    if (!(o.TickMarks && o.TickLabels))
        return;
    if (userRange && userInterval > 0) {
        // The count is rounded up so that whole intervals cover the range, and the maximum moves
        // out to the last tick: 0 to 45 with an interval of 10 gives 5 intervals and a maximum of
        // 50.
        const int count = SafeCeil(a.range / userInterval);
        // More than 200 intervals cannot be labelled: the automatic choice
        // serves instead, as for an axis without a stored interval.
        if (count >= 1 && count <= kMaxUserIntervals) {
            a.interval = userInterval;
            a.count = count;
            a.maximum = a.minimum + static_cast<float>(count) * userInterval;
            a.range = static_cast<float>(count) * userInterval;
            a.decimals = userDecimals;
            a.fixedLabels = true;
            return;
        }
    }
    // Works on copies, so the eighths set above survive when the calculation fails or returns no
    // intervals.
    float lo = a.minimum, hi = a.maximum, range = a.range, interval = 0;
    int count = 0, decimals = 0;
    if (CalcTickIntervals(lo, hi, range, interval, count, decimals, std::string(), 1) && count > 0) {
        a.minimum = lo;
        a.maximum = hi;
        a.range = range;
        a.interval = interval;
        a.count = count;
        a.decimals = decimals;
        a.fixedLabels = true;
    }
}

} // namespace

// The shown flags only record which vertical axes the options call for; a hidden species axis is
// still scaled.
SpeciesCurvesScales computeScales(const SpeciesAreaData& data, const TSpeciesCurvesOptions& o,
                                  const SpeciesAreaRange& range) {
    SpeciesCurvesScales s;
    s.SpeciesAxisShown = o.SpeciesPlot || o.SpeciesConfidencePlot;
    s.DistanceAxisShown = !data.NoDistanceCurve && (o.DistancePlot || o.DistanceConfidencePlot);
    for (int slot = 0; slot < 3; ++slot) {
        AxisScale& a = s.axis[slot];
        if (range.UserRange) {
            a.minimum = range.PlotMinimum[slot];
            a.maximum = range.PlotMaximum[slot];
        } else {
            dataRange(data, o, slot, a.minimum, a.maximum);
        }
        // Must come before scaleAxis, which derives the range and interval from these limits. It
        // applies to a user's range as well as to the data's.
        if (slot != SubplotsAxis)
            widenSmallRange(a.minimum, a.maximum);
        else if (a.maximum <= a.minimum)
            a.maximum = a.minimum + 1; // a single row still spans one subplot
        // A file without a distance curve never computes distance ticks.
        if (slot == DistanceAxisSlot && data.NoDistanceCurve)
            continue;
        scaleAxis(a, o, range.UserRange, range.UserTickInterval[slot], range.TickDecimals[slot]);
    }
    return s;
}

// Gives the points in row order, with the subplot number across and the chosen value up. Distance
// curves of a file without distance columns come back empty.
std::vector<CurvePoint> curvePoints(const SpeciesAreaData& data, const SpeciesCurvesScales& scales,
                                    SpeciesCurve curve) {
    std::vector<CurvePoint> points;
    const bool distance = curve == SpeciesCurve::DistanceMean || curve == SpeciesCurve::DistanceUpper ||
                          curve == SpeciesCurve::DistanceLower;
    if (distance && data.NoDistanceCurve)
        return points;
    const bool band = curve != SpeciesCurve::SpeciesMean && curve != SpeciesCurve::DistanceMean;
    const AxisScale& x = scales.axis[SubplotsAxis];
    const AxisScale& y = scales.axis[distance ? DistanceAxisSlot : SpeciesAxisSlot];
    std::size_t last = data.Rows.size();
    // LastBandRow is an index, hence the + 1, and -1 gives no rows. It comes from the announced
    // row count, so the smaller of it and the rows present is taken.
    if (band)
        last = std::min<std::size_t>(last, static_cast<std::size_t>(std::max(data.LastBandRow + 1, 0)));
    points.reserve(last);
    for (std::size_t i = 0; i < last; ++i) {
        const TSpeciesAreaRow& r = data.Rows[i];
        // Rows without an s.d. hold zeros in their band fields, which would otherwise be plotted
        // as values.
        if (band && !(distance ? r.HasDistanceBand : r.HasSpeciesBand))
            continue;
        float v = 0;
        switch (curve) {
        case SpeciesCurve::SpeciesMean:
            v = r.SpeciesMean;
            break;
        case SpeciesCurve::DistanceMean:
            v = r.DistanceMean;
            break;
        case SpeciesCurve::SpeciesUpper:
            v = r.SpeciesUpper;
            break;
        case SpeciesCurve::SpeciesLower:
            v = r.SpeciesLower;
            break;
        case SpeciesCurve::DistanceUpper:
            v = r.DistanceUpper;
            break;
        case SpeciesCurve::DistanceLower:
            v = r.DistanceLower;
            break;
        }
        // Row 0 stands for one subplot, so an axis from 2 to 5 keeps rows 1 to 4.
        const float k = static_cast<float>(i + 1);
        // Points outside either axis are dropped, not moved to the edge; those exactly on a limit
        // stay.
        if (k < x.minimum || k > x.maximum || v < y.minimum || v > y.maximum)
            continue;
        points.push_back({k, v});
    }
    return points;
}

} // namespace graphs
