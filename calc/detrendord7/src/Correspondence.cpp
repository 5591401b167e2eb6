// Correspondence analysis (Hill 1973; Greenacre 1984) and detrended
// correspondence analysis (Hill 1979, DECORANA; Hill & Gauch 1980, Vegetatio
// 42: 47-58).
//
// The exact axes come from the eigenanalysis of the cross-products of the
// standardized residual matrix S, s(i,j) = (p(i,j) - r(i) c(j)) /
// sqrt(r(i) c(j)) with p the abundances over their grand total and r, c the
// row and column shares: S'S (species side) or SS' (sample side), whichever
// is smaller. Its eigenvalues are those of reciprocal averaging, and each
// is taken again as the Rayleigh quotient |S v|^2 of its eigenvector in
// double precision, so that it does not carry the eigen routine's rounding
// to single precision.
//
// DCA: axis 1 is the first reciprocal-averaging axis. Each further axis is
// found by reciprocal averaging (sample scores -> species weighted averages
// -> sample weighted averages) in which, every cycle, the new sample scores
// are detrended against the axes already found: each earlier axis is cut
// into equal segments, and every sample loses the weighted mean of the
// scores in its segment and the two beside it. Detrending against axes 1,
// 2, 3 runs in Hill's order (1; 1 2 1; 1 2 1 3 1 2 1). The eigenvalue is the
// factor by which one cycle shrinks the centred sample scores at
// convergence, as Hill's program reports it. Each axis is then rescaled
// (Hill & Gauch 1980): four times, the within-sample variance of the
// species scores is averaged in segments of the sample-score range,
// smoothed, and every segment is stretched or shrunk to the length its
// standard deviation gives; finally the axis is scaled so that the mean
// within-sample variance is 1 and shifted so that the lowest sample score
// is 0. Its length in SD units is the highest sample score. An axis whose
// length is below the threshold is left as reciprocal averaging gives it.
// Later axes are detrended against the rescaled earlier ones.
#include "detrendord7/Correspondence.h"

#include "calc/EigenSym.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace detrendord {

namespace {

using std::size_t;

constexpr int MaxCycles = 999;
constexpr double Tolerance = 1e-10; // largest change of a standardized sample score
constexpr int RescalingCycles = 4;

class Analysis {
  public:
    Analysis(const float* a, std::int32_t n, std::int32_t m, const CaSettings& s, CaResult& out)
        : a_(a), n_(static_cast<size_t>(n)), m_(static_cast<size_t>(m)), s_(s), out_(out) {}
    int run();

  private:
    double cell(size_t i, size_t j) const { return static_cast<double>(a_[i + j * n_]) * w_[j]; }
    // Sample scores as weighted averages of species scores.
    void rowAverages(const std::vector<double>& y, std::vector<double>& x) const;
    // Species scores as weighted averages of sample scores.
    void colAverages(const std::vector<double>& x, std::vector<double>& y) const;
    void centre(std::vector<double>& x) const;
    double rowVariance(const std::vector<double>& x) const; // weighted by row totals
    int exactAxes();
    void detrendAxis(int k);
    void segmentsOf(const std::vector<double>& x, std::vector<int>& seg) const;
    void detrendAgainst(std::vector<double>& x, const std::vector<int>& seg) const;
    void detrendAll(std::vector<double>& x, int before) const;
    void withinVariances(const std::vector<double>& y, const std::vector<double>& x,
                         std::vector<double>& v) const;
    void rescaleAxis(int k, std::vector<double>& y, std::vector<double>& x);

    const float* a_;
    size_t n_, m_;
    const CaSettings& s_;
    CaResult& out_;
    std::vector<double> w_; // column weights
    std::vector<double> r_; // row totals (weighted)
    std::vector<double> c_; // column totals (weighted)
    double total_ = 0.0;
    int axes_ = 0;
    std::vector<std::vector<double>> rowStd_; // exact row standard coordinates per axis
    std::vector<std::vector<double>> x_, y_;  // final sample and species scores per axis
    std::vector<std::vector<int>> seg_;       // detrending segments of each finished axis
};

void Analysis::rowAverages(const std::vector<double>& y, std::vector<double>& x) const {
    x.assign(n_, 0.0);
    for (size_t j = 0; j < m_; ++j) {
        const double wy = w_[j] * y[j];
        const float* col = a_ + j * n_;
        for (size_t i = 0; i < n_; ++i)
            x[i] += static_cast<double>(col[i]) * wy;
    }
    for (size_t i = 0; i < n_; ++i)
        x[i] = r_[i] > 0.0 ? x[i] / r_[i] : 0.0;
}

void Analysis::colAverages(const std::vector<double>& x, std::vector<double>& y) const {
    y.assign(m_, 0.0);
    for (size_t j = 0; j < m_; ++j) {
        const float* col = a_ + j * n_;
        double sum = 0.0;
        for (size_t i = 0; i < n_; ++i)
            sum += static_cast<double>(col[i]) * x[i];
        y[j] = c_[j] > 0.0 ? sum * w_[j] / c_[j] : 0.0;
    }
}

void Analysis::centre(std::vector<double>& x) const {
    double sum = 0.0;
    for (size_t i = 0; i < n_; ++i)
        sum += r_[i] * x[i];
    const double mean = sum / total_;
    for (size_t i = 0; i < n_; ++i)
        x[i] -= mean;
}

double Analysis::rowVariance(const std::vector<double>& x) const {
    double ss = 0.0;
    for (size_t i = 0; i < n_; ++i)
        ss += r_[i] * x[i] * x[i];
    return ss / total_;
}

int Analysis::exactAxes() {
    // S has rows i and columns j; G = S'S (m x m) or SS' (n x n).
    const bool speciesSide = m_ <= n_;
    const size_t g = speciesSide ? m_ : n_;
    std::vector<double> sr(n_), sc(m_);
    for (size_t i = 0; i < n_; ++i)
        sr[i] = std::sqrt(r_[i] / total_);
    for (size_t j = 0; j < m_; ++j)
        sc[j] = std::sqrt(c_[j] / total_);
    auto s = [&](size_t i, size_t j) {
        const double denom = sr[i] * sc[j];
        return denom > 0.0 ? (cell(i, j) / total_ - sr[i] * sr[i] * sc[j] * sc[j]) / denom : 0.0;
    };
    std::vector<double> G(g * g, 0.0);
    if (speciesSide) {
        std::vector<double> S(n_ * m_);
        for (size_t j = 0; j < m_; ++j)
            for (size_t i = 0; i < n_; ++i)
                S[i + j * n_] = s(i, j);
        for (size_t j = 0; j < m_; ++j) {
            const double* pj = S.data() + j * n_;
            for (size_t k = 0; k <= j; ++k) {
                const double* pk = S.data() + k * n_;
                double sum = 0.0;
                for (size_t i = 0; i < n_; ++i)
                    sum += pj[i] * pk[i];
                G[j + k * g] = sum;
            }
        }
    } else {
        std::vector<double> S(n_ * m_);
        for (size_t j = 0; j < m_; ++j)
            for (size_t i = 0; i < n_; ++i)
                S[i + j * n_] = s(i, j);
        for (size_t j = 0; j < m_; ++j) {
            const double* pj = S.data() + j * n_;
            for (size_t i = 0; i < n_; ++i) {
                const double v = pj[i];
                if (v == 0.0)
                    continue;
                for (size_t h = 0; h <= i; ++h)
                    G[i + h * g] += v * pj[h];
            }
        }
    }
    out_.inertia = 0.0;
    for (size_t k = 0; k < g; ++k)
        out_.inertia += G[k + k * g];
    std::vector<float> eig(g);
    std::int32_t status = 0, row = 0;
    calc::EIGENSYMUNREPORTED(static_cast<std::int32_t>(g), status, row, G.data(), eig.data(),
                             calc::EigenMode::ValuesAndVectors);
    if (status != 0)
        return 30;
    // Rank: at most min(n, m) - 1 non-trivial axes.
    const int possible = static_cast<int>(std::min(n_, m_)) - 1;
    axes_ = std::max(0, std::min(s_.axes, possible));
    out_.eigenvalues.assign(static_cast<size_t>(axes_), 0.0);
    rowStd_.assign(static_cast<size_t>(axes_), {});
    std::vector<double> u(n_), v(m_);
    for (int k = 0; k < axes_; ++k) {
        const double* e = G.data() + (g - 1 - static_cast<size_t>(k)) * g;
        // u = S v (species side) or v = S'u (sample side); lambda = |.|^2.
        if (speciesSide) {
            for (size_t i = 0; i < n_; ++i) {
                double sum = 0.0;
                for (size_t j = 0; j < m_; ++j)
                    sum += s(i, j) * e[j];
                u[i] = sum;
            }
        } else {
            for (size_t j = 0; j < m_; ++j) {
                double sum = 0.0;
                for (size_t i = 0; i < n_; ++i)
                    sum += s(i, j) * e[i];
                v[j] = sum;
            }
        }
        double lambda = 0.0;
        if (speciesSide) {
            for (size_t i = 0; i < n_; ++i)
                lambda += u[i] * u[i];
        } else {
            for (size_t j = 0; j < m_; ++j)
                lambda += v[j] * v[j];
        }
        out_.eigenvalues[static_cast<size_t>(k)] = lambda;
        // Row standard coordinates: S v / sqrt(lambda) / sqrt(r), or u / sqrt(r).
        std::vector<double>& x = rowStd_[static_cast<size_t>(k)];
        x.assign(n_, 0.0);
        const double root = std::sqrt(lambda);
        for (size_t i = 0; i < n_; ++i) {
            if (sr[i] <= 0.0)
                continue;
            x[i] = speciesSide ? (root > 0.0 ? u[i] / root / sr[i] : 0.0) : e[i] / sr[i];
        }
        // Sign: the sample with the lowest score comes first where it can.
        double firstNonZero = 0.0;
        for (size_t i = 0; i < n_ && firstNonZero == 0.0; ++i)
            firstNonZero = x[i];
        if (firstNonZero > 0.0)
            for (double& xi : x)
                xi = -xi;
    }
    return 0;
}

void Analysis::segmentsOf(const std::vector<double>& x, std::vector<int>& seg) const {
    const int mk = s_.segments;
    double lo = 0.0, hi = 0.0;
    bool first = true;
    for (size_t i = 0; i < n_; ++i) {
        if (r_[i] <= 0.0)
            continue;
        if (first) {
            lo = hi = x[i];
            first = false;
        }
        lo = std::min(lo, x[i]);
        hi = std::max(hi, x[i]);
    }
    seg.assign(n_, 0);
    const double width = hi - lo;
    for (size_t i = 0; i < n_; ++i) {
        int k = width > 0.0 ? static_cast<int>((x[i] - lo) / width * mk) : 0;
        seg[i] = std::clamp(k, 0, mk - 1);
    }
}

void Analysis::detrendAgainst(std::vector<double>& x, const std::vector<int>& seg) const {
    const size_t mk = static_cast<size_t>(s_.segments);
    std::vector<double> z(mk, 0.0), zn(mk, 0.0), zbar(mk, 0.0);
    for (size_t i = 0; i < n_; ++i) {
        z[static_cast<size_t>(seg[i])] += r_[i] * x[i];
        zn[static_cast<size_t>(seg[i])] += r_[i];
    }
    // The mean of each segment and its two neighbours (running averages of three).
    for (size_t k = 0; k < mk; ++k) {
        double num = z[k], den = zn[k];
        if (k > 0) {
            num += z[k - 1];
            den += zn[k - 1];
        }
        if (k + 1 < mk) {
            num += z[k + 1];
            den += zn[k + 1];
        }
        zbar[k] = den > 0.0 ? num / den : 0.0;
    }
    for (size_t i = 0; i < n_; ++i)
        x[i] -= zbar[static_cast<size_t>(seg[i])];
}

// Hill's order: against axis 1; against 1, 2, 1; against 1, 2, 1, 3, 1, 2, 1.
void Analysis::detrendAll(std::vector<double>& x, int before) const {
    if (before <= 0)
        return;
    detrendAll(x, before - 1);
    detrendAgainst(x, seg_[static_cast<size_t>(before - 1)]);
    detrendAll(x, before - 1);
}

void Analysis::detrendAxis(int k) {
    std::vector<double> x = rowStd_[static_cast<size_t>(k)], y, xn;
    double lambda = out_.eigenvalues[static_cast<size_t>(k)];
    int cycles = 0;
    if (k > 0) {
        // Axis 1 needs no detrending: the exact axis is where the cycles converge.
        for (cycles = 1; cycles <= MaxCycles; ++cycles) {
            colAverages(x, y);
            rowAverages(y, xn);
            detrendAll(xn, k);
            centre(xn);
            const double var = rowVariance(xn);
            lambda = std::sqrt(var);
            if (!(lambda > 0.0)) {
                lambda = 0.0;
                std::fill(x.begin(), x.end(), 0.0);
                break;
            }
            double change = 0.0;
            for (size_t i = 0; i < n_; ++i) {
                xn[i] /= lambda;
                change = std::max(change, std::fabs(xn[i] - x[i]));
            }
            x.swap(xn);
            if (change < Tolerance)
                break;
        }
        cycles = std::min(cycles, MaxCycles);
    }
    out_.eigenvalues[static_cast<size_t>(k)] = lambda;
    out_.iterations[static_cast<size_t>(k)] = cycles;
    colAverages(x, y);
    rowAverages(y, x);
    rescaleAxis(k, y, x);
    segmentsOf(x, seg_[static_cast<size_t>(k)]);
    x_[static_cast<size_t>(k)] = std::move(x);
    y_[static_cast<size_t>(k)] = std::move(y);
}

void Analysis::withinVariances(const std::vector<double>& y, const std::vector<double>& x,
                               std::vector<double>& v) const {
    v.assign(n_, 0.0);
    for (size_t j = 0; j < m_; ++j) {
        const float* col = a_ + j * n_;
        for (size_t i = 0; i < n_; ++i) {
            if (col[i] == 0.0f)
                continue;
            const double d = y[j] - x[i];
            v[i] += static_cast<double>(col[i]) * w_[j] * d * d;
        }
    }
    for (size_t i = 0; i < n_; ++i)
        v[i] = r_[i] > 0.0 ? v[i] / r_[i] : 0.0;
}

} // namespace

void smoothSegments(std::vector<double>& z) {
    const size_t mk = z.size();
    if (mk < 2)
        return;
    std::vector<double> t(mk);
    for (int pass = 1; pass <= 50; ++pass) {
        if (pass > 3 && std::none_of(z.begin(), z.end(), [](double v) { return v == 0.0; }))
            break;
        t[0] = 0.75 * z[0] + 0.25 * z[1];
        t[mk - 1] = 0.25 * z[mk - 2] + 0.75 * z[mk - 1];
        for (size_t k = 1; k + 1 < mk; ++k)
            t[k] = 0.25 * (z[k - 1] + 2.0 * z[k] + z[k + 1]);
        z.swap(t);
    }
}

namespace {

void Analysis::rescaleAxis(int k, std::vector<double>& y, std::vector<double>& x) {
    const size_t kk = static_cast<size_t>(k);
    out_.rescaled[kk] = false;
    std::vector<double> v;
    auto meanWithin = [&] {
        withinVariances(y, x, v);
        double sum = 0.0;
        for (size_t i = 0; i < n_; ++i)
            sum += r_[i] * v[i];
        return sum / total_;
    };
    auto range = [&](double& lo, double& hi) {
        bool first = true;
        for (size_t i = 0; i < n_; ++i) {
            if (r_[i] <= 0.0)
                continue;
            if (first) {
                lo = hi = x[i];
                first = false;
            }
            lo = std::min(lo, x[i]);
            hi = std::max(hi, x[i]);
        }
    };
    auto toSdUnits = [&](bool shift) {
        const double mean = meanWithin();
        if (!(mean > 0.0))
            return false;
        const double f = 1.0 / std::sqrt(mean);
        double lo = 0.0, hi = 0.0;
        range(lo, hi);
        for (double& yj : y)
            yj = (yj - (shift ? lo : 0.0)) * f;
        for (double& xi : x)
            xi = (xi - (shift ? lo : 0.0)) * f;
        return true;
    };
    double lo = 0.0, hi = 0.0;
    if (!s_.detrended) {
        out_.lengths[kk] = 0.0;
        return;
    }
    // The length before rescaling decides whether the axis is rescaled.
    const double before = meanWithin();
    range(lo, hi);
    const double length = before > 0.0 ? (hi - lo) / std::sqrt(before) : 0.0;
    out_.lengths[kk] = length;
    if (!s_.rescale || length < s_.threshold || !(before > 0.0))
        return;
    const size_t mk = static_cast<size_t>(s_.segments);
    std::vector<double> zv(mk), zn(mk), bound(mk + 1);
    for (int cycle = 0; cycle < RescalingCycles; ++cycle) {
        withinVariances(y, x, v);
        range(lo, hi);
        const double width = (hi - lo) / static_cast<double>(mk);
        if (!(width > 0.0))
            break;
        std::fill(zv.begin(), zv.end(), 0.0);
        std::fill(zn.begin(), zn.end(), 0.0);
        for (size_t i = 0; i < n_; ++i) {
            if (r_[i] <= 0.0)
                continue;
            const size_t s = static_cast<size_t>(
                std::clamp(static_cast<int>((x[i] - lo) / width), 0, static_cast<int>(mk) - 1));
            zv[s] += r_[i] * v[i];
            zn[s] += r_[i];
        }
        for (size_t s = 0; s < mk; ++s)
            zv[s] = zn[s] > 0.0 ? zv[s] / zn[s] : 0.0;
        smoothSegments(zv);
        double floor = 0.0;
        for (double z : zv)
            floor = std::max(floor, z);
        if (!(floor > 0.0))
            break;
        floor *= 1e-6; // a segment without variance is not stretched without end
        std::vector<double> sd(mk);
        for (size_t s = 0; s < mk; ++s)
            sd[s] = std::sqrt(std::max(zv[s], floor));
        bound[0] = 0.0;
        for (size_t s = 0; s < mk; ++s)
            bound[s + 1] = bound[s] + width / sd[s];
        for (double& yj : y) {
            const double t = (yj - lo) / width;
            if (t < 0.0) {
                yj = t * width / sd[0];
            } else if (t >= static_cast<double>(mk)) {
                yj = bound[mk] + (t - static_cast<double>(mk)) * width / sd[mk - 1];
            } else {
                const size_t s = std::min(static_cast<size_t>(t), mk - 1);
                yj = bound[s] + (t - static_cast<double>(s)) * width / sd[s];
            }
        }
        rowAverages(y, x);
    }
    if (toSdUnits(true))
        out_.rescaled[kk] = true;
    range(lo, hi);
    out_.lengths[kk] = hi - lo;
}

int Analysis::run() {
    w_.assign(m_, 1.0);
    if (s_.downweight)
        w_ = downweights(a_, static_cast<std::int32_t>(n_), static_cast<std::int32_t>(m_));
    out_.columnWeights = w_;
    r_.assign(n_, 0.0);
    c_.assign(m_, 0.0);
    for (size_t j = 0; j < m_; ++j) {
        const float* col = a_ + j * n_;
        double sum = 0.0;
        for (size_t i = 0; i < n_; ++i) {
            const double v = static_cast<double>(col[i]) * w_[j];
            r_[i] += v;
            sum += v;
        }
        c_[j] = sum;
    }
    total_ = 0.0;
    for (double r : r_)
        total_ += r;
    if (!(total_ > 0.0)) {
        out_.axes = 0;
        return 0;
    }
    if (int status = exactAxes(); status != 0)
        return status;
    out_.axes = axes_;
    const size_t ax = static_cast<size_t>(axes_);
    out_.lengths.assign(ax, 0.0);
    out_.rescaled.assign(ax, false);
    out_.iterations.assign(ax, 0);
    x_.assign(ax, {});
    y_.assign(ax, {});
    seg_.assign(ax, {});
    if (s_.detrended) {
        for (int k = 0; k < axes_; ++k)
            detrendAxis(k);
    } else {
        // Species scores with weighted mean 0 and variance 1; sample scores their weighted averages.
        for (int k = 0; k < axes_; ++k) {
            std::vector<double> y, x;
            colAverages(rowStd_[static_cast<size_t>(k)], y);
            const double root = std::sqrt(out_.eigenvalues[static_cast<size_t>(k)]);
            if (root > 0.0)
                for (double& yj : y)
                    yj /= root;
            rowAverages(y, x);
            x_[static_cast<size_t>(k)] = std::move(x);
            y_[static_cast<size_t>(k)] = std::move(y);
        }
    }
    if (s_.scores) {
        out_.rowScores.assign(n_ * ax, 0.0);
        out_.colScores.assign(m_ * ax, 0.0);
        for (size_t k = 0; k < ax; ++k) {
            std::copy(x_[k].begin(), x_[k].end(),
                      out_.rowScores.begin() + static_cast<std::ptrdiff_t>(k * n_));
            std::copy(y_[k].begin(), y_[k].end(),
                      out_.colScores.begin() + static_cast<std::ptrdiff_t>(k * m_));
        }
    }
    return 0;
}

} // namespace

std::vector<double> downweights(const float* a, std::int32_t n, std::int32_t m) {
    const size_t nn = static_cast<size_t>(n), mm = static_cast<size_t>(m);
    std::vector<double> freq(mm, 0.0), w(mm, 1.0);
    double most = 0.0;
    for (size_t j = 0; j < mm; ++j) {
        const float* col = a + j * nn;
        for (size_t i = 0; i < nn; ++i)
            if (col[i] > 0.0f)
                freq[j] += 1.0;
        most = std::max(most, freq[j]);
    }
    const double fifth = most / 5.0;
    for (size_t j = 0; j < mm; ++j)
        if (freq[j] < fifth)
            w[j] = freq[j] / fifth;
    return w;
}

int analyse(const float* a, std::int32_t n, std::int32_t m, const CaSettings& settings, CaResult& out) {
    out = CaResult{};
    Analysis analysis(a, n, m, settings, out);
    return analysis.run();
}

} // namespace detrendord
