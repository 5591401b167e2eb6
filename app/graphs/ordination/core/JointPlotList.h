// The joint plot (biplot) of the ordination graph without any window: one
// record per quantitative variable of the second matrix with its
// correlations with the axes, the signed squared correlations on the
// plotted pair and whether it reaches the r-squared cutoff; in biplot mode
// the tips read from the biplot lines of the column graph file. The window
// fills the correlations and draws the shown records.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace graphs {

struct JointPlotRecord {
    std::string name;               // at most 12 bytes
    std::int32_t column = 0;        // 0-based column of the second matrix
    std::array<float, 3> r{};       // Pearson r with axes 1..3
    float signedX = 0, signedY = 0; // r x |r| on the plotted horizontal and vertical axis
    std::array<float, 3> plottedTip{}, storedTip{};
    bool shown = false;
    std::int32_t labelLeftOffset = 0, labelDownOffset = 0;
};

// Why the biplot tips could not be taken.
struct BiplotTipMismatch {
    std::string expected; // the second matrix's column name (empty: none left)
    std::string found;    // the tip's name
};

class JointPlotList {
  public:
    std::vector<JointPlotRecord> records;
    bool biplot = false; // tips come from the column graph file

    // Biplot mode: the tips from the lines of the column graph file (title,
    // count line and `columnPoints` lines are skipped), matched in order
    // against the second matrix's columns whose type is not "C" (names
    // compared on their first 12 bytes, trimmed). Reading ends at the first
    // non-blank line whose first or second value is not a number. False
    // with `mismatch` set when a tip does not match its column.
    bool readBiplotTips(const std::vector<std::string>& lines, int columnPoints,
                        const std::vector<std::string>& columnNames,
                        const std::vector<std::string>& columnTypes, BiplotTipMismatch& mismatch);
    // Otherwise: one record per column whose type is not "C".
    void fromColumns(const std::vector<std::string>& columnNames,
                     const std::vector<std::string>& columnTypes);

    // The cutoff on the plotted pair (0-based axes): signed components
    // r x |r|, shown when their length reaches `cutoff`. Returns the largest
    // length.
    float applyCutoff(float cutoff, int axisX, int axisY);
    bool anyShown() const;

    // The vector end of a record in pixels, outside biplot mode: the centre
    // plus the signed component times the vector length `v` (half the
    // longer side of the data area), scaled by "Vector Scale" percent with
    // integer division truncating towards zero.
    static int vectorEndX(int centreX, float signedX, float v, int vectorScale);
    static int vectorEndY(int centreY, float signedY, float v, int vectorScale);
    // Half of the longer side of the data area in pixels; the height wins a tie.
    static float vectorLength(float rangeX, float hScale, float rangeY, float vScale);
    // The vector length `v`, shortened where needed so that the end of
    // every shown vector (as vectorEndX/Y draw it at `vectorScale`) stays
    // within the room there is from the centre to the plot frame on each
    // side: `right` and `left` pixels horizontally, `up` and `down`
    // vertically. All vectors shrink by the same factor, so their lengths
    // keep their ratios; no room on a side a shown vector points to leaves
    // every vector at the centre.
    float fittedVectorLength(float v, int vectorScale, int right, int left, int up, int down) const;
};

// Parses a cutoff text (either '.' or the locale's separator) as in the
// cutoff dialog: a real from 0 to 0.999. False otherwise.
bool ParseJointPlotCutoff(const std::string& text, char decimalSeparator, float& value);
// The stored form: three decimals without a leading zero (".2" gives ".200").
std::string FormatJointPlotCutoff(float value, char decimalSeparator);

} // namespace graphs
