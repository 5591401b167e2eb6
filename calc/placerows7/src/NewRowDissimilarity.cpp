// Dissimilarities of a new row to the calibration rows.
//
// Arithmetic follows the shared distance routine: per-column differences,
// absolute values, minima, products and squares of the single-precision
// values in single precision; quotients, sums and roots in double; each
// dissimilarity rounded to single precision. Terms of the absent columns
// are formed from the value widened to double. Sums run in column order,
// calibration columns first, then the absent columns.
#include "placerows7/NewRowDissimilarity.h"

#include "calc/ErrorReport.h"
#include "calc/TextFile.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace placerows {

namespace {

std::string_view trimmed(const std::string& s) {
    std::size_t e = s.size();
    while (e > 0 && s[e - 1] == ' ')
        --e;
    return std::string_view(s).substr(0, e);
}

// Sum over the absent columns of f(value widened to double).
template <typename F> double absentSum(const float* values, const ColumnAlignment& a, F f) {
    double s = 0.0;
    for (const std::int32_t h : a.absent)
        s += f(static_cast<double>(values[h]));
    return s;
}

std::int32_t zeroTotalNewRow(const RowReport& result, std::int32_t rowNumber) {
    result.writeLine(" Error in row total, test data set.");
    return calc::ERRREPORT(77, 0, rowNumber);
}

} // namespace

void RowReport::writeLine(std::string_view text) const {
    if (file_ != nullptr)
        file_->writeLine(text);
    else
        lines_->emplace_back(text);
}

bool sameName(const std::string& a, const std::string& b) {
    return trimmed(a) == trimmed(b);
}

void prepareMorisita(CalibrationSide& side) {
    const std::size_t ld = static_cast<std::size_t>(side.n) + 1;
    side.proportionSquares.assign(static_cast<std::size_t>(side.n), 0.0);
    for (std::int32_t j = 0; j < side.m; ++j) {
        const float* col = side.x + static_cast<std::size_t>(j) * ld;
        for (std::int32_t d = 0; d < side.n; ++d)
            side.proportionSquares[static_cast<std::size_t>(d)] += static_cast<double>(col[d] * col[d]);
    }
}

void placeNewRow(const float* values, std::int32_t p, const ColumnAlignment& alignment, std::int32_t m,
                 PlacedRow& out) {
    out.y.assign(static_cast<std::size_t>(m), 0.0f);
    // Two new-row columns matched to one calibration column: the later wins.
    for (std::int32_t h = 0; h < p; ++h)
        if (const std::int32_t j = alignment.calibrationColumn[static_cast<std::size_t>(h)]; j != 0)
            out.y[static_cast<std::size_t>(j - 1)] = values[h];
    out.total = 0.0;
    out.sumSquares = 0.0;
    for (std::int32_t h = 0; h < p; ++h) {
        out.total += static_cast<double>(values[h]);
        out.sumSquares += static_cast<double>(values[h] * values[h]);
    }
    out.overlap = 0.0;
    for (const float v : out.y)
        out.overlap += static_cast<double>(v * v);
}

std::int32_t dissimilarityToRow(std::int32_t code, const CalibrationSide& side, const PlacedRow& row,
                                const float* values, const ColumnAlignment& alignment, std::int32_t d,
                                std::int32_t rowNumber, const std::string& rowName, const RowReport& result,
                                float& out) {
    const std::size_t ld = static_cast<std::size_t>(side.n) + 1;
    const float* x = side.x + static_cast<std::size_t>(d);
    const std::int32_t m = side.m;
    const float* y = row.y.data();
    const double T = row.total;
    const double Q = row.sumSquares;
    const double Td = side.total[d];
    const double Qd = side.sumSquares[d];
    auto at = [&](std::int32_t j) { return x[static_cast<std::size_t>(j) * ld]; };
    auto warnNegative = [&](float v) {
        if (v < 0.0f)
            result.writeLine("  Warning: negative city-block distance.");
    };

    switch (code) {
    case 1: {
        double num = 0.0;
        for (std::int32_t j = 0; j < m; ++j)
            num += static_cast<double>(std::fabs(y[j] - at(j)));
        num += absentSum(values, alignment, [](double v) { return std::fabs(v); });
        const double den = T + Td;
        // Only a new row with negative values can make the denominator 0;
        // such a row then shares nothing with the calibration row.
        out = den != 0.0 ? static_cast<float>(num / den) : 1.0f;
        warnNegative(out);
        return 0;
    }
    case 2: {
        if (T == 0.0)
            return zeroTotalNewRow(result, rowNumber);
        if (Td == 0.0) {
            result.writeLine(" Error in row total, calib data");
            result.writeLine(" while calculating for test data.");
            return calc::ERRREPORT(77, 0, d + 1);
        }
        double s = 0.0;
        for (std::int32_t j = 0; j < m; ++j)
            s += std::fabs(static_cast<double>(y[j]) / T - static_cast<double>(at(j)) / Td);
        s += absentSum(values, alignment, [T](double v) { return std::fabs(v) / T; });
        out = static_cast<float>(0.5 * s);
        warnNegative(out);
        return 0;
    }
    case 3: {
        double w = 0.0;
        for (std::int32_t j = 0; j < m; ++j)
            w += static_cast<double>(std::min(y[j], at(j)));
        const double den = T + Td - w;
        out = den != 0.0 ? static_cast<float>(1.0 - w / den) : 1.0f;
        warnNegative(out);
        return 0;
    }
    case 4:
    case 8: {
        double s = 0.0;
        for (std::int32_t j = 0; j < m; ++j) {
            const float e = y[j] - at(j);
            s += static_cast<double>(e * e);
        }
        s += absentSum(values, alignment, [](double v) { return v * v; });
        out = static_cast<float>(code == 4 ? std::sqrt(s) : s);
        return 0;
    }
    case 5: {
        const double rq = std::sqrt(Q);
        const double rqd = std::sqrt(Qd);
        double s = 0.0;
        for (std::int32_t j = 0; j < m; ++j) {
            const double e = static_cast<double>(y[j]) / rq - static_cast<double>(at(j)) / rqd;
            s += e * e;
        }
        s += absentSum(values, alignment, [rq](double v) { return (v / rq) * (v / rq); });
        out = static_cast<float>(std::sqrt(s));
        return 0;
    }
    case 6: {
        // Pearson's r over the union of the calibration and the absent
        // columns: T and Q already include the absent values, and the
        // calibration rows are 0 there, so one column count serves every
        // term.
        const double cols = static_cast<double>(m) + static_cast<double>(alignment.absent.size());
        double prod = 0.0;
        for (std::int32_t j = 0; j < m; ++j)
            prod += static_cast<double>(y[j] * at(j));
        const double v = (Q - T * T / cols) * (Qd - Td * Td / cols);
        if (v < 0.0)
            return calc::ERRREPORT(26, 0, 0, calc::errName(rowName));
        const double root = std::sqrt(v);
        if (root == 0.0)
            return calc::ERRREPORT(26, 0, 0, calc::errName(rowName));
        float r = static_cast<float>((prod - T * Td / cols) / root);
        // Rounding can carry |r| just past 1; a NaN root must never reach
        // the ranking.
        r = std::clamp(r, -1.0f, 1.0f);
        out = std::sqrt((1.0f - r) * 0.5f);
        return 0;
    }
    case 7: {
        // Chi-squared distance of the profiles, each column weighted by its
        // total. An absent column's total is the new row's own value there
        // (every calibration row holds 0).
        if (T == 0.0)
            return zeroTotalNewRow(result, rowNumber);
        double s = 0.0;
        for (std::int32_t j = 0; j < m; ++j) {
            const double e = static_cast<double>(y[j]) / T - static_cast<double>(at(j)) / Td;
            s += e * e / side.colStats[j];
        }
        s += absentSum(values, alignment, [T](double v) { return v > 0.0 ? (v / T) * (v / T) / v : 0.0; });
        out = static_cast<float>(std::sqrt(s));
        return 0;
    }
    case 9: {
        // Morisita-Horn on row proportions; the calibration rows are
        // already proportions.
        if (!(T > 0.0))
            return zeroTotalNewRow(result, rowNumber);
        double s = 0.0;
        double sNew = 0.0;
        for (std::int32_t j = 0; j < m; ++j) {
            const float pNew = static_cast<float>(static_cast<double>(y[j]) / T);
            const float e = pNew - at(j);
            s += static_cast<double>(e * e);
        }
        for (const std::int32_t h : alignment.absent) {
            const float pNew = static_cast<float>(static_cast<double>(values[h]) / T);
            s += static_cast<double>(pNew * pNew);
        }
        for (std::size_t h = 0; h < alignment.calibrationColumn.size(); ++h) {
            const float pNew = static_cast<float>(static_cast<double>(values[h]) / T);
            sNew += static_cast<double>(pNew * pNew);
        }
        out = static_cast<float>(s / (sNew + side.proportionSquares[static_cast<std::size_t>(d)]));
        return 0;
    }
    case 10:
    case 11: {
        // Gower over the calibration columns, whose ranges the calibration
        // dissimilarities use; absent columns have no calibration range.
        double s = 0.0;
        double counted = 0.0;
        for (std::int32_t j = 0; j < m; ++j) {
            const float a = y[j];
            const float b = at(j);
            if (static_cast<std::size_t>(j) < side.types.size() &&
                side.types[static_cast<std::size_t>(j)] == 'C') {
                s += a != b ? 1.0 : 0.0;
                counted += 1.0;
            } else {
                s += static_cast<double>(std::fabs(a - b)) / side.colStats[j];
                counted += (a != 0.0f || b != 0.0f) ? 1.0 : 0.0;
            }
        }
        if (code == 10)
            out = static_cast<float>(s / static_cast<double>(m));
        else
            out = counted > 0.0 ? static_cast<float>(s / counted) : 0.0f;
        return 0;
    }
    default:
        return calc::ERRREPORT(60, 0, 0);
    }
}

} // namespace placerows
