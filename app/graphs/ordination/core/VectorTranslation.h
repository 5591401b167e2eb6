// Translated successional vectors: every step of a series moved to the
// origin (optionally scaled to unit length), so that the steps of all
// series can be compared from one centre. Works on the row points' plotted
// coordinates after they were recomputed from the scores (rotations and
// reflections are linear, so steps of rotated or reflected points are the
// rotated or negated steps).
#pragma once

#include "base/core/TGraphRec.h"

#include <array>
#include <cstdint>
#include <vector>

namespace graphs {

class VectorTranslation {
  public:
    // Manual series: in each series of two or more points the first point
    // goes to the origin and every later point holds its step from the
    // point before it (values before this walk), on the chosen axes, and is
    // marked as a vector end. Every point left unmarked goes to the origin
    // on all three axes. With `unit` every step is scaled to length 1.
    static void translateSeries(std::vector<TGraphRec>& rows,
                                const std::vector<std::vector<std::int32_t>>& series,
                                const std::array<bool, 3>& chosen, bool unit);
    // Row-pattern series: the same walk; every row belongs to a series, so
    // nothing else is set to the origin.
    static void translateRowPattern(std::vector<TGraphRec>& rows,
                                    const std::vector<std::vector<std::int32_t>>& series,
                                    const std::array<bool, 3>& chosen, bool unit);

  private:
    static void walk(std::vector<TGraphRec>& rows, const std::vector<std::int32_t>& series,
                     const std::array<bool, 3>& chosen);
    static void scaleToUnit(std::vector<TGraphRec>& rows, const std::array<bool, 3>& chosen);
};

} // namespace graphs
