// Tick intervals of 2, 5 or 10 times a power of ten, the widening of an axis
// to whole intervals, and the texts of tick values and statistics listings.
// All axis values are single precision, as the graphs hold them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace graphs {

constexpr int kTickIntervalCount = 36;
constexpr int kMaxUserIntervals = 200;

// Entry i: (range threshold, interval); thresholds are 8 times the interval.
float tickThreshold(int entry);
float tickInterval(int entry);

// Chooses the tick interval of an axis. With a user interval text (in the
// user's locale, `decimalSep`) the ticks step by it from the multiple below
// Min; with `mode` 1 Min and Max widen to whole intervals. More than 200
// intervals calls `showError("Too many intervals")` and falls back to the
// automatic choice, as does a text that is not a non-zero number. The
// automatic choice takes the first table entry whose threshold is at least
// |Range| and widens Min and Max to whole intervals; the table continues
// at both ends with 1, 2 and 5 times the powers of ten, so only a range of
// 0 (or one whose ticks a single cannot hold) gives false and changes
// nothing. Decimals grows by the decimals the
// chosen interval needs (the caller sets it to 0 first).
bool CalcTickIntervals(float& min, float& max, float& range, float& interval, int& tickCount, int& decimals,
                       const std::string& userInterval, int mode, char decimalSep = '.',
                       const std::function<void(const std::string&)>& showError = {});

// The message for an axis whose typed increment the ticks cannot take:
// `why` as CalcTickIntervals reports it, then the axis ('X', 'Y' or 'Z')
// with the text typed for it, the limit when there were too many
// intervals, and that the axis keeps its automatic ticks.
std::string TickIncrementRefusal(const std::string& why, char axis, const std::string& typed);

// The text of one tick value: with `fixed` the value rounded to `decimals`
// places (a tick within rounding of zero is zero), in fixed notation with
// 7 significant digits; otherwise by magnitude ("0", "###",
// "#.##" or "#.#E+00"). Fixed texts of ticks finer than 0.000001 (more than
// six decimals) or beyond 10,000,000 take the exponent form with the digits
// that tell neighbouring ticks apart ("2E-09", "1.2E-08", "1.25E+12").
std::string TickLabelText(bool fixed, int decimals, float value, char decimalSep = '.');

// The decimals that tell ticks `interval` apart: none from 1 up, else one
// for each factor of ten until ten to that power times the interval exceeds 1.
int IntervalDecimals(float interval);

// The step between labelled ticks along an axis: 1, or 2 with "Label every
// other tick" and 5 or more intervals, raised until no two labelled texts
// come within `gap` pixels of each other. `extents[k]` is the size of tick
// k's text along the axis (its width on a horizontal axis, its height on a
// vertical one) and `spacing` the pixels between ticks.
int TickLabelStep(const std::vector<int>& extents, double spacing, bool everyOther, int gap = 4);

// Digits after the decimal separator up to an exponent letter "E".
int CountDecimals(const std::string& text, char decimalSep = '.');
int MaxDecimals(const std::string& a, const std::string& b, char decimalSep = '.');
// The decimals a typed number needs written out in fixed notation: those
// after its separator less its exponent ("2.5E-09" 10, "0.25" 2, "1.5E+03"
// none).
int TypedDecimals(const std::string& text, char decimalSep = '.');

float FloorSingle(float v);
float CeilSingle(float v);
// 0 when the value has no 32-bit integer floor or ceiling (NaN, too large).
int SafeFloor(float v);
int SafeCeil(float v);

// "#.000", "#.0" and "#0.000" with blanks prefixed up to `width` (a longer
// text is kept whole).
std::string FormatPadded3(double value, int width, char decimalSep = '.');
std::string FormatPadded1(double value, int width, char decimalSep = '.');
std::string FormatPadded03(double value, int width, char decimalSep = '.');

} // namespace graphs
