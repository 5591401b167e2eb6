/*
 * Feeds a shared axis-range dialog with the data of a species-area plot and takes the accepted
 * answers back. makeRows runs while the base class is being constructed and turns the data limits
 * and the current range into one row per axis. After the dialog is accepted, Store copies the
 * rows, the range method and the tick switches into the window's structures. The row index is also
 * the slot in the range arrays, so both directions must keep the same axis order.
 */
#include "graphs/plots/TZoomSpeciesAreaForm.h"
#include "help/core/HelpTopics.h"

#include <algorithm>

namespace graphs {

std::vector<AxisRangeRow> TZoomSpeciesAreaForm::makeRows(const SpeciesAreaData& data,
                                                         const SpeciesAreaRange& range) {
    // Without a distance curve the third row is dropped, so the loop never reads the distance
    // means.
    const int count = data.NoDistanceCurve ? 2 : 3;
    const char* titles[3] = {"Subplots", "Species", "Distance"};
    std::vector<AxisRangeRow> rows(static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r) {
        AxisRangeRow& row = rows[static_cast<std::size_t>(r)];
        row.title = titles[r];
        float largest = 0;
        if (r == SubplotsAxis) {
            row.dataMinimum = 1;
            row.dataMaximum = static_cast<float>(data.Rows.size());
            largest = row.dataMaximum;
        } else if (r == SpeciesAxisSlot) {
            row.dataMinimum = data.SpeciesMeanMinimum;
            row.dataMaximum = data.SpeciesMeanMaximum;
            largest = data.SpeciesMeanMaximum;
        } else {
            row.dataMinimum = data.DistanceMeanMinimum;
            row.dataMaximum = data.DistanceMeanMaximum;
            largest = data.DistanceMeanMaximum;
        }
        // Reversed limits become 0 to 0 first, so that widenSmallRange gets an ordered pair.
        if (row.dataMinimum > row.dataMaximum)
            row.dataMinimum = row.dataMaximum = 0;
        widenSmallRange(row.dataMinimum, row.dataMaximum);
        row.intervalMinimum = r == SubplotsAxis ? 1 : 0;
        row.intervalMaximum = largest;
        widenSmallRange(row.intervalMinimum, row.intervalMaximum);
        // The fallback is the data range after widening, so the plot limits start out equal to the
        // data limits shown in the row.
        row.plotMinimum = range.UserRange ? range.PlotMinimum[r] : row.dataMinimum;
        row.plotMaximum = range.UserRange ? range.PlotMaximum[r] : row.dataMaximum;
        row.userInterval = range.UserTickInterval[r];
        row.userDecimals = range.TickDecimals[r];
    }
    return rows;
}

TZoomSpeciesAreaForm::TZoomSpeciesAreaForm(const SpeciesAreaData& data, const TSpeciesCurvesOptions& options,
                                           const SpeciesAreaRange& range, QWidget* parent)
    : AxisRangeDialog(makeRows(data, range), range.UserRange,
                      TickOptions{options.TickMarks, options.TickLabels, options.LabelEveryOtherTick},
                      help::SpeciesCurvesRange, parent) {}

void TZoomSpeciesAreaForm::Store(SpeciesAreaRange& range, TSpeciesCurvesOptions& options) const {
    const std::vector<AxisRangeRow>& rows = Rows();
    // The loop follows the rows, not the arrays: with two rows, slot 2 of the range keeps the
    // values it had before.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        range.PlotMinimum[r] = rows[r].plotMinimum;
        range.PlotMaximum[r] = rows[r].plotMaximum;
        range.UserTickInterval[r] = rows[r].userInterval;
        range.TickDecimals[r] = rows[r].userDecimals;
    }
    range.UserRange = UserRange();
    const TickOptions t = Ticks();
    options.TickMarks = t.TickMarks;
    options.TickLabels = t.TickLabels;
    options.LabelEveryOtherTick = t.LabelEveryOtherTick;
}

} // namespace graphs
