/*
 * Turns the stored scores into plotted coordinates for one or two shown axes. The choose methods
 * set mode_, pair_, plotted_ and hidden_ together, while reflections and rotations wait as flags
 * and whole degrees: no point moves until recompute runs. recompute starts again from the scores
 * on each call, so its steps do not pile up, and it keeps centre_ in step with the points.
 * scaledAsPoints reads the range left by the last recompute, so it must be called after that.
 */
#include "graphs/ordination/core/AxisModel.h"

#include <algorithm>
#include <cmath>

namespace graphs {

namespace {

constexpr double kDegreesPerRadian = 57.2957795131;
// The axis a pair leaves out is 4 minus the pair's number, which is what choosePair stores in
// hidden_.
constexpr std::array<std::array<int, 2>, 3> kPairAxes{{{1, 2}, {1, 3}, {2, 3}}};

// Wraps 3 to 1. The one-axis modes use it to get a second coordinate slot, distinct from the shown
// axis, for their zeros or ranks.
int nextAxis(int axis) {
    return axis % 3 + 1;
}

template <typename F> void forEachPoint(GraphPoints& points, F&& f) {
    for (int list = 0; list < 2; ++list) {
        if (list == 1 && !points.hasColumns)
            continue;
        for (TGraphRec& p : points.sets[static_cast<size_t>(list)].points)
            f(p);
    }
}

} // namespace

// atan covers only the right half-plane, so the signs of x and y pick the quadrant: for (-1, 1) it
// gives -45 degrees, and adding pi makes 135. A zero radius takes angle 0.
void ToPolar(float& radius, float& angle, float x, float y) {
    radius = std::sqrt(x * x + y * y);
    if (radius == 0.0f) {
        angle = 0.0f;
    } else if (x == 0.0f) {
        angle = y > 0.0f ? 1.5707964f : 4.712389f;
    } else if (y == 0.0f && x < 0.0f) {
        // Needs its own case: y / x is zero here, so the general branch would return 0, the
        // opposite direction.
        angle = 3.1415927f;
    } else {
        const double pi = 3.14159265358979323846;
        double t = std::atan(static_cast<double>(y) / x);
        if (t < 0)
            t += y > 0 ? pi : 2 * pi;
        else if (y < 0)
            t += pi;
        angle = static_cast<float>(t);
    }
}

void FromPolar(float& x, float& y, float radius, float angle) {
    x = std::cos(angle) * radius;
    y = std::sin(angle) * radius;
}

bool AxisModel::pairAvailable(int pair) const {
    if (pair == 1)
        return axisCount_ >= 2;
    return (pair == 2 || pair == 3) && axisCount_ >= 3;
}

void AxisModel::startShowing(int axisCount, int oneAxisPreference) {
    axisCount_ = std::clamp(axisCount, 1, 3);
    reflect_ = {};
    rotations_ = {};
    if (axisCount_ < 2) {
        if (oneAxisPreference == AxisAgainstRank)
            chooseRank(1);
        else if (oneAxisPreference == OneAxisVertical)
            chooseOnlyVertical(1);
        else
            chooseOnlyHorizontal(1);
        return;
    }
    // Only a shown pair of a three-axis file survives a new reading; every
    // other case starts at 1 vs 2.
    if (axisCount_ == 2 || mode_ != TwoAxes || !pairAvailable(pair_))
        pair_ = 1;
    // pair_ is a valid pair by now. Outside TwoAxes it held an axis number, which is why the mode
    // is tested above.
    choosePair(pair_);
}

bool AxisModel::choosePair(int pair) {
    if (!pairAvailable(pair))
        return false;
    pair_ = pair;
    const auto& axes = kPairAxes[static_cast<size_t>(pair - 1)];
    plotted_ = swapped_ ? std::array<int, 2>{axes[1], axes[0]} : axes;
    hidden_ = 4 - pair;
    mode_ = TwoAxes;
    return true;
}

// In a one-axis mode only the flag is stored; the next choosePair applies it.
void AxisModel::setSwapped(bool swapped) {
    swapped_ = swapped;
    if (mode_ == TwoAxes)
        choosePair(pair_);
}

bool AxisModel::chooseRank(int axis) {
    if (!axisAvailable(axis))
        return false;
    pair_ = axis;
    plotted_ = {axis, nextAxis(axis)};
    hidden_ = 4 - axis;
    mode_ = AxisAgainstRank;
    return true;
}

bool AxisModel::chooseOnlyHorizontal(int axis) {
    if (!axisAvailable(axis))
        return false;
    pair_ = axis;
    plotted_ = {axis, nextAxis(axis)};
    hidden_ = 4 - axis;
    mode_ = OneAxisHorizontal;
    // The slot beside the shown axis holds zeros. A reflection left on it would make
    // recomputeOneAxis move them to the sum of that axis's score limits: with -1 and 3, to 2.
    reflect_[static_cast<size_t>(plotted_[1] - 1)] = false;
    return true;
}

bool AxisModel::chooseOnlyVertical(int axis) {
    if (!axisAvailable(axis))
        return false;
    pair_ = axis;
    plotted_ = {nextAxis(axis), axis};
    hidden_ = 4 - axis;
    mode_ = OneAxisVertical;
    reflect_[static_cast<size_t>(plotted_[0] - 1)] = false;
    return true;
}

// The flag belongs to the axis, not to the position, so it follows the axis when the pair is
// swapped. A position other than 2 counts as horizontal.
void AxisModel::toggleReflection(int position) {
    const int axis = plotted_[static_cast<size_t>(position == 2 ? 1 : 0)];
    reflect_[static_cast<size_t>(axis - 1)] = !reflect_[static_cast<size_t>(axis - 1)];
}

void AxisModel::rotate(double radians) {
    int& r = rotations_[static_cast<size_t>(pair_ - 1)];
    // One correction is enough for turns up to a full circle: 300 + 90 gives 390, stored as 30.
    r += static_cast<int>(std::nearbyint(radians * kDegreesPerRadian));
    if (r > 360)
        r -= 360;
    else if (r < -360)
        r += 360;
}

int AxisModel::pairFirstAxis(int pair) {
    return kPairAxes[static_cast<size_t>(std::clamp(pair, 1, 3) - 1)][0];
}

int AxisModel::pairSecondAxis(int pair) {
    return kPairAxes[static_cast<size_t>(std::clamp(pair, 1, 3) - 1)][1];
}

int AxisModel::rotateToVariable(float covFirst, float covSecond) {
    // Reflection comes after rotation: undo its sign to get the vector in
    // the stored scores' frame.
    const bool firstReflected = reflected(pairFirstAxis(pair_));
    const float x = firstReflected ? -covFirst : covFirst;
    const float y = reflected(pairSecondAxis(pair_)) ? -covSecond : covSecond;
    float length = 0, t = 0;
    ToPolar(length, t, x, y);
    // A reflected first axis shows the stored frame's negative direction
    // on the right: the vector must end there.
    const double angle = firstReflected ? t - 3.14159265358979323846 : t;
    // rotate adds to the stored value, so the old rotation must go first. Covariances 1 and 1
    // without reflection store 45; with only the first axis reflected, x is -1, t is 135 degrees
    // and -45 is stored.
    clearRotation();
    rotate(angle);
    return static_cast<int>(std::nearbyint(angle * kDegreesPerRadian));
}

// In rank mode plotted_[1] is only a filler slot, so its axis title must be neither shown here nor
// overwritten in setVerticalTitle.
const std::string& AxisModel::verticalTitle() const {
    return mode_ == AxisAgainstRank ? rankTitle_ : title(plotted_[1]);
}

void AxisModel::setVerticalTitle(const std::string& text) {
    if (mode_ == AxisAgainstRank)
        rankTitle_ = text;
    else
        setTitle(plotted_[1], text);
}

void AxisModel::recompute(GraphPoints& points, int axisScaling) {
    // Negative means not scaled. Resetting first keeps scaledAsPoints from using the range of an
    // earlier call.
    scaledRange_ = {-1, -1, -1};
    if (mode_ != TwoAxes) {
        recomputeOneAxis(points, axisScaling);
        return;
    }
    const int n = std::min(points.axisCount > 0 ? points.axisCount : axisCount_, 3);
    for (int a = 0; a < n; ++a)
        centre_[static_cast<size_t>(a)] = points.rowScoreMeans[static_cast<size_t>(a)];
    forEachPoint(points, [n](TGraphRec& p) {
        for (int a = 0; a < n; ++a)
            p.Coordinates[static_cast<size_t>(a)] = p.Scores[static_cast<size_t>(a)];
        p.VectorEnd = false;
    });
    // Every pair's rotation applies, whichever pair is shown.
    for (int i = 0; i < 3; ++i) {
        const int degrees = rotations_[static_cast<size_t>(i)];
        const auto& axes = kPairAxes[static_cast<size_t>(i)];
        if (degrees == 0 || axes[1] > n)
            continue;
        const float angle = static_cast<float>(degrees / kDegreesPerRadian);
        const size_t a1 = static_cast<size_t>(axes[0] - 1), a2 = static_cast<size_t>(axes[1] - 1);
        const float c1 = centre_[a1], c2 = centre_[a2];
        forEachPoint(points, [&](TGraphRec& p) {
            float r = 0, t = 0;
            ToPolar(r, t, p.Coordinates[a1] - c1, p.Coordinates[a2] - c2);
            float x = 0, y = 0;
            // Subtracting brings a point at 45 degrees onto the first axis after a rotation of 45.
            // The centre is the fixed point, so centre_ stays. Each pair turns the result of the
            // one before, so changing the loop's order would change the coordinates.
            FromPolar(x, y, r, t - angle);
            p.Coordinates[a1] = x + c1;
            p.Coordinates[a2] = y + c2;
        });
    }
    // Reflections of the shown axes: about zero when the ordination is
    // centred there, else within the row scores' range (for both lists).
    const GraphPointSet& rows = points.sets[0];
    for (int position = 0; position < 2; ++position) {
        const size_t a = static_cast<size_t>(plotted_[static_cast<size_t>(position)] - 1);
        if (!reflect_[a])
            continue;
        // Decided before centre_ changes below, so the points and the centre follow the same rule.
        // With scores from 0 to 100 and a mean of 40, a coordinate of 30 becomes 70 and the centre
        // 60.
        const bool nearZero = centre_[a] < 0.01f && centre_[a] > -0.01f;
        const float sum = rows.scoreMax[a] + rows.scoreMin[a];
        forEachPoint(points, [&](TGraphRec& p) {
            p.Coordinates[a] = nearZero ? -p.Coordinates[a] : sum - p.Coordinates[a];
        });
        centre_[a] = nearZero ? -centre_[a] : sum - points.rowScoreMeans[a];
    }
    // Comes last so that the range is measured on the rotated and reflected points. The hidden
    // axis is scaled too.
    if (axisScaling == 2)
        scaleMinToMax(points, 1, n);
}

void AxisModel::recomputeOneAxis(GraphPoints& points, int axisScaling) {
    const size_t h = static_cast<size_t>(plotted_[0] - 1), v = static_cast<size_t>(plotted_[1] - 1);
    const auto& means = points.rowScoreMeans;
    const int rowCount = static_cast<int>(points.sets[0].points.size());
    centre_[h] = mode_ == OneAxisVertical ? 0.0f : means[h];
    // The centre of the ranks 0 to n - 1 is their mean: five rows give 2.
    centre_[v] = mode_ == OneAxisVertical   ? means[v]
                 : mode_ == AxisAgainstRank ? (rowCount - 1) / 2.0f
                                            : 0.0f;
    for (int list = 0; list < 2; ++list) {
        if (list == 1 && !points.hasColumns)
            continue;
        GraphPointSet& set = points.sets[static_cast<size_t>(list)];
        auto& pts = set.points;
        for (TGraphRec& p : pts) {
            if (mode_ == OneAxisVertical) {
                p.Coordinates[v] = p.Scores[v];
                p.Coordinates[h] = 0.0f;
            } else {
                p.Coordinates[h] = p.Scores[h];
                // -1 marks a point without a rank; ranks start at 0, so the two cannot clash.
                p.Coordinates[v] = mode_ == AxisAgainstRank ? -1.0f : 0.0f;
            }
        }
        const int n = static_cast<int>(pts.size());
        if (mode_ == AxisAgainstRank) {
            // Ranks by selection; of equal values the later point is taken
            // first, so ties rank from the last point backwards.
            float bound = -3.4e38f;
            // Each pass gives rank k to the smallest value left, so the work grows with the square
            // of the point count. Scores 2, 1, 1 get ranks 2, 1, 0. Rows and columns are ranked
            // separately.
            for (int k = 0; k < n; ++k) {
                int chosen = -1;
                for (int i = 0; i < n; ++i) {
                    const TGraphRec& p = pts[static_cast<size_t>(i)];
                    if (p.Coordinates[v] != -1.0f || p.Coordinates[h] < bound)
                        continue;
                    if (chosen < 0 || p.Coordinates[h] <= pts[static_cast<size_t>(chosen)].Coordinates[h])
                        chosen = i;
                }
                if (chosen < 0)
                    break;
                pts[static_cast<size_t>(chosen)].Coordinates[v] = static_cast<float>(k);
                bound = pts[static_cast<size_t>(chosen)].Coordinates[h];
            }
        }
        for (TGraphRec& p : pts) {
            if (reflect_[h])
                p.Coordinates[h] = set.scoreMax[h] + set.scoreMin[h] - p.Coordinates[h];
            // Ranks are reversed within 0 to n - 1: of five points, rank 0 becomes 4.
            if (reflect_[v])
                p.Coordinates[v] = mode_ == AxisAgainstRank
                                       ? static_cast<float>(n) - p.Coordinates[v] - 1.0f
                                       : set.scoreMax[v] + set.scoreMin[v] - p.Coordinates[v];
        }
    }
    const GraphPointSet& rows = points.sets[0];
    if (reflect_[h])
        centre_[h] = rows.scoreMax[h] + rows.scoreMin[h] - means[h];
    // Reversing the ranks leaves their mean in place, so rank mode needs no change to centre_[v].
    if (mode_ == OneAxisVertical && reflect_[v])
        centre_[v] = rows.scoreMax[v] + rows.scoreMin[v] - means[v];
    // The shown axis is scaled: the vertical one when shown alone.
    if (axisScaling == 2) {
        const int shown = mode_ == OneAxisVertical ? plotted_[1] : plotted_[0];
        scaleMinToMax(points, shown, shown);
    }
}

void AxisModel::scaleMinToMax(GraphPoints& points, int firstAxis, int lastAxis) {
    for (int axis = firstAxis; axis <= lastAxis; ++axis) {
        const size_t a = static_cast<size_t>(axis - 1);
        // Both lists share one range, so rows and columns stay on a common scale. With limits -2
        // and 6, a coordinate of 0 becomes 25.
        double lo = 3.4e38, hi = -3.4e38;
        forEachPoint(points, [&](TGraphRec& p) {
            lo = std::min(lo, static_cast<double>(p.Coordinates[a]));
            hi = std::max(hi, static_cast<double>(p.Coordinates[a]));
        });
        const double range = hi - lo;
        scaledMin_[a] = lo;
        scaledRange_[a] = range > 0 ? range : 0;
        // Catches a flat axis and also empty lists, where hi stays below lo; neither gives a range
        // to divide by.
        if (!(range > 0)) {
            forEachPoint(points, [a](TGraphRec& p) { p.Coordinates[a] = 0.0f; });
            centre_[a] = 0.0f;
            continue;
        }
        forEachPoint(points, [&](TGraphRec& p) {
            p.Coordinates[a] = static_cast<float>((p.Coordinates[a] - lo) * 100.0 / range);
        });
        centre_[a] = static_cast<float>((centre_[a] - lo) * 100.0 / range);
    }
}

// The result is not clamped: with a minimum of -2 and a range of 8, the value 10 gives 150, beyond
// the last point.
float AxisModel::scaledAsPoints(int axis, float value) const {
    if (axis < 1 || axis > 3)
        return value;
    const std::size_t a = static_cast<std::size_t>(axis - 1);
    if (scaledRange_[a] < 0)
        return value;
    if (scaledRange_[a] == 0)
        return 0.0f;
    return static_cast<float>((value - scaledMin_[a]) * 100.0 / scaledRange_[a]);
}

} // namespace graphs
