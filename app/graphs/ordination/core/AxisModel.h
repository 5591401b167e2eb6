// The axes of the two-dimensional ordination graph, without any window:
// which axes the file offers, which pair or single axis is shown and in
// which order, the reflections and rotations, the title of every axis, and
// the recomputation of the plotted coordinates from the stored scores.
// Layout, drawing and the window's commands all read this one model.
//
// Axis numbers are 1..3 as the user sees them. Pair 1 is axes 1 and 2,
// pair 2 axes 1 and 3, pair 3 axes 2 and 3. In a one-axis mode the "pair"
// is the number of the shown axis.
#pragma once

#include "base/core/GraphFileReader.h"

#include <array>
#include <string>

namespace graphs {

enum AxisModeKind { TwoAxes = 0, OneAxisHorizontal = 1, OneAxisVertical = 2, AxisAgainstRank = 3 };

class AxisModel {
  public:
    // The axes a graph file offers (1..3). A file of one axis is shown in
    // the preferred one-axis mode (`oneAxisPreference`: 1 horizontal,
    // 2 vertical, 3 against rank; anything else horizontal); a remembered
    // pair the file cannot show falls back to 1 vs 2. Rotations and
    // reflections start afresh; the pair, the swap and the titles are kept.
    void startShowing(int axisCount, int oneAxisPreference);

    int axisCount() const { return axisCount_; }
    bool axisAvailable(int axis) const { return axis >= 1 && axis <= axisCount_; }
    bool pairAvailable(int pair) const;

    // Two axes of pair 1..3 (reversed while swapped). False, with nothing
    // changed, for a pair the file does not have.
    bool choosePair(int pair);
    void setSwapped(bool swapped);
    bool swapped() const { return swapped_; }
    // One axis alone: against its rank, only horizontally, only vertically.
    // False for an axis the file does not have.
    bool chooseRank(int axis);
    bool chooseOnlyHorizontal(int axis);
    bool chooseOnlyVertical(int axis);

    int mode() const { return mode_; }
    int currentPair() const { return pair_; }
    int hiddenAxis() const { return hidden_; }
    // Axis numbers drawn horizontally and vertically.
    int horizontalAxis() const { return plotted_[0]; }
    int verticalAxis() const { return plotted_[1]; }

    bool jittered() const { return jittered_; }
    void setJittered(bool on) { jittered_ = on; }

    // Reflection of the axis at a position (1 horizontal, 2 vertical).
    void toggleReflection(int position);
    bool reflected(int axis) const { return reflect_[static_cast<size_t>(axis - 1)]; }
    // Adds `radians` to the current pair's rotation, in whole degrees
    // (halves to even), kept within -360..360.
    void rotate(double radians);
    void clearRotation() { rotations_[static_cast<size_t>(pair_ - 1)] = 0; }
    // Rotation by a variable: its covariances with the current pair's first
    // and second axis (any common positive factor), measured on the plotted
    // coordinates with this pair's rotation cleared. Turns the pair so that
    // the variable's vector points along the positive direction of the
    // pair's first axis as drawn (a reflected axis counted), and returns the
    // angle in whole degrees. The angle comes from the covariances rather
    // than the correlations: only then is the variable uncorrelated with
    // the second axis afterwards when the two axes differ in spread. It is
    // taken in the pair's own order also while the axes are swapped, so the
    // vector then lies on the vertical axis, where the first axis is drawn.
    int rotateToVariable(float covFirst, float covSecond);
    // The axes of pair 1..3 in their own order.
    static int pairFirstAxis(int pair);
    static int pairSecondAxis(int pair);
    int rotation(int pair) const { return rotations_[static_cast<size_t>(pair - 1)]; }

    // Titles: one per axis ("Axis 1" ...) and one for the rank axis ("Rank").
    const std::string& title(int axis) const { return titles_[static_cast<size_t>(axis - 1)]; }
    void setTitle(int axis, const std::string& text) { titles_[static_cast<size_t>(axis - 1)] = text; }
    const std::string& rankTitle() const { return rankTitle_; }
    const std::string& horizontalTitle() const { return title(plotted_[0]); }
    const std::string& verticalTitle() const;
    // An edit of a title label is stored where that label's text comes from.
    void setHorizontalTitle(const std::string& text) { setTitle(plotted_[0], text); }
    void setVerticalTitle(const std::string& text);

    // The centre of rotation and reflection (axes 1..3), as last computed.
    const std::array<float, 3>& centre() const { return centre_; }

    // RecomputeGraphScores: the plotted coordinates of both point lists from
    // their scores (copy, rotate every pair, reflect the shown axes, scale
    // "Min to max"); in one-axis modes the one-axis scores and ranks.
    void recompute(GraphPoints& points, int axisScaling);

    // A value on `axis` (1..3) put on the scale the last recompute gave the
    // points: under "Min to max" the percent of the points' range (0 for a
    // flat axis), else unchanged. Biplot tips follow the points this way.
    float scaledAsPoints(int axis, float value) const;

  private:
    void recomputeOneAxis(GraphPoints& points, int axisScaling);
    void scaleMinToMax(GraphPoints& points, int firstAxis, int lastAxis);

    int axisCount_ = 2;
    int mode_ = TwoAxes;
    int pair_ = 1;
    int hidden_ = 3;
    std::array<int, 2> plotted_{1, 2};
    bool swapped_ = false;
    bool jittered_ = false;
    std::array<bool, 3> reflect_{};
    std::array<int, 3> rotations_{};
    std::array<float, 3> centre_{};
    // The points' minimum and range per axis under "Min to max" (range < 0:
    // the axis was not scaled).
    std::array<double, 3> scaledMin_{}, scaledRange_{-1, -1, -1};
    std::array<std::string, 3> titles_{"Axis 1", "Axis 2", "Axis 3"};
    std::string rankTitle_ = "Rank";
};

// Polar conversion of the rotations: the angle lies in [0, 2 pi).
void ToPolar(float& radius, float& angle, float x, float y);
void FromPolar(float& x, float& y, float radius, float angle);

} // namespace graphs
