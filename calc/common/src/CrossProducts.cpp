// Cross products C(c, r) = sum_i x(i,c) x(i,r) / (n - 1) of the (centred,
// optionally standardized) data; each product is formed in double from the
// single-precision values and summed in double. Means are taken first and
// the deviations summed in a second pass (no one-pass variance formula,
// which cancels catastrophically for large means).
#include "calc/CrossProducts.h"

#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/RowSide.h"
#include "calc/TextFile.h"
#include "StatusCodes.h"

#include <cmath>
#include <new>
#include <vector>

namespace calc {
namespace {

using status::Cancelled;
using status::NoVariance;
using status::OutOfMemory;
constexpr std::int32_t ListingLimit = 1000;

// A name list shorter than the matrix gives an empty name instead of a read past its end; j must
// not be negative.
std::string columnName(const std::vector<std::string>& names, std::int32_t j) {
    return j < static_cast<std::int32_t>(names.size()) ? names[static_cast<std::size_t>(j)] : std::string();
}

// Centres (type >= 1) and scales (type 2) the columns in place, with their
// means and standard deviations: MATMULTIPLYMAT's first steps, shared by
// the rows' side. Returns 0 or the status (reported).
std::int32_t centreColumns(float* x, std::int32_t n, std::int32_t m, const std::vector<std::string>& names,
                           float* means, float* sds, std::int32_t type, std::int32_t quiet, TextFile& out,
                           std::int32_t& status) {
    if (quiet != 1) {
        UPDATE("Calculating cross-products matrix...", cancelFlag());
        if (CANCELCHECK(cancelFlag()) != 0)
            return status = Cancelled;
    }
    // Columns lie one after another in x, so value (i, j) is at i + j * n.
    const std::size_t ld = static_cast<std::size_t>(n);
    const std::size_t mm = static_cast<std::size_t>(m);
    std::vector<double> ss;
    try {
        ss.resize(mm);
    } catch (const std::bad_alloc&) {
        status = OutOfMemory;
        return ERRREPORT(OutOfMemory, 0, 0, errName());
    }
    // Writes the reason to the result file, then reports the variable by its number counted from 1
    // and leaves NoVariance in status.
    auto noVariance = [&](std::int32_t j, bool sumOfSquares) {
        out.writeLine(std::string(" Error calculating correlation matrix, ") + (sumOfSquares ? "SS" : "SD") +
                      " <= zero for variable" + fmt::I(j + 1, 8));
        if (sumOfSquares) {
            out.writeLine(" Column in data matrix has no variance. This may have occurred because of the");
            out.writeLine(" content of original matrix, a resampling procedure, or for RDA when fitted");
            out.writeLine(" values have no variance for a particular variable.");
        }
        status = NoVariance;
        return ERRREPORT(NoVariance, 0, j + 1, errName(columnName(names, j)));
    };
    // All columns are measured before one is changed, so a column without variance is refused with
    // x still untouched. This test applies to every type, raw cross-products included.
    for (std::int32_t j = 0; j < m; ++j) {
        const float* col = x + static_cast<std::size_t>(j) * ld;
        double sum = 0.0;
        for (std::int32_t i = 0; i < n; ++i)
            sum += col[i];
        means[j] = static_cast<float>(sum / n);
        double squares = 0.0;
        for (std::int32_t i = 0; i < n; ++i) {
            // The deviation is taken from the mean as rounded to single precision, the same figure
            // that is later subtracted from the column.
            const double dev = static_cast<double>(col[i]) - static_cast<double>(means[j]);
            squares += dev * dev;
        }
        ss[static_cast<std::size_t>(j)] = squares;
        // Written as a negated test so that a NaN sum is refused along with zero. A single row
        // always ends here, since its deviation is 0, and so n - 1 is at least 1 in every division
        // after this.
        if (!(squares > 0.0))
            return noVariance(j, true);
        sds[j] = static_cast<float>(std::sqrt(squares / static_cast<double>(n - 1)));
    }
    // The type constants are used as an ordered scale: above raw the columns are centred, above
    // covariance they are also divided by their standard deviation.
    if (type > CrossProductsRaw) {
        for (std::int32_t j = 0; j < m; ++j) {
            float* col = x + static_cast<std::size_t>(j) * ld;
            for (std::int32_t i = 0; i < n; ++i)
                col[i] -= means[j];
            if (type > CrossProductsCovariance) {
                // The sum of squares is positive in double, yet the standard deviation can still
                // underflow to zero in single precision. Columns before this one are already
                // scaled and this one centred, so after this failure x no longer holds the
                // original data.
                if (!(sds[j] > 0.0f))
                    return noVariance(j, false);
                for (std::int32_t i = 0; i < n; ++i)
                    col[i] /= sds[j];
            }
        }
    }
    return 0;
}

} // namespace

// Fills the m by m matrix c from the columns of x, which centreColumns changes in place unless the
// type is raw. A column 1, 2, 3 becomes -1, 0, 1 when centred, and its diagonal entry is 2 / 2 =
// 1. On return trace holds the sum of the diagonal, and the listing is written only when print is
// 1.
std::int32_t MATMULTIPLYMAT(float* x, std::int32_t n, std::int32_t m, const std::vector<std::string>& names,
                            double* c, float* means, float* sds, std::int32_t type, std::int32_t& print,
                            std::int32_t quiet, TextFile& out, double& trace, std::int32_t& status) {
    status = 0;
    trace = 0.0;
    if (centreColumns(x, n, m, names, means, sds, type, quiet, out, status) != 0)
        return status;
    const std::size_t ld = static_cast<std::size_t>(n);
    const std::size_t mm = static_cast<std::size_t>(m);
    const double divisor = static_cast<double>(n - 1);
    std::int32_t lastShown = -1;
    for (std::int32_t cc = 0; cc < m; ++cc) {
        GAUGESTEP(1, m, cc + 1, lastShown, cancelFlag());
        // Checked once per column, so a cancelled run leaves c and trace partly filled.
        if (CANCELCHECK(cancelFlag()) != 0)
            return status = Cancelled;
        const float* xc = x + static_cast<std::size_t>(cc) * ld;
        // Only entries with r <= cc are computed, as the matrix is symmetric. They go to row cc,
        // column r, and the mirrored place is set to zero, so a reader of c must take the lower
        // triangle.
        for (std::int32_t r = 0; r <= cc; ++r) {
            const float* xr = x + static_cast<std::size_t>(r) * ld;
            double sum = 0.0;
            for (std::int32_t i = 0; i < n; ++i)
                sum += static_cast<double>(xc[i]) * static_cast<double>(xr[i]);
            c[static_cast<std::size_t>(cc) + static_cast<std::size_t>(r) * mm] = sum / divisor;
            if (r < cc)
                c[static_cast<std::size_t>(r) + static_cast<std::size_t>(cc) * mm] = 0.0;
        }
        // Diagonal entries lie m + 1 apart: with m = 3 they are at 0, 4 and 8.
        trace += c[static_cast<std::size_t>(cc) * (mm + 1)];
    }
    if (print != 1)
        return 0;
    // Cleared through the reference before the listing starts, so a later call with the same
    // variable does not list the matrix again.
    print = 0;
    if (quiet != 1) {
        UPDATE("Writing cross-products matrix...", cancelFlag());
        if (CANCELCHECK(cancelFlag()) != 0)
            return status = Cancelled;
    }
    if (type == CrossProductsCovariance || type == CrossProductsCorrelation) {
        out.writeLine("");
        out.writeLine(type == CrossProductsCovariance ? "COVARIANCE MATRIX" : "CORRELATION MATRIX");
        out.writeLine(std::string(21, '-'));
        std::string heading(15, ' ');
        // Each name takes 12 characters and a blank, the same 13 columns as a figure in the rows
        // below.
        for (std::int32_t j = 0; j < m; ++j)
            heading += fmt::A(columnName(names, j), 12) + " ";
        out.writeLine(heading);
    }
    // 999 variables are still listed and 1000 are not. The trace line is left out as well, though
    // the caller still has the value in trace.
    if (m >= ListingLimit) {
        out.writeLine("");
        out.writeLine("Covariance matrix is too large to write conveniently in the result file.");
        return 0;
    }
    for (std::int32_t k = 0; k < m; ++k) {
        std::string line = fmt::A(columnName(names, k), 12) + " ";
        // A full row is printed from the lower triangle alone: up to the diagonal from row k, and
        // beyond it from column k, because the upper half of c holds zeros.
        for (std::int32_t j = 0; j <= k; ++j)
            line += fmt::D(c[static_cast<std::size_t>(k) + static_cast<std::size_t>(j) * mm], 13, 5);
        for (std::int32_t i = k + 1; i < m; ++i)
            line += fmt::D(c[static_cast<std::size_t>(i) + static_cast<std::size_t>(k) * mm], 13, 5);
        out.writeLine(line);
    }
    out.writeLine(std::string(80, '-'));
    out.writeLine("Trace of cross-products matrix:" + fmt::D(trace, 14, 6));
    return 0;
}

// Takes the rows' side of the same data: g is n by n instead of m by m, while centring, scaling
// and the n - 1 divisor match MATMULTIPLYMAT. It changes x in the same way and lists no matrix.
std::int32_t MATMULTIPLYROWS(float* x, std::int32_t n, std::int32_t m, const std::vector<std::string>& names,
                             double* g, float* means, float* sds, std::int32_t type, std::int32_t quiet,
                             TextFile& out, double& trace, std::int32_t& status) {
    status = 0;
    trace = 0.0;
    if (centreColumns(x, n, m, names, means, sds, type, quiet, out, status) != 0)
        return status;
    const std::size_t nn = static_cast<std::size_t>(n);
    rowGram(x, n, m, static_cast<double>(n - 1), g);
    // The diagonal of g has n entries, spaced n + 1 apart.
    for (std::size_t i = 0; i < nn; ++i)
        trace += g[i * (nn + 1)];
    return 0;
}

} // namespace calc
