#include "graphs/data/core/BoxplotStatistics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace graphs {

float BoxPercentile(const TBoxValue* sorted, std::size_t n, float p) {
    if (n == 0)
        return 0;
    // The product is rounded to single precision on purpose: that rounding
    // decides whether n × p is whole.
    const volatile float t = static_cast<float>(n) * p;
    const float tv = t;
    const auto k = static_cast<long long>(tv);
    long long lo, hi;
    if (static_cast<float>(k) == tv) {
        lo = k;
        hi = k + 1;
    } else {
        lo = hi = k + 1;
    }
    const auto last = static_cast<long long>(n);
    lo = std::clamp(lo, 1LL, last);
    hi = std::clamp(hi, 1LL, last);
    const double a = sorted[lo - 1].Value;
    if (lo == hi)
        return static_cast<float>(a);
    return static_cast<float>((a + sorted[hi - 1].Value) / 2);
}

void SortBoxValues(TBoxArray& values) {
    std::stable_sort(values.begin(), values.end(),
                     [](const TBoxValue& a, const TBoxValue& b) { return a.Value < b.Value; });
}

void ComputeBoxStatistics(TBoxPlotValuesRec& box, const TBoxValue* sorted, std::size_t n, int measure,
                          double cutoff, const std::vector<std::string>& rowNames) {
    box.Count = static_cast<std::int32_t>(n);
    box.Outliers.clear();
    if (n == 0)
        return;
    // Two passes: the mean first, then the squared deviations from it. The
    // one-pass form Σx² − (Σx)²/n loses every digit when the values are
    // large and close together.
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += sorted[i].Value;
    const double mean = sum / static_cast<double>(n);
    double ss = 0;
    for (std::size_t i = 0; i < n; ++i)
        ss += (sorted[i].Value - mean) * (sorted[i].Value - mean);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double sd = n > 1 ? std::sqrt(ss / static_cast<double>(n - 1)) : nan;
    double low, high;
    if (measure == 0) {
        box.Top = BoxPercentile(sorted, n, 0.95f);
        box.Upper = BoxPercentile(sorted, n, 0.75f);
        box.Middle = BoxPercentile(sorted, n, 0.50f);
        box.Lower = BoxPercentile(sorted, n, 0.25f);
        box.Bottom = BoxPercentile(sorted, n, 0.05f);
        box.Spread = box.Upper - box.Lower;
        const double c = cutoff * static_cast<double>(box.Spread);
        low = static_cast<double>(box.Lower) - c;
        high = static_cast<double>(box.Upper) + c;
    } else {
        const double s = measure == 1 ? sd : sd / std::sqrt(static_cast<double>(n));
        box.Top = static_cast<float>(mean + s + s);
        box.Upper = static_cast<float>(mean + s);
        box.Middle = static_cast<float>(mean);
        box.Lower = static_cast<float>(mean - s);
        box.Bottom = static_cast<float>(mean - s - s);
        box.Spread = static_cast<float>(sd);
        low = mean - cutoff * sd;
        high = mean + cutoff * sd;
    }
    box.WhiskerTop = box.Top;
    box.WhiskerBottom = box.Bottom;
    if (measure == 0) {
        // The 5th and 95th percentiles are data values (or the mean of
        // two); beyond a fence they are outliers themselves, and the
        // whisker ends instead at the most extreme value inside the fences,
        // never short of the box.
        if (static_cast<double>(box.Top) > high) {
            float inside = box.Upper;
            for (std::size_t i = 0; i < n; ++i)
                if (sorted[i].Value <= high)
                    inside = std::max(inside, static_cast<float>(sorted[i].Value));
            box.WhiskerTop = inside;
        }
        if (static_cast<double>(box.Bottom) < low) {
            float inside = box.Lower;
            for (std::size_t i = 0; i < n; ++i)
                if (sorted[i].Value >= low)
                    inside = std::min(inside, static_cast<float>(sorted[i].Value));
            box.WhiskerBottom = inside;
        }
    }
    // NaN bounds (one value, mean-based) compare false: no outliers.
    for (std::size_t i = 0; i < n; ++i)
        if (const TBoxValue& v = sorted[i]; v.Value < low || v.Value > high) {
            TOutlierRec o;
            const auto row = static_cast<std::size_t>(v.Row);
            o.Name = row < rowNames.size() ? rowNames[row] : std::string();
            o.Value = v.Value;
            box.Outliers.push_back(std::move(o));
        }
}

double CutoffValue(const std::string& text) {
    std::string t = text;
    std::replace(t.begin(), t.end(), ',', '.');
    const std::size_t first = t.find_first_not_of(' ');
    if (first == std::string::npos)
        return 0.0;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(t.data() + first, t.data() + t.size(), v);
    return ec != std::errc() || !std::isfinite(v) ? 0.0 : v;
}

} // namespace graphs
