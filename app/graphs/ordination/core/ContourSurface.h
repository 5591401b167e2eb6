// The fitted surface behind the contour and hill-top overlays: a local
// weighted mean (Nadaraya-Watson) of a variable over the two plotted axes
// with a Gaussian kernel in each axis, its fit at the points (R2 and the
// leave-one-out xR2), the search for the best flexibility, and the surface
// on a 100 x 100 grid of nodes spanning the plotted range. Kernel values
// are singles and sums doubles, so results agree to the single-precision
// display whatever the machine.
//
// The grid is separable: the kernel weight of point j at node (a, b) is
// wx[a][j] x wy[b][j], so two tables of 100 x N exponentials serve all
// 10,000 nodes with one multiply per node and point. Centres and grid
// columns are shared out over threads; each sum runs over the points in
// file order, so the result does not depend on the thread count.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace graphs {

// A value that could not be formed; anything at or below it is missing.
inline constexpr float kContourMissing = -3.0e38f;
inline bool contourMissing(float v) {
    return !(v > kContourMissing);
}

// The points of the graph and the variable, one value per point.
struct SurfaceData {
    std::vector<float> x, y, z;
    std::size_t size() const { return x.size(); }
};

struct FlexibilityRow {
    float flexibility = 0;
    float r2 = kContourMissing, xr2 = kContourMissing;
    float percentMissing = 0;
    float meanNeighbourhood = kContourMissing;
};

struct ContourFit {
    bool ok = false;
    std::string message;   // the failure, empty when none
    float flexibility = 0; // the working flexibility afterwards
    float r2 = kContourMissing, xr2 = kContourMissing;
    float optimumFlexibility = 0;
    float meanNeighbourhood = kContourMissing;   // at the optimum
    float meanCvNeighbourhood = kContourMissing; // of the final pass, <= 5% missing
    std::vector<FlexibilityRow> table;           // 20 rows after a search
    std::vector<float> fitted, leaveOneOut;      // one per point
};

// Progress in thousandths; false when the user cancelled.
using SurfaceProgress = std::function<bool(int permille)>;

// Checks that the surface can be fitted at all: as many values as points,
// at least one point, a plotted range above 0 on both axes. Empty when it
// can, else the message to show.
std::string surfaceDataProblem(const SurfaceData& data, std::size_t variableRows);

// R2 of `fitted` against `observed` over the rows whose fitted value is
// not missing (may be negative). False with the message when fewer than 2
// rows count or the observed values have no variance there.
bool calcFitR2(const std::vector<float>& fitted, const std::vector<float>& observed, float& r2, int& count,
               std::string& message);

// Optimize (search the 20 flexibilities 0.5 .. 10 for the best xR2 with a
// large enough neighbourhood, then fit there) or fit once at
// `flexibility`. `minimumN`: the weight sum a point must exceed to get a
// value; `matrixRows` the rows of the variable's matrix.
ContourFit fitContourSurface(const SurfaceData& data, bool optimize, float flexibility, float minimumN,
                             std::size_t matrixRows, const SurfaceProgress& progress = {});

struct ContourGrid {
    static constexpr int kSteps = 100;
    // Node (a, b) at a x kSteps + b; a horizontal, b vertical step.
    std::vector<float> nodes;
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    float minimum = 0, maximum = 0;                 // over the valid nodes
    float variableMinimum = 0, variableMaximum = 0; // over all values
    int validCount = 0;
    float flexibility = 0;
    bool valid() const { return validCount >= 4; }
    float at(int a, int b) const { return nodes[static_cast<std::size_t>(a * kSteps + b)]; }
    float xAt(int a) const;
    float yAt(int b) const;
};

// The surface at every node: the local mean plus `stdDevFactor` local
// weighted standard deviations where the weight sum exceeds `minimumN`.
// False with the message when the flexibility is 0, the data cannot be
// fitted, the user cancels ("User aborted") or fewer than 4 nodes get a
// value.
bool calcContourGrid(const SurfaceData& data, float flexibility, float minimumN, float stdDevFactor,
                     ContourGrid& grid, std::string& message, const SurfaceProgress& progress = {});

// "#.0": one decimal, no leading zero before the point.
std::string formatOneDecimal(double v);

} // namespace graphs
