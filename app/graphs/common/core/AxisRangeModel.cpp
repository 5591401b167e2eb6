/*
 * Turns the typed cells of the range dialogs into numbers, or into the first complaint with the
 * cell it belongs to. checkAxisRange works in passes: blanks, then plot ranges, then intervals,
 * which are judged against the ranges just read. The other functions supply what surrounds that
 * check: the narrowest range an axis may have, an automatic interval and the text form of a
 * number.
 */
#include "graphs/common/core/AxisRangeModel.h"

#include "graphs/common/core/TickIntervals.h"
#include "base/core/EntryChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace graphs {

namespace {

bool isBlankEntry(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

// Puts a point in place of the user's separator before parsing; a point already typed stays as it
// is. The size limit keeps the cast within single precision. On failure value is left untouched.
bool readAxisNumber(const std::string& text, char decimal, float& value) {
    std::string t = tavrel::app::Trim(text);
    for (char& c : t)
        if (c == decimal)
            c = '.';
    double d = 0;
    if (!tavrel::app::ParseWholeReal(t, d) || !std::isfinite(d) || std::fabs(d) > 3.4e38)
        return false;
    value = static_cast<float>(d);
    return true;
}

std::string notANumberMessage(const std::string& cell) {
    std::string text(1, '\'');
    text.append(tavrel::app::Trim(cell));
    text.append("' is not a valid floating point value");
    return text;
}

} // namespace

float smallestAxisRange(float minimum, float maximum) {
    const double m =
        std::max(std::fabs(static_cast<double>(minimum)), std::fabs(static_cast<double>(maximum)));
    // Scales the base range by the end of larger size: at 0.01 it shrinks tenfold to 0.0000016, at
    // 1000 it grows a hundredfold to 0.0016. With both ends zero the base stands, as the m > 0
    // test keeps it from becoming zero.
    double smallest = kSmallestAxisRange;
    if (m > 0 && m < 0.1)
        smallest *= m / 0.1;
    else if (m > 10)
        smallest *= m / 10;
    return static_cast<float>(smallest);
}

float widenSmallRange(float& minimum, float& maximum) {
    const float smallest = smallestAxisRange(minimum, maximum);
    if (maximum - minimum < smallest) {
        // Each end takes half of what is lacking: 5 to 5 needs 0.000016, so both ends move by
        // 0.000008. Ends given in reverse come out in order around their midpoint.
        const float d = (smallest - (maximum - minimum)) / 2;
        minimum -= d;
        maximum += d;
        return smallest;
    }
    return maximum - minimum;
}

bool automaticInterval(float minimum, float maximum, float& interval) {
    float range = maximum - minimum;
    int count = 0, decimals = 0;
    float iv = 0;
    // The table works on copies, and interval is written only on success, so a refused range
    // leaves the caller's value alone.
    if (!CalcTickIntervals(minimum, maximum, range, iv, count, decimals, std::string(), 0))
        return false;
    interval = iv;
    return true;
}

std::string generalText(float value, char decimal) {
    char buf[40];
    // Large and very small values turn to exponent form: 10000000 gives 1E+07.
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
    std::string s = buf;
    for (char& c : s)
        if (c == '.')
            c = decimal;
    return s;
}

AxisRangeVerdict checkAxisRange(const std::vector<AxisRangeCells>& cells, bool intervalsUsed,
                                bool userRangeChosen, char decimal, std::vector<AxisRangeResult>& out) {
    AxisRangeVerdict v;
    const int rows = static_cast<int>(cells.size());
    const auto cellText = [&](int row, int column) -> const std::string& {
        const AxisRangeCells& c = cells[static_cast<std::size_t>(row)];
        return column == 4 ? c.minimum : column == 5 ? c.maximum : c.interval;
    };
    // Columns are the outer loop, so a blank minimum in the last row is reported before a blank
    // maximum in the first. This pass runs before out is touched; later failures leave out partly
    // filled.
    for (int column = 4; column <= 6; ++column) {
        if (column == 6 && !intervalsUsed)
            break;
        for (int row = 0; row < rows; ++row)
            if (isBlankEntry(cellText(row, column)))
                return {AxisRangeVerdict::Blank, row, column, "Value is blank.", 0, 0};
    }
    out.assign(static_cast<std::size_t>(rows), AxisRangeResult{});
    for (int row = 0; row < rows; ++row) {
        AxisRangeResult& r = out[static_cast<std::size_t>(row)];
        for (int column : {4, 5}) {
            float& target = column == 4 ? r.minimum : r.maximum;
            if (!readAxisNumber(cellText(row, column), decimal, target))
                return {AxisRangeVerdict::NotANumber,
                        row,
                        column,
                        notANumberMessage(cellText(row, column)),
                        0,
                        0};
        }
        // Compares the values after rounding to single precision, so 1 and 1.00000001 count as
        // equal and are refused.
        if (!(r.minimum < r.maximum))
            return {AxisRangeVerdict::MinimumNotBelowMaximum,   row, 4,
                    "Minimum has to be less than the maximum.", 0,   0};
    }
    if (intervalsUsed) {
        for (int row = 0; row < rows; ++row) {
            AxisRangeResult& r = out[static_cast<std::size_t>(row)];
            const std::string& text = cellText(row, 6);
            const float range = r.maximum - r.minimum;
            // A range of 0 to 199 accepts intervals from 1 to 199.
            const float low = range / 199, high = range;
            float value = 0;
            const bool number = readAxisNumber(text, decimal, value);
            // Comes before the number test, so with a user range a cell failing this check is
            // reported with its bounds, even if it is no number either. Without a user range the
            // bounds are not enforced.
            if (userRangeChosen &&
                !tavrel::app::IsRealEntryValid(tavrel::app::Trim(text), false, low, high, decimal))
                return {AxisRangeVerdict::IntervalOutOfRange, row, 6, "", low, high};
            if (!number)
                return {AxisRangeVerdict::NotANumber, row, 6, notANumberMessage(text), 0, 0};
            r.interval = value;
            // The typed decimals, and at least those that tell the steps
            // apart (an interval typed "1E-08" needs eight).
            r.decimals =
                std::max(MaxDecimals(tavrel::app::Trim(cellText(row, 4)), tavrel::app::Trim(text), decimal),
                         IntervalDecimals(value));
        }
    }
    return v;
}

} // namespace graphs
