// The three axes of the species-area curves (number of subplots, average
// number of species, average distance) and the points of each curve: the
// axis ranges from the data, the options and the window's own plot range,
// the tick intervals, and which rows each curve joins.
#pragma once

#include "graphs/common/core/TSpeciesCurvesOptions.h"
#include "graphs/plots/core/SpeciesAreaFileReader.h"

#include <cstdint>
#include <vector>

namespace graphs {

// The window's own plot range and tick intervals (set by its range dialog;
// no other window shares them). Slot 0 subplots, 1 species, 2 distance.
struct SpeciesAreaRange {
    bool UserRange = false;
    float PlotMinimum[3] = {1, 0, 0};
    float PlotMaximum[3] = {1, 1, 1};
    float UserTickInterval[3] = {0, 0, 0}; // 0: none stored
    int TickDecimals[3] = {0, 0, 0};
};

enum SpeciesAxis { SubplotsAxis = 0, SpeciesAxisSlot = 1, DistanceAxisSlot = 2 };

struct AxisScale {
    float minimum = 0, maximum = 1, range = 1;
    float interval = 0.125f;
    int count = 8; // tick intervals
    int decimals = 0;
    bool fixedLabels = false; // every labelled tick written with `decimals`
};

struct SpeciesCurvesScales {
    bool SpeciesAxisShown = false;
    bool DistanceAxisShown = false;
    AxisScale axis[3];
};

// The range an axis shows without a user range: the species and distance
// axes span their means, widened to the bands when those are drawn; the
// subplots axis spans 1 to the number of rows.
void dataRange(const SpeciesAreaData& data, const TSpeciesCurvesOptions& o, int slot, float& minimum,
               float& maximum);

// Axis ranges, tick counts and decimals as the layout uses them. A stored
// user interval that would give more than 200 intervals for the current
// plot range (an interval kept from an earlier range) falls back to the
// automatic interval, as an axis with no stored interval does.
SpeciesCurvesScales computeScales(const SpeciesAreaData& data, const TSpeciesCurvesOptions& o,
                                  const SpeciesAreaRange& range);

enum class SpeciesCurve {
    SpeciesMean,
    DistanceMean,
    SpeciesUpper,
    SpeciesLower,
    DistanceUpper,
    DistanceLower
};

struct CurvePoint {
    float k;     // number of subplots
    float value; // on the curve's own axis
};

// The points a curve joins, in row order: bands only up to LastBandRow and
// where their s.d. was read; rows whose k or value lies outside the axis
// ranges are left out, so their neighbours are joined directly.
std::vector<CurvePoint> curvePoints(const SpeciesAreaData& data, const SpeciesCurvesScales& scales,
                                    SpeciesCurve curve);

} // namespace graphs
