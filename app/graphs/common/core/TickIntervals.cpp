#include "graphs/common/core/TickIntervals.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace graphs {
namespace {

constexpr float kIntervals[kTickIntervalCount] = {
    0.000002f, 0.000005f, 0.00001f, 0.00002f, 0.00005f, 0.0001f,   0.0002f,   0.0005f,   0.001f,
    0.002f,    0.005f,    0.01f,    0.02f,    0.05f,    0.1f,      0.2f,      0.5f,      1.0f,
    2.0f,      5.0f,      10.0f,    20.0f,    50.0f,    100.0f,    200.0f,    500.0f,    1000.0f,
    2000.0f,   5000.0f,   10000.0f, 20000.0f, 50000.0f, 100000.0f, 200000.0f, 500000.0f, 1000000.0f};
constexpr float kThresholds[kTickIntervalCount] = {
    0.000016f, 0.00004f, 0.00008f, 0.00016f,  0.0004f,   0.0008f,   0.0016f,    0.004f,     0.008f,
    0.016f,    0.04f,    0.08f,    0.16f,     0.4f,      0.8f,      1.6f,       4.0f,       8.0f,
    16.0f,     40.0f,    80.0f,    160.0f,    400.0f,    800.0f,    1600.0f,    4000.0f,    8000.0f,
    16000.0f,  40000.0f, 80000.0f, 160000.0f, 400000.0f, 800000.0f, 1600000.0f, 4000000.0f, 8000000.0f};

int roundHalfEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// The table continued to every magnitude a single can hold: 1, 2 or 5
// times a power of ten, the smallest whose eight intervals span `a`, so
// that data in 1E-09 or 1E+12 get ticks of their own size. False for a
// range of 0 or one whose ticks a single cannot hold.
bool wideTableInterval(float a, float& interval) {
    if (!(a > 0.0f) || !std::isfinite(a))
        return false;
    const double target = static_cast<double>(a) / 8.0;
    double power = std::pow(10.0, std::floor(std::log10(target)));
    for (int guard = 0; guard < 4; ++guard, power *= 10.0)
        for (const double step : {1.0, 2.0, 5.0}) {
            const double candidate = step * power;
            // Compared as the table does: its thresholds are eight
            // intervals in single precision.
            if (static_cast<float>(8.0 * candidate) >= a) {
                interval = static_cast<float>(candidate);
                return interval >= std::numeric_limits<float>::min() &&
                       interval <= std::numeric_limits<float>::max() / 16;
            }
        }
    return false;
}

// Parses a number typed in the user's locale; false unless the whole text
// (blanks around it allowed) is a number.
bool parseLocalNumber(std::string text, char decimalSep, double& out) {
    for (char& c : text)
        if (c == decimalSep)
            c = '.';
    std::size_t b = text.find_first_not_of(' ');
    std::size_t e = text.find_last_not_of(' ');
    if (b == std::string::npos)
        return false;
    if (text[b] == '+')
        ++b;
    const char* first = text.data() + b;
    const char* last = text.data() + e + 1;
    const auto res = std::from_chars(first, last, out);
    return res.ec == std::errc() && res.ptr == last;
}

// Fixed notation of |v| rounded half away from zero to `decimals` digits,
// with the sign and the separator; `leadingZero` false drops a lone "0"
// before the separator.
std::string fixedText(double v, int decimals, char sep, bool leadingZero) {
    long double scale = std::pow(10.0L, decimals);
    long double scaled = std::round(std::fabs(static_cast<long double>(v)) * scale);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0Lf", scaled);
    std::string digits = buf;
    if (static_cast<int>(digits.size()) <= decimals)
        digits = std::string(static_cast<std::size_t>(decimals + 1 - static_cast<int>(digits.size())), '0') +
                 digits;
    std::string whole = digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
    std::string frac = digits.substr(digits.size() - static_cast<std::size_t>(decimals));
    if (!leadingZero && whole == "0")
        whole.clear();
    std::string out = (v < 0 && scaled != 0) ? "-" : "";
    out += whole;
    if (decimals > 0) {
        out += sep;
        out += frac;
    }
    return out;
}

std::string padLeft(const std::string& s, int width) {
    if (static_cast<int>(s.size()) >= width)
        return s;
    return std::string(static_cast<std::size_t>(width - static_cast<int>(s.size())), ' ') + s;
}

// "#.#E+00": one digit, an optional decimal, an exponent of two digits or more.
std::string exponentText(double v, char sep) {
    const double a = std::fabs(v);
    int e = static_cast<int>(std::floor(std::log10(a)));
    long long m10 = std::llround(a / std::pow(10.0, e) * 10.0); // mantissa in tenths
    if (m10 >= 100) {
        m10 = std::llround(a / std::pow(10.0, e + 1) * 10.0);
        ++e;
    }
    std::string out = v < 0 ? "-" : "";
    out += std::to_string(m10 / 10);
    if (m10 % 10 != 0)
        out += sep + std::to_string(m10 % 10);
    char buf[16];
    std::snprintf(buf, sizeof buf, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
    return out + buf;
}

// Tick values finer than a millionth are written in exponent form: the
// fixed form would be mostly zeros ("0.000000003") and run into its
// neighbours.
constexpr int kMostFixedDecimals = 6;

// A tick value in exponent form with the mantissa digits that tell it from
// the ticks `decimals` apart (seven at most, what a single holds), trailing
// zeros dropped: "2E-09", "1.2E-08", "1.25E+12".
std::string tickExponentText(double v, int decimals, char sep) {
    int digits = 6;
    if (decimals > kMostFixedDecimals) {
        char probe[32];
        std::snprintf(probe, sizeof probe, "%.6E", v);
        const int exponent = std::atoi(std::strchr(probe, 'E') + 1);
        digits = std::clamp(decimals + exponent, 0, 6);
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*E", digits, v);
    std::string s = buf;
    const std::size_t e = s.find('E');
    std::string mantissa = s.substr(0, e);
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0')
            mantissa.pop_back();
        if (mantissa.back() == '.')
            mantissa.pop_back();
    }
    for (char& c : mantissa)
        if (c == '.')
            c = sep;
    return mantissa + s.substr(e);
}

// v rounded to `decimals` places (the nearest decimal of that many places,
// read back as a double).
double roundedToDecimals(double v, int decimals) {
    if (!std::isfinite(v) || decimals > 60)
        return v;
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return std::strtod(buf, nullptr);
}

// Whether a typed increment survives as a single: 1E-50 becomes 0 and
// 1E+50 an infinity, which leave no ticks to count (the axis would end at
// NaN). Such an increment is refused with the reason, and the automatic
// ticks stand.
bool heldAsSingle(double increment, const std::function<void(const std::string&)>& showError) {
    const float step = static_cast<float>(increment);
    if (step != 0.0f && std::isfinite(step))
        return true;
    if (showError)
        showError(step == 0.0f ? "Too many intervals" : "Increment too large");
    return false;
}

} // namespace

std::string TickIncrementRefusal(const std::string& why, char axis, const std::string& typed) {
    const std::string field = std::string(1, axis) + " Increment " + typed;
    const std::string what = why == "Too many intervals"
                                 ? " gives more than " + std::to_string(kMaxUserIntervals) +
                                       " intervals on the " + std::string(1, axis) + " axis."
                                 : " cannot step along the " + std::string(1, axis) + " axis.";
    return why + "\r\r" + field + what + "\rThe " + std::string(1, axis) + " axis keeps its automatic ticks.";
}

float tickThreshold(int entry) {
    return kThresholds[entry];
}
float tickInterval(int entry) {
    return kIntervals[entry];
}

float FloorSingle(float v) {
    return std::floor(v);
}
float CeilSingle(float v) {
    return std::ceil(v);
}

int SafeFloor(float v) {
    const double f = std::floor(static_cast<double>(v));
    if (!std::isfinite(f) || f < std::numeric_limits<int>::min() || f > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(f);
}

int SafeCeil(float v) {
    const double f = std::ceil(static_cast<double>(v));
    if (!std::isfinite(f) || f < std::numeric_limits<int>::min() || f > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(f);
}

bool CalcTickIntervals(float& min, float& max, float& range, float& interval, int& tickCount, int& decimals,
                       const std::string& userInterval, int mode, char decimalSep,
                       const std::function<void(const std::string&)>& showError) {
    double parsed = 0;
    if (!userInterval.empty() && parseLocalNumber(userInterval, decimalSep, parsed) && parsed != 0 &&
        std::isfinite(parsed) && heldAsSingle(parsed, showError)) {
        const float step = static_cast<float>(parsed);
        const float lo = FloorSingle(min / step) * step;
        float hi = lo;
        int count = 0;
        // Counting stops past the limit, so a step too small to move hi
        // cannot hang the loop.
        do {
            hi += step;
            ++count;
        } while (hi < max && count <= kMaxUserIntervals);
        if (count > kMaxUserIntervals) {
            if (showError)
                showError("Too many intervals");
        } else {
            interval = step;
            if (mode == 1) {
                min = lo;
                max = hi;
            }
            range = max - min;
            tickCount = roundHalfEven(range / interval);
            // As many decimals as the typed number has when written out
            // ("2.5E-09" ten, so that its ticks read -7.5E-09, not -7E-09),
            // and at least those that tell the steps apart.
            decimals = std::max(TypedDecimals(userInterval, decimalSep), IntervalDecimals(step));
            return true;
        }
    }
    const float a = std::fabs(range);
    float chosen = 0;
    if (a >= kThresholds[0] && a <= kThresholds[kTickIntervalCount - 1]) {
        int entry = 0;
        while (kThresholds[entry] < a)
            ++entry;
        chosen = kIntervals[entry];
    } else if (!wideTableInterval(a, chosen)) {
        return false;
    }
    const float lo = FloorSingle(min / chosen) * chosen;
    const float hi = CeilSingle(max / chosen) * chosen;
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return false;
    interval = chosen;
    min = lo;
    max = hi;
    range = max - min;
    tickCount = roundHalfEven(range / interval);
    decimals += IntervalDecimals(interval);
    return true;
}

int IntervalDecimals(float interval) {
    if (!(interval > 0.0f) || interval >= 1.0f)
        return 0;
    const long double iv = interval;
    long double p = 10.0L;
    int decimals = 0;
    for (;;) {
        ++decimals;
        if (p * iv > 1.0L)
            break;
        p *= 10.0L;
    }
    return decimals;
}

std::string TickLabelText(bool fixed, int decimals, float value, char decimalSep) {
    double v = value;
    if (fixed) {
        // A tick is a sum of single-precision steps: its value is the
        // multiple of the interval that the decimals read, and a tick a
        // rounding away from zero is zero ("0", not "4E-13").
        v = roundedToDecimals(v, std::max(decimals, 0));
        if (std::fabs(v) >= 1e7 || (decimals > kMostFixedDecimals && v != 0))
            return tickExponentText(v, decimals, decimalSep);
        if (decimals > kMostFixedDecimals)
            return "0";
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.6e", v); // seven significant digits
        const double seven = std::strtod(buf, nullptr);
        return fixedText(seven, decimals < 0 ? 0 : decimals, decimalSep, true);
    }
    if (v == 0)
        return "0";
    if ((v > 9 && v < 999) || (v > -999 && v < -9))
        return fixedText(v, 0, decimalSep, true);
    if ((v >= 1 && v < 10) || (v > -10 && v <= -1)) {
        std::string s = fixedText(v, 2, decimalSep, true);
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == decimalSep)
            s.pop_back();
        return s;
    }
    return exponentText(v, decimalSep);
}

int TickLabelStep(const std::vector<int>& extents, double spacing, bool everyOther, int gap) {
    const int count = static_cast<int>(extents.size()) - 1;
    int step = everyOther && count >= 5 ? 2 : 1;
    const auto clear = [&](int s) {
        for (int k = 0; k + s <= count; k += s)
            if ((extents[static_cast<std::size_t>(k)] + extents[static_cast<std::size_t>(k + s)]) / 2.0 +
                    gap >
                s * spacing)
                return false;
        return true;
    };
    while (step < count && !clear(step))
        ++step;
    return step;
}

int CountDecimals(const std::string& text, char decimalSep) {
    const std::size_t p = text.find(decimalSep);
    if (p == std::string::npos)
        return 0;
    const std::size_t e = text.find('E', p + 1);
    const std::size_t end = e == std::string::npos ? text.size() : e;
    return static_cast<int>(end - p - 1);
}

int TypedDecimals(const std::string& text, char decimalSep) {
    const std::size_t e = text.find_first_of("Ee");
    int exponent = 0;
    if (e != std::string::npos) {
        const char* first = text.data() + e + 1;
        if (first < text.data() + text.size() && *first == '+')
            ++first;
        std::from_chars(first, text.data() + text.size(), exponent);
    }
    const std::size_t p = text.find(decimalSep);
    const int written = p == std::string::npos || (e != std::string::npos && p > e)
                            ? 0
                            : static_cast<int>((e == std::string::npos ? text.size() : e) - p - 1);
    return std::max(written - exponent, 0);
}

int MaxDecimals(const std::string& a, const std::string& b, char decimalSep) {
    const int da = CountDecimals(a, decimalSep), db = CountDecimals(b, decimalSep);
    return da > db ? da : db;
}

std::string FormatPadded3(double value, int width, char decimalSep) {
    return padLeft(fixedText(value, 3, decimalSep, false), width);
}

std::string FormatPadded1(double value, int width, char decimalSep) {
    return padLeft(fixedText(value, 1, decimalSep, false), width);
}

std::string FormatPadded03(double value, int width, char decimalSep) {
    return padLeft(fixedText(value, 3, decimalSep, true), width);
}

} // namespace graphs
