// Edit-descriptor formatting. Digits come from printf's exact decimal
// expansion of the binary value and are rounded here half away from zero;
// the layout rules (leading zero only when there is room, two-digit
// exponent, asterisks on overflow) are applied here too.
#include "calc/FieldFormat.h"

#include "tavrel/ExactDigits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

namespace calc::fmt {
namespace {

std::string stars(int w) {
    return std::string(w > 0 ? static_cast<std::size_t>(w) : 0u, '*');
}

std::string padLeft(const std::string& s, int w) {
    if (static_cast<int>(s.size()) > w)
        return stars(w);
    return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

// Extra digits printed beyond the rounding place. glibc prints the exact
// binary value, so the first extra digit decides the rounding: 5 or more
// rounds away from zero, as the classic runtime libraries do (0.125 in F5.2
// gives " 0.13").
constexpr int GuardDigits = 40;
constexpr int MaxDecimals = 100;

// Adds one unit in the last place of a digit string (other characters are
// skipped); returns true when a carry leaves the front.
bool incrementDigits(std::string& digits) {
    for (std::size_t k = digits.size(); k-- > 0;) {
        char& c = digits[k];
        if (c < '0' || c > '9')
            continue;
        if (c == '9') {
            c = '0';
        } else {
            ++c;
            return false;
        }
    }
    return true;
}

// |a| rounded half away from zero to d decimals, as "iii.ddd" ("iii." when
// d is 0). a must be finite and below 1e300.
std::string fixedDigits(double a, int d) {
    // to_chars gives exactly what printf's "%.*f" gives, several times faster
    // (writers of large matrices format millions of values).
    char buf[512];
    const std::to_chars_result r =
        std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, d + GuardDigits);
    if (r.ec != std::errc())
        std::snprintf(buf, sizeof buf, "%.*f", d + GuardDigits, a);
    std::string s = r.ec == std::errc() ? std::string(buf, r.ptr) : std::string(buf);
    const std::size_t point = s.find('.');
    std::string keep = s.substr(0, point + 1 + static_cast<std::size_t>(d));
    if (s[point + 1 + static_cast<std::size_t>(d)] >= '5' && incrementDigits(keep))
        keep.insert(keep.begin(), '1');
    return keep;
}

// |a| (finite, non-zero) rounded half away from zero to d >= 1 significant
// digits: the digits and the exponent of the 0.ddd form.
void significantDigits(double a, int d, std::string& digits, int& exp10) {
    char buf[256];
    tavrel::exactScientific(a, d - 1 + GuardDigits, buf, sizeof buf);
    std::string all;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            all.push_back(*p);
    exp10 = std::atoi(p + 1) + 1;
    digits = all.substr(0, static_cast<std::size_t>(d));
    if (all[static_cast<std::size_t>(d)] >= '5' && incrementDigits(digits)) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++exp10;
    }
}

// 0.ddd...E+ee of a value.
std::string exponentForm(double value, int w, int d, char letter) {
    if (w <= 0)
        return {};
    if (!std::isfinite(value) || d < 0 || d > MaxDecimals)
        return stars(w);
    const bool negative = std::signbit(value) && value != 0.0;
    const double a = std::fabs(value);
    std::string digits;
    int exp10 = 0;
    if (a == 0.0) {
        digits.assign(static_cast<std::size_t>(d), '0');
    } else if (d == 0) {
        std::string one;
        significantDigits(a, 1, one, exp10);
        if (one[0] >= '5')
            ++exp10;
    } else {
        significantDigits(a, d, digits, exp10);
    }
    const int ae = std::abs(exp10);
    if (ae > 999)
        return stars(w);
    // An exponent of three digits keeps its letter, so that the text reads
    // as its value ("0.27E-131", never "0.27-131", which a reader takes for
    // 0.27); the mantissa gives up digits to make room.
    char ebuf[8];
    std::snprintf(ebuf, sizeof ebuf, "%c%c%0*d", letter, exp10 < 0 ? '-' : '+', ae > 99 ? 3 : 2, ae);
    if (ae > 99) {
        const int room = w - static_cast<int>(std::strlen(ebuf)) - 1 - (negative ? 1 : 0);
        if (room < static_cast<int>(digits.size()))
            return room < 1 ? stars(w) : exponentForm(value, w, room, letter);
    }
    std::string body = "." + digits + ebuf;
    const int need = static_cast<int>(body.size()) + (negative ? 1 : 0);
    if (need + 1 <= w)
        body = "0" + body;
    if (negative)
        body = "-" + body;
    return padLeft(body, w);
}

// The classic Fw.d field: asterisks where the value does not fit.
std::string classicF(double value, int w, int d) {
    if (w <= 0)
        return {};
    if (!std::isfinite(value) || d < 0 || d > MaxDecimals || std::fabs(value) >= 1e300)
        return stars(w);
    std::string s = fixedDigits(std::fabs(value), d);
    const bool negative = std::signbit(value) && value != 0.0;
    // The leading "0" before the point goes when the field is tight.
    const int width = static_cast<int>(s.size()) + (negative ? 1 : 0);
    if (width > w && s.size() > 1 && s[0] == '0' && s[1] == '.')
        s.erase(0, 1);
    if (s == ".")
        s = "0."; // F w.0 of a value below one half
    if (negative)
        s = "-" + s;
    return padLeft(s, w);
}

int leadingBlanks(const std::string& field) {
    const std::size_t k = field.find_first_not_of(' ');
    return k == std::string::npos ? static_cast<int>(field.size()) : static_cast<int>(k);
}

// How far the text of a field is from the value, relative to the value.
double relativeError(const std::string& field, double value) {
    const std::string_view t = trimLeft(field);
    double back = 0.0;
    std::from_chars(t.data(), t.data() + t.size(), back);
    return std::fabs(back - value) / std::fabs(value);
}

// The exponent form with the most digits that `room` columns take (no more
// than `most` when that is positive), or asterisks when not even one digit
// fits.
std::string widestExponent(double value, int room, int most = 0) {
    const int first = most > 0 ? std::min(room - 5, most) : room - 5;
    for (int digits = first; digits >= 1; --digits) {
        std::string exponent = exponentForm(value, room, digits, 'E');
        if (exponent[0] != '*')
            return exponent;
    }
    return stars(room);
}

// Significant digits of an exponent form (".123E-05" has three).
int exponentDigits(const std::string& field) {
    const std::size_t point = field.find('.');
    if (point == std::string::npos)
        return 0;
    std::size_t end = point + 1;
    while (end < field.size() && field[end] >= '0' && field[end] <= '9')
        ++end;
    return static_cast<int>(end - point - 1);
}

// The fewest significant digits a non-zero figure keeps in a fixed field
// (where its decimals do not hold it exactly) when it is small, below a
// tenth, where the zeros after the point take the field's decimals; and,
// of any size, in the exponent form of a field too narrow for the fixed one.
constexpr int MinSignificant = 3;
constexpr double SmallFigure = 0.1;

// Significant digits a fixed or exponent text shows (from its first
// non-zero digit; "0.0130" shows three, ".13E-01" two).
int significantShown(std::string_view field) {
    const std::size_t e = field.find_first_of("EeDd+-", field.find_first_of("0123456789."));
    const std::string_view body = field.substr(0, e);
    const std::size_t first = body.find_first_of("123456789");
    if (first == std::string_view::npos)
        return 0;
    int n = 0;
    for (std::size_t k = first; k < body.size(); ++k)
        n += body[k] >= '0' && body[k] <= '9' ? 1 : 0;
    return n;
}

// A figure that its report field cannot show with three significant digits
// in any form widens the field rather than lose the figure: the fixed form
// with the field's decimals where that takes at most 15 columns, else the
// exponent form with six digits (single precision holds about seven).
std::string widened(double value, int d, const std::string& lead, int most = 0) {
    if (std::fabs(value) >= 1.0 && most == 0) {
        const std::string fixed(trimLeft(classicF(value, 40, d)));
        if (fixed[0] != '*' && fixed.size() <= 15)
            return lead + fixed;
    }
    return lead + std::string(trimLeft(exponentForm(value, 40, 6, 'E')));
}

// The fixed form keeps a value's significant digits where it shows three of
// them at least (0.0208 in F9.3 as "0.0208"), or where its decimals hold the
// value exactly (0.001 in F6.3; a single-precision value differs from its
// decimal text by some parts in 10^8). A small value that the decimals of
// its field show otherwise (0.0208 in F9.3 as "0.021", 1.2E-6 in F12.5 as
// "0.00000") takes more decimals where the field has room, else the
// exponent form where that comes closer.
constexpr double ExactRelativeError = 1e-6;

// The significant digits a single-precision figure holds.
constexpr int SingleDigits = 7;

// The decimal a single-precision figure stands for: the shortest decimal
// that reads back as the same single, where that takes at most seven
// digits. A sum of 9E+09 held in a single is 8999999488, whose seven
// digits (".8999999E+10") would show a figure the single does not hold; the
// single is 9E+09 as much as it is 8999999488. Other values are kept.
double singleDecimal(double value) {
    const double a = std::fabs(value);
    if (!(a >= std::numeric_limits<float>::min()) || a > std::numeric_limits<float>::max())
        return value;
    const float single = static_cast<float>(value);
    char buf[32];
    const std::to_chars_result r =
        std::to_chars(buf, buf + sizeof buf, single, std::chars_format::scientific);
    if (r.ec != std::errc())
        return value;
    const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
    int digits = 0;
    for (char c : text.substr(0, text.find('e')))
        digits += c >= '0' && c <= '9' ? 1 : 0;
    if (digits > SingleDigits)
        return value;
    double shortest = value;
    std::from_chars(buf, r.ptr, shortest);
    // A field of fewer decimals rounds the figure, not the double nearest
    // the decimal, which may lie on the decimal's other side: one step
    // towards the single puts it on the single's side (-0.43878347 reads
    // -0.438783, as in F). A figure that is itself the double nearest the
    // decimal (read back from a file's seven digits) is that decimal, and
    // rounds half away from zero as written: 36.6155, held as
    // 36.61549999..., reads 36.616.
    shortest = std::nextafter(
        shortest,
        shortest != value ? value : std::copysign(std::numeric_limits<double>::infinity(), shortest));
    return shortest;
}

// FE with at most `most` significant digits shown when `most` is positive.
std::string fixedField(double value, int w, int d, int blanks, int most) {
    if (most == SingleDigits && std::isfinite(value))
        value = singleDecimal(value);
    if (most > 0 && w > 0 && std::isfinite(value) && value != 0.0 && d >= 0 && d <= MaxDecimals) {
        // k: the decade of the value rounded to `most` digits.
        std::string digits;
        int k = 0;
        significantDigits(std::fabs(value), most, digits, k);
        if (k > most) {
            // More whole digits than the figure holds: the exponent form.
            const int gap = std::clamp(blanks, 0, std::max(w - 2, 0));
            const std::string exponent = widestExponent(value, w - gap, most);
            if (exponent[0] != '*' && exponentDigits(exponent) >= MinSignificant)
                return std::string(static_cast<std::size_t>(gap), ' ') + exponent;
        } else if (most - k < d) {
            d = most - k;
        }
    }
    std::string fixed = classicF(value, w, d);
    if (w <= 0 || !std::isfinite(value) || d < 0 || d > MaxDecimals)
        return fixed;
    // A field too narrow for a blank and a digit writes without the blank.
    const int gap = std::clamp(blanks, 0, std::max(w - 2, 0));
    const int room = w - gap;
    const std::string lead(static_cast<std::size_t>(gap), ' ');
    if (fixed[0] == '*' || leadingBlanks(fixed) < gap) {
        // Fewer decimals first, which keep the most digits of a value of
        // ordinary size; then the exponent form with the most digits the
        // room holds (the sign, the point and "E+ee" take theirs first).
        fixed = stars(w);
        for (int decimals = d - 1; decimals >= 0; --decimals) {
            const std::string shorter = classicF(value, room, decimals);
            if (shorter[0] != '*') {
                fixed = lead + shorter;
                break;
            }
        }
        if (fixed[0] == '*') {
            const std::string exponent = widestExponent(value, room, most);
            if (gap > 0 && (exponent[0] == '*' || exponentDigits(exponent) < MinSignificant))
                return widened(value, d, lead, most);
            return exponent[0] == '*' ? classicF(value, w, d) : lead + exponent;
        }
    }
    // Only a value below 10^(2-d) can show fewer than three significant
    // digits in the fixed form.
    const double a = std::fabs(value);
    if (a == 0.0 || a >= 100.0 * std::pow(10.0, -d))
        return fixed;
    const double fixedError = relativeError(fixed, value);
    if (fixedError <= ExactRelativeError)
        return fixed;
    const std::string exponent = widestExponent(value, room, most);
    const bool closer = exponent[0] != '*' && relativeError(exponent, value) < fixedError;
    if (a >= SmallFigure) {
        // A figure of a tenth or more keeps the field's decimals where they
        // show two digits; where they show fewer it takes the decimals that
        // show three where the field has room, so that a row or column of
        // the field stays in one form ("12.3 8.5 0.519" rather than "12.3
        // 8.5 .519E+00"), else its exponent form. The longer decimals never
        // show fewer digits than the exponent form would: a wide field keeps
        // ".1235E+00" rather than dropping a digit as "0.123".
        if (a >= 10.0 * std::pow(10.0, -d))
            return fixed;
        const int exponentShown = exponent[0] == '*' ? 0 : exponentDigits(exponent);
        for (int decimals = d + 1; decimals <= MaxDecimals; ++decimals) {
            const std::string longer = classicF(value, room, decimals);
            if (longer[0] == '*')
                break;
            const int shown = significantShown(longer);
            if (shown >= MinSignificant) {
                if ((most == 0 || shown <= most) && shown >= exponentShown)
                    return lead + longer;
                break;
            }
        }
        const bool twoDigits = exponent[0] != '*' && exponentDigits(exponent) >= 2;
        if (gap > 0 && fixedError >= 1.0 && !twoDigits)
            return widened(value, d, lead, most);
        return closer ? lead + exponent : fixed;
    }
    // A small figure keeps three digits: the exponent form where the fixed
    // one shows fewer than two and it comes closer, else more decimals where
    // the field has room for them (0.012995 in F8.3 as "  0.0130"), else the
    // exponent form, and a report field too narrow for any widens.
    const bool inField = exponent[0] != '*' && exponentDigits(exponent) >= MinSignificant;
    if (a < 10.0 * std::pow(10.0, -d) && inField && closer)
        return lead + exponent;
    for (int decimals = d + 1; decimals <= MaxDecimals; ++decimals) {
        const std::string longer = classicF(value, room, decimals);
        if (longer[0] == '*')
            break;
        if (significantShown(longer) >= MinSignificant)
            return lead + longer;
    }
    if (inField && closer)
        return lead + exponent;
    if (gap > 0 && !inField)
        return widened(value, d, lead, most);
    return closer ? lead + exponent : fixed;
}

} // namespace

std::string FE(double value, int w, int d, int blanks) {
    return fixedField(value, w, d, blanks, 0);
}

std::string FS(double value, int w, int d) {
    return fixedField(value, w, d, 1, SingleDigits);
}

std::string Score(double value, int w, int d) {
    if (w <= 0)
        return {};
    if (!std::isfinite(value) || d < 0 || d > MaxDecimals || w < 2)
        return classicF(value, w, d);
    const int room = w - 1;
    // Scores are singles: no more than the seven digits a single holds
    // ("2318689." rather than "2318689.250", the exponent form beyond seven
    // whole digits).
    const double a = std::fabs(value);
    if (a == 0.0)
        return classicF(0.0, w, d);
    // Only a figure of 10^(6-d) and more can show more than seven digits
    // with d decimals; the others (nearly every score) skip the rounding.
    int most = d;
    if (a >= std::pow(10.0, SingleDigits - 1 - d)) {
        std::string rounded;
        int whole = 0; // the decade of the value rounded to seven digits
        significantDigits(a, SingleDigits, rounded, whole);
        most = whole > SingleDigits ? -1 : std::min(d, SingleDigits - whole);
    }
    // Three significant digits: 10^(2-d) and above show them in the fixed
    // form with d decimals (0.00123 with five).
    for (int decimals = most; decimals >= 0; --decimals) {
        const std::string fixed = classicF(value, room, decimals);
        if (fixed[0] == '*')
            continue;
        const std::string_view shown = trimLeft(fixed);
        const std::size_t first = shown.find_first_of("123456789");
        int significant = 0;
        for (std::size_t k = first == std::string_view::npos ? shown.size() : first; k < shown.size(); ++k)
            significant += shown[k] >= '0' && shown[k] <= '9' ? 1 : 0;
        if (significant >= 3)
            return " " + fixed;
        break; // fewer decimals would show fewer digits still
    }
    // A negative figure takes a digit before the point: "-5.7000E-04"
    // rather than "-.57000E-03", whose point would fall one column further
    // left.
    if (std::signbit(value) && room >= 8) {
        std::string digits;
        int exp10 = 0;
        significantDigits(a, std::min(room - 6, SingleDigits), digits, exp10);
        const int e = exp10 - 1;
        if (std::abs(e) <= 99) {
            char ebuf[8];
            std::snprintf(ebuf, sizeof ebuf, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
            return " -" + digits.substr(0, 1) + "." + digits.substr(1) + ebuf;
        }
    }
    const std::string exponent = widestExponent(value, room, SingleDigits);
    return exponent[0] == '*' ? classicF(value, w, d) : " " + exponent;
}

namespace {

// The exponent form of a negative graph-file score: a digit before the
// point ("-5.7000E-04" rather than "-.57000E-03", whose point would fall
// one column further left), or "" where the exponent takes three digits.
std::string negativeScoreExponent(double a, int digits) {
    std::string shown;
    int exp10 = 0;
    significantDigits(a, digits, shown, exp10);
    const int e = exp10 - 1;
    if (std::abs(e) > 99)
        return {};
    char ebuf[8];
    std::snprintf(ebuf, sizeof ebuf, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
    return "-" + shown.substr(0, 1) + "." + shown.substr(1) + ebuf;
}

// Digits at least in a column's exponent form, and those of a double when
// the column sets no limit.
constexpr int DoubleDigits = 15;
// Below this many times the largest figure, a figure of a column without a
// digit limit (a double) is rounding.
constexpr double DoubleRounding = 1e-12;

} // namespace

ColumnForm::ColumnForm(const float* values, std::size_t n, int w, int d, int most, Kind kind,
                       Rounding rounding, double scale)
    : w_(w), d_(d), most_(most), kind_(kind) {
    choose(values, n, rounding, scale);
}

ColumnForm::ColumnForm(const double* values, std::size_t n, int w, int d, int most, Kind kind,
                       Rounding rounding, double scale)
    : w_(w), d_(d), most_(most), kind_(kind) {
    choose(values, n, rounding, scale);
}

template <class T> void ColumnForm::choose(const T* values, std::size_t n, Rounding rounding, double scale) {
    decimals_ = d_;
    kept_ = rounding == Rounding::Kept;
    double largest = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double v = static_cast<double>(values[i]);
        if (std::isfinite(v))
            largest = std::max(largest, std::fabs(v));
    }
    if (rounding == Rounding::Zero)
        zero_ = (most_ > 0 ? std::pow(10.0, -most_) : DoubleRounding) *
                std::max(largest, std::isfinite(scale) ? std::fabs(scale) : 0.0);
    double smallest = std::numeric_limits<double>::infinity();
    bool negative = false;
    for (std::size_t i = 0; i < n; ++i) {
        const double v = static_cast<double>(values[i]);
        if (!std::isfinite(v) || std::fabs(v) <= zero_)
            continue;
        smallest = std::min(smallest, std::fabs(v));
        negative = negative || v < 0.0;
    }
    const int room = w_ - 1;
    if (!std::isfinite(smallest) || room < 2 || d_ < 0 || d_ > MaxDecimals)
        return; // every figure zero (or no figure): the field's own form
    // The decades (10^(k-1) <= x < 10^k) of the smallest rounded to three
    // digits and of the largest rounded to the digits the type holds.
    std::string shown;
    int smallK = 0;
    int largeK = 0;
    significantDigits(smallest, MinSignificant, shown, smallK);
    significantDigits(largest, most_ > 0 ? most_ : DoubleDigits, shown, largeK);
    const int need = MinSignificant - smallK;
    const int cap = most_ > 0 ? most_ - largeK : MaxDecimals;
    const double widest = negative ? -largest : largest;
    // The largest keeps as many significant digits as the field has
    // decimals (a column of scores near 1E-06 is no column of zeros).
    // (No more than the type holds: a field of more decimals than that
    // asks for digits no figure of the column has.)
    const int fewest = std::max({need, std::min(d_ - largeK, cap), 0});
    for (int decimals = std::min({std::max(d_, fewest), cap, MaxDecimals}); decimals >= fewest; --decimals) {
        if (classicF(widest, room, decimals)[0] != '*') {
            decimals_ = decimals;
            exponent_ = keptShowsMoreInExponent(values, n);
            return;
        }
    }
    if (kept_) {
        // Figures carried as given stay fixed where each shows its own
        // digits so (map coordinates in metres beside small ones): the
        // exponent form of the field would drop a digit the single holds.
        bool fixed = true;
        for (std::size_t i = 0; i < n && fixed; ++i) {
            const double v = static_cast<double>(values[i]);
            if (std::isfinite(v) && v != 0.0) {
                const std::string text = classicF(v, room, ownDecimals(v, 0));
                fixed = text[0] != '*' && significantShown(text) >= MinSignificant;
            }
        }
        if (fixed) {
            decimals_ = std::max(std::min(d_, cap), 0);
            exponent_ = keptShowsMoreInExponent(values, n);
            return;
        }
    }
    exponent_ = true;
}

namespace {

// The significant digits a double needs to read back as itself (0.12 needs
// two, 1.234567E-08 seven).
int ownDigits(double value) {
    char buf[40];
    const std::to_chars_result r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    int digits = 0;
    for (const char* c = buf; c < r.ptr && *c != 'e'; ++c)
        digits += *c >= '0' && *c <= '9' ? 1 : 0;
    return digits;
}

} // namespace

template <class T> bool ColumnForm::keptShowsMoreInExponent(const T* values, std::size_t n) {
    // Figures a file carries as given in double take the exponent form
    // where the fixed one shows fewer of their own digits: tiny figures
    // (1.234567E-08) keep six in ".123457E-07" rather than three in
    // ".0000000123", while northings to the centimetre keep every digit in
    // "-2500021.40". A tie keeps the fixed form.
    if (!kept_ || most_ != 0)
        return false;
    int fixedLeast = std::numeric_limits<int>::max();
    int exponentLeast = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < n; ++i) {
        const double v = static_cast<double>(values[i]);
        if (!std::isfinite(v) || v == 0.0)
            continue;
        const int own = ownDigits(v);
        exponent_ = false;
        fixedLeast = std::min(fixedLeast, std::min(own, significantShown((*this)(v))));
        exponent_ = true;
        exponentLeast = std::min(exponentLeast, std::min(own, significantShown((*this)(v))));
    }
    exponent_ = false;
    return exponentLeast != std::numeric_limits<int>::max() && exponentLeast > fixedLeast;
}

int ColumnForm::ownDecimals(double value, int fewest) const {
    // The decimals this figure alone takes (up to d, and no more digits
    // than the type holds), where the field has room.
    std::string rounded;
    int whole = 0;
    significantDigits(std::fabs(value), most_ > 0 ? most_ : DoubleDigits, rounded, whole);
    int own = std::min(d_, (most_ > 0 ? most_ : DoubleDigits) - whole);
    while (own > fewest && classicF(value, w_ - 1, own)[0] == '*')
        --own;
    return std::max(own, fewest);
}

std::string ColumnForm::operator()(double value) const {
    if (!std::isfinite(value))
        return stars(w_);
    if (std::fabs(value) <= zero_)
        value = 0.0;
    const int room = w_ - 1;
    int decimals = value == 0.0 ? std::min(d_, std::max(room - 2, 0)) : decimals_;
    if (kept_ && value != 0.0 && !exponent_ && decimals < d_)
        decimals = ownDecimals(value, decimals);
    // A single shown with its seven digits shows the decimal it stands for
    // (as FS does); with fewer, its own value is rounded, never that
    // decimal again (1.19999495 with five decimals is 1.19999).
    if (most_ == SingleDigits && value != 0.0 &&
        (exponent_ || std::floor(std::log10(std::fabs(value))) + 1 + decimals >= SingleDigits))
        value = singleDecimal(value);
    if (value == 0.0 || !exponent_) {
        const std::string fixed = classicF(value, room, decimals);
        if (fixed[0] != '*' && (value == 0.0 || significantShown(fixed) >= MinSignificant))
            return " " + fixed;
        // A figure beyond the column's range keeps its value and its digits.
        return kind_ == Kind::Score ? Score(value, w_, decimals_)
                                    : fixedField(value, w_, decimals_, 1, most_);
    }
    // The digits the field takes, at least three and no more than the type
    // holds (a negative figure's sign takes a column).
    const int digits = std::max(std::min(room - 5 - (value < 0.0 ? 1 : 0), most_ > 0 ? most_ : DoubleDigits),
                                MinSignificant);
    if (kind_ == Kind::Score && value < 0.0) {
        const std::string negativeForm = negativeScoreExponent(-value, digits);
        if (!negativeForm.empty() && static_cast<int>(negativeForm.size()) <= room)
            return Right(negativeForm, w_);
    }
    const std::string exponent = exponentForm(value, room, digits, 'E');
    if (exponent[0] != '*')
        return " " + exponent;
    // A three-digit exponent, or a report field too narrow for three
    // digits: the field widens rather than lose the figure.
    return " " + std::string(trimLeft(exponentForm(value, 40, digits, 'E')));
}

double zeroWithinRounding(double value, double scale, double relative) {
    return std::fabs(value) <= relative * std::fabs(scale) ? 0.0 : value;
}

std::string F(double value, int w, int d) {
    return FE(value, w, d, 1);
}

std::string I(long long value, int w) {
    if (w <= 0)
        return {};
    return padLeft(std::to_string(value), w);
}

std::string E(double value, int w, int d) {
    return exponentForm(value, w, d, 'E');
}

std::string D(double value, int w, int d) {
    return exponentForm(value, w, d, 'D');
}

std::string G(double value, int w, int d) {
    if (w <= 0)
        return {};
    if (!std::isfinite(value) || d <= 0 || d > MaxDecimals)
        return stars(w);
    const double a = std::fabs(value);
    if (a == 0.0) {
        if (w < 4)
            return stars(w);
        return classicF(value, w - 4, d - 1) + "    ";
    }
    // k: the decade of the value after rounding to d significant digits
    // (10^(k-1) <= |x| < 10^k).
    std::string digits;
    int k = 0;
    significantDigits(a, d, digits, k);
    if (k >= 0 && k <= d) {
        if (w < 4)
            return stars(w);
        // The general form's own fixed field: its figure fits by the
        // choice of form.
        return classicF(value, w - 4, d - k) + "    ";
    }
    return E(value, w, d);
}

std::string Probability(double value, int w, int d) {
    return Right(trimRight(G(value, w, d)), w);
}

std::string A(std::string_view text, int w) {
    if (w <= 0)
        return {};
    std::string s(text.substr(0, static_cast<std::size_t>(w)));
    s.resize(static_cast<std::size_t>(w), ' ');
    return s;
}

std::string Right(std::string_view text, int w) {
    if (w <= 0)
        return {};
    if (static_cast<int>(text.size()) >= w)
        return std::string(text.substr(0, static_cast<std::size_t>(w)));
    return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + std::string(text);
}

std::string X(int n) {
    return std::string(n > 0 ? static_cast<std::size_t>(n) : 0u, ' ');
}

std::string_view trimRight(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ')
        --n;
    return text.substr(0, n);
}

std::string_view trimLeft(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    return text.substr(i);
}

std::string leftAligned(std::string_view text, int w) {
    return A(trimLeft(text), w);
}

} // namespace calc::fmt
