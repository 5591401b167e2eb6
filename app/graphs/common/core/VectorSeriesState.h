// The successional vectors that the two- and three-dimensional ordination
// graphs share for the whole run: the manual series (each a list of
// 0-based row-point indexes in the order of the sequence), how rows form
// sequences by their order (block length, by sample unit or by time, the
// grid), what is shown and how the steps are translated.
#pragma once

#include <cstdint>
#include <vector>

namespace graphs {

enum RowGroupingBits : std::uint8_t { GroupedBySampleUnit = 1, GroupedByTime = 2 };
enum VectorTranslationKind { TranslationNone = 0, TranslationToOrigin = 1, TranslationToUnitLength = 2 };

struct VectorSeriesState {
    std::vector<std::vector<std::int32_t>> series;
    bool modified = false;
    bool manualShown = false;
    // The method and whether the grid is shown live in the group coding's
    // vector flags, which the coding reads.
    bool rowPatternShown = false;
    // Bits of RowGroupingBits; the settings keep by sample unit or by time
    // ("Unit/Time"), which preselects the dialog's grouping.
    std::uint8_t rowGrouping = GroupedBySampleUnit;
    std::int32_t rowGroupSize = 0;
    // The translation and "Translate all three axes" are the settings'
    // (section "Vectors"): TGraphSharedSettings.

    // At least one series holds two or more points.
    bool hasVectorSeries() const;
    // Empties the series and clears what was shown and modified.
    void clearVectorSeries();
};

} // namespace graphs
