/*
 * Finds the leading axes of a canonical correspondence analysis, and the correlation between the
 * two sets of row scores of each, from an eigenproblem no larger than the number of predictors.
 * prepare must run first: it packs the nonzero cells of the main matrix by column and can add the
 * scaled cross-products of its columns. axes then condenses predictors and packed data into a k x
 * k symmetric matrix and works back from its eigenvectors. It changes no member, so one prepared
 * object serves many row orders of the predictors and is shared among worker threads.
 */
#include "constrord7/CanonicalCore.h"
#include "constrord7/PredictorPrep.h"

#include "calc/EigenSym.h"
#include "calc/Regression.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace constrord {

namespace {

constexpr std::int32_t Storage = 9;
constexpr std::int32_t NoSpread = 26;

std::size_t sz64(std::int64_t v) {
    return static_cast<std::size_t>(v);
}

// S (k x m) = Z' Y D_c^-1/2 over the nonzero entries of Y, with the rows of
// Z laid out row by row (zr[i*k + q]). K > 0 fixes the number of predictors
// at compile time so that the inner sums stay in registers.
template <int K>
void crossProducts(const std::vector<std::int64_t>& start, const std::vector<std::int32_t>& row,
                   const std::vector<float>& value, const std::vector<double>& rootC, const double* zr,
                   std::int32_t k, std::int32_t m, double* s) {
    // With K = 0 the size comes from k at run time; otherwise K must equal k, because this value
    // also steps through the rows of zr.
    const std::size_t kk = K > 0 ? static_cast<std::size_t>(K) : sz64(k);
    std::vector<double> dynamicAcc(K > 0 ? 0 : kk);
    for (std::int32_t j = 0; j < m; ++j) {
        double fixedAcc[K > 0 ? K : 1] = {};
        double* acc = K > 0 ? fixedAcc : dynamicAcc.data();
        if (K == 0)
            std::fill(dynamicAcc.begin(), dynamicAcc.end(), 0.0);
        for (std::int64_t e = start[sz64(j)]; e < start[sz64(j) + 1]; ++e) {
            const double y = value[sz64(e)];
            const double* zi = zr + sz64(row[sz64(e)]) * kk;
            for (std::size_t q = 0; q < kk; ++q)
                acc[q] += y * zi[q];
        }
        // The column weight is common to the whole sum, so it is applied once at the end. rootC[j]
        // must not be zero, which the caller ensures by refusing empty columns beforehand.
        const double scale = 1.0 / rootC[sz64(j)];
        for (std::size_t q = 0; q < kk; ++q)
            s[q + sz64(j) * kk] = acc[q] * scale;
    }
}

} // namespace

// r and c are kept as pointers, so the caller's margins must outlive the calls of axes, whereas y
// is read here and not kept. c must hold the column sums of y, and neither margin may contain a
// zero. After a return of Storage the object is not ready for axes.
std::int32_t CanonicalCore::prepare(const float* y, std::int32_t n, std::int32_t m, const float* r,
                                    const float* c, bool withGram) {
    r_ = r;
    c_ = c;
    n_ = n;
    m_ = m;
    const std::size_t nn = sz64(n), mm = sz64(m);
    total_ = 0.0;
    for (std::size_t i = 0; i < nn; ++i)
        total_ += r[i];
    try {
        std::int64_t count = 0;
        for (std::size_t v = 0; v < nn * mm; ++v)
            if (y[v] != 0.0f)
                ++count;
        start_.assign(mm + 1, 0);
        row_.resize(sz64(count));
        value_.resize(sz64(count));
        rootC_.resize(mm);
        std::int64_t at = 0;
        for (std::size_t j = 0; j < mm; ++j) {
            // For the columns (5, 0, 2) and (0, 4, 0) the result is start_ = 0, 2, 3, row_ = 0, 2,
            // 1 and value_ = 5, 2, 4.
            start_[j] = at;
            const float* col = y + j * nn;
            for (std::size_t i = 0; i < nn; ++i)
                if (col[i] != 0.0f) {
                    row_[sz64(at)] = static_cast<std::int32_t>(i);
                    value_[sz64(at)] = col[i];
                    ++at;
                }
            rootC_[j] = std::sqrt(static_cast<double>(c[j]));
        }
        start_[mm] = at;
        // An empty gram_ tells axes to go over the nonzero cells instead, so it must be cleared
        // when the object is prepared again.
        gram_.clear();
        if (withGram) {
            // Row by row over the nonzero entries: the lower triangle of
            // Y' D_r^-1 Y, then the column scaling.
            std::vector<std::int64_t> rowStart(nn + 1, 0);
            // Counts go one place to the right so that the running sum turns them into row starts:
            // with one entry in each of three rows, 0, 1, 1, 1 becomes 0, 1, 2, 3.
            for (std::int64_t e = 0; e < at; ++e)
                ++rowStart[sz64(row_[sz64(e)]) + 1];
            for (std::size_t i = 0; i < nn; ++i)
                rowStart[i + 1] += rowStart[i];
            std::vector<std::int32_t> colOf(sz64(at));
            std::vector<float> valOf(sz64(at));
            std::vector<std::int64_t> fill(rowStart.begin(), rowStart.end() - 1);
            for (std::size_t j = 0; j < mm; ++j)
                for (std::int64_t e = start_[j]; e < start_[j + 1]; ++e) {
                    // Visiting the columns in ascending order leaves the column numbers ascending
                    // within each row; the product loop relies on this to fill only the cells b +
                    // a * m with b <= a.
                    const std::size_t i = sz64(row_[sz64(e)]);
                    colOf[sz64(fill[i])] = static_cast<std::int32_t>(j);
                    valOf[sz64(fill[i])] = value_[sz64(e)];
                    ++fill[i];
                }
            gram_.assign(mm * mm, 0.0);
            for (std::size_t i = 0; i < nn; ++i) {
                const double inv = 1.0 / static_cast<double>(r[i]);
                for (std::int64_t a = rowStart[i]; a < rowStart[i + 1]; ++a) {
                    const double ya = valOf[sz64(a)] * inv;
                    double* ga = gram_.data() + sz64(colOf[sz64(a)]) * mm;
                    for (std::int64_t b = rowStart[i]; b <= a; ++b)
                        ga[sz64(colOf[sz64(b)])] += ya * valOf[sz64(b)];
                }
            }
            for (std::size_t a = 0; a < mm; ++a)
                for (std::size_t b = 0; b <= a; ++b) {
                    const double g = gram_[b + a * mm] / (rootC_[a] * rootC_[b]);
                    gram_[b + a * mm] = g;
                    gram_[a + b * mm] = g;
                }
        }
    } catch (const std::bad_alloc&) {
        return Storage;
    }
    return 0;
}

// Fills eig and rho for the first min(axes, k) axes, largest eigenvalue first; z is n x k, column
// by column. On a nonzero return the figures are not to be used, though axes before the failing
// one may already be stored. Nothing is reported here, because the caller repeats a failed
// randomized pass by iteration and reports there.
std::int32_t CanonicalCore::axes(const float* z, std::int32_t k, std::int32_t axes, float* eig,
                                 float* rho) const {
    const std::size_t nn = sz64(n_), mm = sz64(m_), kk = sz64(k);
    std::vector<double> zr, mw, zsum, s, a, l, c, g, t, acc;
    std::vector<double> ev;
    try {
        zr.resize(nn * kk);
        mw.assign(kk * kk, 0.0);
        zsum.assign(kk, 0.0);
        s.resize(kk * mm);
        a.assign(kk * kk, 0.0);
        l.assign(kk * kk, 0.0);
        c.assign(kk * kk, 0.0);
        g.resize(kk);
        t.resize(mm);
        ev.resize(kk);
        if (gram_.empty())
            acc.resize(nn);
    } catch (const std::bad_alloc&) {
        return Storage;
    }
    for (std::size_t q = 0; q < kk; ++q)
        for (std::size_t i = 0; i < nn; ++i)
            zr[q + i * kk] = z[i + q * nn];
    // M = Z' D_r Z and Z' r.
    for (std::size_t i = 0; i < nn; ++i) {
        const double ri = r_[i];
        const double* zi = zr.data() + i * kk;
        for (std::size_t q = 0; q < kk; ++q) {
            zsum[q] += ri * zi[q];
            for (std::size_t p = 0; p <= q; ++p)
                mw[q + p * kk] += ri * zi[q] * zi[p];
        }
    }
    for (std::size_t q = 0; q < kk; ++q)
        for (std::size_t p = 0; p < q; ++p)
            mw[p + q * kk] = mw[q + p * kk];
    switch (k) {
    case 1:
        crossProducts<1>(start_, row_, value_, rootC_, zr.data(), k, m_, s.data());
        break;
    case 2:
        crossProducts<2>(start_, row_, value_, rootC_, zr.data(), k, m_, s.data());
        break;
    case 3:
        crossProducts<3>(start_, row_, value_, rootC_, zr.data(), k, m_, s.data());
        break;
    case 4:
        crossProducts<4>(start_, row_, value_, rootC_, zr.data(), k, m_, s.data());
        break;
    default:
        crossProducts<0>(start_, row_, value_, rootC_, zr.data(), k, m_, s.data());
        break;
    }
    // A = S S'.
    for (std::size_t j = 0; j < mm; ++j) {
        const double* sj = s.data() + j * kk;
        for (std::size_t q = 0; q < kk; ++q)
            for (std::size_t p = 0; p <= q; ++p)
                a[q + p * kk] += sj[q] * sj[p];
    }
    for (std::size_t q = 0; q < kk; ++q)
        for (std::size_t p = 0; p < q; ++p)
            a[p + q * kk] = a[q + p * kk];

    // Cholesky factor M = L L', column by column on the unit-diagonal
    // scaling, in double precision; a pivot (one over the variance
    // inflation of a predictor) below NormalEquationsPivot means collinear
    // predictors.
    for (std::size_t q = 0; q < kk; ++q)
        if (!(mw[q + q * kk] > 0.0))
            return calc::SingularMatrix;
    // With diagonals 4 and 9 and 3.6 between them, the scaled entry is 3.6 / (2 * 3) = 0.6, the
    // second pivot 1 - 0.36 = 0.64 and its root 0.8.
    for (std::size_t j = 0; j < kk; ++j) {
        const double dj = std::sqrt(mw[j + j * kk]);
        double pivot = 1.0;
        for (std::size_t p = 0; p < j; ++p)
            pivot -= l[j + p * kk] * l[j + p * kk];
        if (pivot <= NormalEquationsPivot)
            return calc::SingularMatrix;
        const double root = std::sqrt(pivot);
        l[j + j * kk] = root;
        for (std::size_t i = j + 1; i < kk; ++i) {
            double e = mw[i + j * kk] / (std::sqrt(mw[i + i * kk]) * dj);
            for (std::size_t p = 0; p < j; ++p)
                e -= l[i + p * kk] * l[j + p * kk];
            l[i + j * kk] = e / root;
        }
    }
    // Undoing the scaling multiplies row i by the root of its diagonal: the example gives the rows
    // (2) and (1.8, 2.4), and 1.8^2 + 2.4^2 is 9 again.
    for (std::size_t i = 0; i < kk; ++i) {
        const double di = std::sqrt(mw[i + i * kk]);
        for (std::size_t j = 0; j <= i; ++j)
            l[i + j * kk] *= di;
    }
    // C = L^-1 A L^-T: forward substitution on the columns of A, then on
    // the rows of the result.
    std::vector<double> half(kk * kk);
    for (std::size_t col = 0; col < kk; ++col)
        for (std::size_t i = 0; i < kk; ++i) {
            double v = a[i + col * kk];
            for (std::size_t p = 0; p < i; ++p)
                v -= l[i + p * kk] * half[p + col * kk];
            half[i + col * kk] = v / l[i + i * kk];
        }
    for (std::size_t rw = 0; rw < kk; ++rw)
        for (std::size_t i = 0; i < kk; ++i) {
            double v = half[rw + i * kk];
            for (std::size_t p = 0; p < i; ++p)
                v -= l[i + p * kk] * c[rw + p * kk];
            c[rw + i * kk] = v / l[i + i * kk];
        }
    // C is symmetric in exact arithmetic; averaging its halves removes the difference that
    // rounding in the two substitutions left.
    for (std::size_t q = 0; q < kk; ++q)
        for (std::size_t p = 0; p < q; ++p)
            c[q + p * kk] = c[p + q * kk] = 0.5 * (c[q + p * kk] + c[p + q * kk]);
    std::int32_t status = 0, row = 0;
    // c is overwritten with the eigenvectors, which are read below from the last column backwards
    // while ev is read from the front.
    if (calc::EIGENSYMDOUBLEUNREPORTED(k, status, row, c.data(), ev.data(),
                                       calc::EigenMode::ValuesAndVectors) != 0)
        return status;

    for (std::int32_t p = 0; p < std::min(axes, k); ++p) {
        const double lambda = ev[sz64(p)];
        if (!(lambda > 0.0))
            return NoSpread;
        // g = L^-T e, by back substitution.
        const double* e = c.data() + sz64(k - 1 - p) * kk;
        // Each g needs the later ones, and this form counts an unsigned index down to 0 without
        // wrapping: for k = 3 it visits 2, 1, 0.
        for (std::size_t ii = kk; ii-- > 0;) {
            double v = e[ii];
            for (std::size_t q = ii + 1; q < kk; ++q)
                v -= l[q + ii * kk] * g[q];
            g[ii] = v / l[ii + ii * kk];
        }
        // Weighted sums (weights r) of the LC scores f = Z g and the WA
        // scores x* = D_r^-1 Y D_c^-1/2 t, t = S' g.
        double sf = 0.0, sff = 0.0;
        for (std::size_t q = 0; q < kk; ++q) {
            sf += g[q] * zsum[q];
            for (std::size_t u = 0; u < kk; ++u)
                sff += g[q] * mw[q + u * kk] * g[u];
        }
        double sx = 0.0, sfx = 0.0, sxx = 0.0;
        for (std::size_t j = 0; j < mm; ++j) {
            double tj = 0.0;
            for (std::size_t q = 0; q < kk; ++q)
                tj += s[q + j * kk] * g[q];
            t[j] = tj;
            // The weights r cancel D_r^-1, so the sum of r x* reduces to the sum of c_j /
            // sqrt(c_j) * t_j, and the sum of r f x* to t' t.
            sx += rootC_[j] * tj;
            sfx += tj * tj;
        }
        if (!gram_.empty()) {
            for (std::size_t j = 0; j < mm; ++j) {
                const double* gj = gram_.data() + j * mm;
                double v = 0.0;
                for (std::size_t u = 0; u < mm; ++u)
                    v += gj[u] * t[u];
                sxx += t[j] * v;
            }
        } else {
            std::fill(acc.begin(), acc.end(), 0.0);
            for (std::size_t j = 0; j < mm; ++j) {
                // acc[i] collects r_i x*_i, so the term r x*^2 is acc^2 / r: with r = 4 and acc =
                // 8 the score is 2 and the term 16.
                const double vj = t[j] / rootC_[j];
                for (std::int64_t en = start_[j]; en < start_[j + 1]; ++en)
                    acc[sz64(row_[sz64(en)])] += value_[sz64(en)] * vj;
            }
            for (std::size_t i = 0; i < nn; ++i)
                sxx += acc[i] * acc[i] / r_[i];
        }
        const double mf = sf / total_, mx = sx / total_;
        const double cov = sfx / total_ - mf * mx;
        const double vf = sff / total_ - mf * mf, vx = sxx / total_ - mx * mx;
        // Constant scores and NaN are refused before the root is taken and before this axis is
        // stored.
        if (!(vf * vx > 0.0))
            return NoSpread;
        eig[p] = static_cast<float>(lambda);
        rho[p] = static_cast<float>(cov / std::sqrt(vf * vx));
    }
    return 0;
}

} // namespace constrord
