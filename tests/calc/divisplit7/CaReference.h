// Test-side correspondence analysis: the eigenvalues of S S' with
// S = D_r^-1/2 F D_c^-1/2 for a weighted incidence matrix F, by LAPACK
// dsyev in double precision. The largest eigenvalue is the trivial 1; the
// second is the first correspondence-analysis eigenvalue.
#pragma once

#include <cmath>
#include <vector>

#ifdef TAVREL_HAVE_LAPACK
extern "C" void dsyev_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* w,
                       double* work, const int* lwork, int* info);
#endif

namespace twinspan_test {

// lists[i]: attribute numbers (0..attributes-1) of member i. Member weights
// 1; attribute weights downweighted as the analysis does: v_k = (0.01 +
// 0.99 min(0.2, f_k / N) / 0.2) x attributeWeight.
inline double firstCaEigenvalue(const std::vector<std::vector<int>>& lists, int attributes,
                                double attributeWeight = 1.0) {
#ifdef TAVREL_HAVE_LAPACK
    const int n = static_cast<int>(lists.size());
    std::vector<double> f(static_cast<std::size_t>(attributes), 0.0);
    for (const auto& l : lists)
        for (int k : l)
            f[static_cast<std::size_t>(k)] += 1.0;
    std::vector<double> v(f.size());
    for (std::size_t k = 0; k < f.size(); ++k)
        v[k] = (0.01 + 0.99 * std::min(0.2, f[k] / n) / 0.2) * attributeWeight;
    std::vector<double> r(static_cast<std::size_t>(n), 0.0), c(f.size(), 0.0);
    for (int i = 0; i < n; ++i)
        for (int k : lists[static_cast<std::size_t>(i)]) {
            r[static_cast<std::size_t>(i)] += v[static_cast<std::size_t>(k)];
            c[static_cast<std::size_t>(k)] += v[static_cast<std::size_t>(k)];
        }
    // A = S S', A_ij = sum_k F_ik F_jk / (sqrt(r_i r_j) c_k).
    std::vector<double> a(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double s = 0.0;
            for (int k : lists[static_cast<std::size_t>(i)])
                for (int l : lists[static_cast<std::size_t>(j)])
                    if (k == l)
                        s += v[static_cast<std::size_t>(k)] * v[static_cast<std::size_t>(k)] /
                             c[static_cast<std::size_t>(k)];
            a[static_cast<std::size_t>(i) * static_cast<std::size_t>(n) + static_cast<std::size_t>(j)] =
                s / std::sqrt(r[static_cast<std::size_t>(i)] * r[static_cast<std::size_t>(j)]);
        }
    std::vector<double> w(static_cast<std::size_t>(n));
    int info = 0, lwork = -1;
    double query = 0.0;
    dsyev_("N", "L", &n, a.data(), &n, w.data(), &query, &lwork, &info);
    lwork = static_cast<int>(query);
    std::vector<double> work(static_cast<std::size_t>(lwork));
    dsyev_("N", "L", &n, a.data(), &n, w.data(), work.data(), &lwork, &info);
    return n >= 2 ? w[static_cast<std::size_t>(n) - 2] : 0.0;
#else
    (void)lists;
    (void)attributes;
    (void)attributeWeight;
    return std::nan("");
#endif
}

} // namespace twinspan_test
