// Constrained ordination checked against an independent double-precision
// computation from the textbook definitions: CCA as the eigenanalysis of the
// chi-square matrix projected on the weighted predictor space, RDA as the
// eigenanalysis of the covariance matrix of the least-squares fitted values,
// dbRDA as RDA of the principal coordinates of Lingoes-corrected distances.
#include "ConstrOrdInputs.h"
#include "Tolerance.h"

#include <algorithm>
#include <cmath>
#include <numeric>

using tavrel::options::Item;

#if defined(TAVREL_HAVE_LAPACK)

// Builds expected eigenvalues and scores in double precision and holds the reports and graph files
// of complete engine runs against them. The CCA and RDA references share one path: centre the
// predictors, form their projector, project the response matrix, and pass its cross-products to
// symmetricEigen. The distance-based test first turns distances into coordinates and then feeds
// these to the RDA reference. Matrices are flat vectors stored column by column, so element (i, j)
// of an n-row matrix is at i + j * n. Eigenvectors have no fixed sign, so score columns are
// compared only up to a flip.
extern "C" void dsyev_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* w,
                       double* work, const int* lwork, int* info);

namespace {

using cotest::Matrix;
using Dense = std::vector<double>; // column by column

// Eigenvalues (descending) and eigenvectors (column p for value p) of a
// symmetric n x n matrix.
void symmetricEigen(Dense a, int n, std::vector<double>& values, Dense& vectors) {
    // The matrix is taken by value because dsyev_ overwrites it with the eigenvectors. Results
    // leave through references because ASSERT_EQ needs a function returning void; if it fails,
    // only this function ends and the caller goes on with the outputs as they were.
    std::vector<double> w(static_cast<std::size_t>(n));
    int lwork = -1, info = 0;
    double query = 0;
    // With lwork = -1 this call only asks for the best workspace size, which it puts into query.
    // The second call does the decomposition with a buffer of that size.
    dsyev_("V", "L", &n, a.data(), &n, w.data(), &query, &lwork, &info);
    lwork = static_cast<int>(query);
    std::vector<double> work(static_cast<std::size_t>(lwork));
    dsyev_("V", "L", &n, a.data(), &n, w.data(), work.data(), &lwork, &info);
    ASSERT_EQ(info, 0);
    // LAPACK returns eigenvalues in ascending order, so they are read backwards here. The vectors
    // must be turned round the same way: for n = 3, output column 0 comes from input column 2.
    values.assign(w.rbegin(), w.rend());
    vectors.assign(a.size(), 0.0);
    for (int p = 0; p < n; ++p)
        for (int i = 0; i < n; ++i)
            vectors[i + p * n] = a[i + (n - 1 - p) * n];
}

// Projector X (X'X)^-1 X' of the n x k matrix x (Gauss-Jordan inverse).
Dense projector(const Dense& x, int n, int k) {
    // The matrix g becomes X'X and is reduced to the identity, while the same row operations turn
    // inv from the identity into the inverse. No rows are exchanged: independent predictor columns
    // make X'X positive definite, so the pivots stay positive. Linearly dependent columns would
    // lead to a zero pivot, so callers must not pass them.
    Dense g(k * k, 0.0), inv(k * k, 0.0);
    for (int a = 0; a < k; ++a)
        for (int b = 0; b < k; ++b)
            for (int i = 0; i < n; ++i)
                g[a + b * k] += x[i + a * n] * x[i + b * n];
    for (int a = 0; a < k; ++a)
        inv[a + a * k] = 1.0;
    for (int c = 0; c < k; ++c) {
        // The pivot is copied first because the loop overwrites g[c + c * k] at j = c; dividing by
        // the element itself would leave the later columns unscaled. The factor f below is copied
        // for the same reason.
        const double piv = g[c + c * k];
        for (int j = 0; j < k; ++j) {
            g[c + j * k] /= piv;
            inv[c + j * k] /= piv;
        }
        for (int r = 0; r < k; ++r)
            if (r != c) {
                const double f = g[r + c * k];
                for (int j = 0; j < k; ++j) {
                    g[r + j * k] -= f * g[c + j * k];
                    inv[r + j * k] -= f * inv[c + j * k];
                }
            }
    }
    Dense h(n * n, 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double s = 0.0;
            for (int a = 0; a < k; ++a)
                for (int b = 0; b < k; ++b)
                    s += x[i + a * n] * inv[a + b * k] * x[j + b * n];
            h[i + j * n] = s;
        }
    return h;
}

// Subtracts plain, unweighted column means, as RDA needs. With predictors and responses both
// centred, projecting without a constant column gives the same fit as a regression with an
// intercept. Values come through at(), so they carry the single-precision rounding that the engine
// sees.
Dense centredPredictors(const Matrix& z) {
    const int n = static_cast<int>(z.n()), k = static_cast<int>(z.m());
    Dense zc(n * k);
    for (int c = 0; c < k; ++c) {
        double mean = 0.0;
        for (int i = 0; i < n; ++i)
            mean += z.at(i, c);
        mean /= n;
        for (int i = 0; i < n; ++i)
            zc[i + c * n] = z.at(i, c) - mean;
    }
    return zc;
}

// Compares a score column with a reference up to sign.
void expectSameUpToSign(const std::vector<std::vector<double>>& scores, std::size_t axis,
                        const std::vector<double>& ref, double tol, const std::string& what) {
    // A wrong number of rows ends the comparison here, before the loops index scores by the length
    // of the reference.
    ASSERT_EQ(scores.size(), ref.size()) << what;
    double dot = 0.0;
    // The sign of the dot product settles the orientation of the whole column. A single item's
    // sign would be a poor guide where its score is close to zero.
    for (std::size_t i = 0; i < ref.size(); ++i)
        dot += scores[i][axis] * ref[i];
    const double sign = dot < 0 ? -1.0 : 1.0;
    for (std::size_t i = 0; i < ref.size(); ++i)
        EXPECT_NEAR(scores[i][axis], sign * ref[i], tol) << what << " item " << i + 1 << " axis " << axis + 1;
}

// The score tables are indexed axis first, lc[p][i], while graphScores returns items first,
// rows[i][p]. The scores are kept unscaled, so one reference serves every scaling a test asks for.
struct CcaReference {
    std::vector<double> lambda; // 3 eigenvalues
    double inertia = 0.0;
    std::vector<std::vector<double>> lc; // standardized LC site scores per axis
    std::vector<std::vector<double>> wa; // WA of the species standard scores
    std::vector<std::vector<double>> sp; // species standard scores
};

// Requires positive row and column sums, since both are divided by, and at least three nonzero
// canonical eigenvalues, since three axes are extracted. The gradient community and its three
// predictors are the inputs used here.
CcaReference ccaReference(const Matrix& y, const Matrix& z) {
    const int n = static_cast<int>(y.n()), m = static_cast<int>(y.m()), k = static_cast<int>(z.m());
    std::vector<double> r(n, 0.0), c(m, 0.0);
    double total = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j) {
            r[i] += y.at(i, j);
            c[j] += y.at(i, j);
            total += y.at(i, j);
        }
    CcaReference ref;
    Dense q(n * m);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j) {
            const double ri = r[i] / total, cj = c[j] / total;
            // The deviation of a cell's proportion from the product of its margins, divided by the
            // square root of that product. With a proportion of 0.10 and margins 0.2 and 0.3 this
            // is (0.10 - 0.06) / sqrt(0.06), about 0.163. The sum of the squares is the total
            // inertia.
            q[i + j * n] = (y.at(i, j) / total - ri * cj) / std::sqrt(ri * cj);
            ref.inertia += q[i + j * n] * q[i + j * n];
        }
    Dense xw(n * k);
    for (int a = 0; a < k; ++a) {
        double mean = 0.0, ss = 0.0;
        for (int i = 0; i < n; ++i)
            mean += r[i] / total * z.at(i, a);
        for (int i = 0; i < n; ++i)
            ss += r[i] / total * (z.at(i, a) - mean) * (z.at(i, a) - mean);
        // Centring uses the row weights, and the square root of the weight turns the weighted
        // regression into an ordinary projection. Dividing by sqrt(ss) leaves the projected space
        // as it is but gives X'X a unit diagonal, so predictors on very different scales, such as
        // elev and moist, suit the elimination in projector.
        for (int i = 0; i < n; ++i)
            xw[i + a * n] = std::sqrt(r[i] / total) * (z.at(i, a) - mean) / std::sqrt(ss);
    }
    const Dense h = projector(xw, n, k);
    Dense qh(n * m, 0.0);
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < n; ++i)
            for (int l = 0; l < n; ++l)
                qh[i + j * n] += h[i + l * n] * q[l + j * n];
    // Cross-products of the fitted matrix, m x m. Its rank cannot exceed the number of predictors,
    // so with three predictors the first three eigenvalues are the canonical ones and the rest are
    // zero up to rounding.
    Dense s(m * m, 0.0);
    for (int a = 0; a < m; ++a)
        for (int b = 0; b < m; ++b)
            for (int i = 0; i < n; ++i)
                s[a + b * m] += qh[i + a * n] * qh[i + b * n];
    std::vector<double> values;
    Dense v;
    symmetricEigen(s, m, values, v);
    for (int p = 0; p < 3; ++p) {
        const double lam = values[p], d = std::sqrt(lam);
        ref.lambda.push_back(lam);
        std::vector<double> lc(n), sp(m), wa(n, 0.0);
        // Dividing the unit eigenvector by the root of the column weight gives species scores
        // whose weighted sum of squares is 1.
        for (int j = 0; j < m; ++j)
            sp[j] = v[j + p * m] / std::sqrt(c[j] / total);
        for (int i = 0; i < n; ++i) {
            double u = 0.0;
            for (int j = 0; j < m; ++j)
                u += qh[i + j * n] * v[j + p * m];
            // The vector u has length d, so dividing by d and by the root of the row weight gives
            // site scores of weighted variance 1. The wa scores are instead plain averages of
            // species scores, weighted by the row's abundances, and keep their natural spread.
            lc[i] = u / d / std::sqrt(r[i] / total);
            for (int j = 0; j < m; ++j)
                wa[i] += y.at(i, j) / r[i] * sp[j];
        }
        ref.lc.push_back(lc);
        ref.sp.push_back(sp);
        ref.wa.push_back(wa);
    }
    return ref;
}

class ConstrOrdReferenceTest : public cotest::ConstrOrdRunFixture {
  protected:
    // Reads the number after the first line that starts with the prefix; text behind the number is
    // ignored. A missing line records a failure and returns 0, so the test goes on and its
    // comparison normally fails as well.
    double numberAfter(const std::string& prefix) const {
        for (const std::string& line : resultLines())
            if (line.rfind(prefix, 0) == 0)
                return std::stod(line.substr(prefix.size()));
        ADD_FAILURE() << "no line " << prefix;
        return 0.0;
    }
};

// Item 106: 1 optimizes columns (alpha 0), 2 rows (alpha 1), 3 compromise.
TEST_F(ConstrOrdReferenceTest, CcaEigenvaluesInertiaAndScoresMatchTheChiSquareDecomposition) {
    const Matrix y = cotest::gradientCommunity(), z = cotest::gradientPredictors();
    const CcaReference ref = ccaReference(y, z);
    const struct {
        int scaling;
        double alpha;
    } cases[] = {{1, 0.0}, {2, 1.0}, {3, 0.5}};
    for (const auto& cs : cases) {
        for (int graph : {1, 2}) {
            SCOPED_TRACE("scaling " + std::to_string(cs.scaling) + ", graph " + std::to_string(graph));
            run(y, z,
                {{Item::CcaScalingScores, {std::to_string(cs.scaling)}},
                 {Item::CcaScoreGraph, {std::to_string(graph)}},
                 {Item::CcaScaledBy, {"1"}}});
            // The error file is checked before any result is read, so a failed run shows its own
            // message instead of a series of missing lines.
            ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
            EXPECT_NEAR(numberAfter("Total variance (\"inertia\") in the species data:"), ref.inertia, 1e-4);
            // The 22 blanks pad the label to the 32 characters that axisRow skips. They also keep
            // longer headings that begin with "Eigenvalues" from matching.
            const std::vector<double> eig = axisRow("Eigenvalue" + std::string(22, ' '));
            for (int p = 0; p < 3; ++p)
                EXPECT_NEAR(eig[p], ref.lambda[p], 5e-4);
            const auto rows = graphScores("GRAPHROW.GPH");
            const auto cols = graphScores("GRAPHCOL.GPH");
            for (std::size_t p = 0; p < 3; ++p) {
                const double lam = ref.lambda[p];
                std::vector<double> site(y.n()), sp(y.m());
                // Both kinds of site score start from a different spread, hence the different
                // exponents: regressing wa on the predictors gives sqrt(lambda) times lc. For
                // alpha 1 the factors are sqrt(lambda) for LC and 1 for WA; for alpha 0 they are 1
                // and 1/sqrt(lambda). Species scores take the remaining power, 1 for alpha 1 and
                // sqrt(lambda) for alpha 0.
                for (std::size_t i = 0; i < y.n(); ++i)
                    site[i] = graph == 1 ? ref.lc[p][i] * std::pow(lam, cs.alpha / 2)
                                         : ref.wa[p][i] * std::pow(lam, (cs.alpha - 1) / 2);
                for (std::size_t j = 0; j < y.m(); ++j)
                    sp[j] = ref.sp[p][j] * std::pow(lam, (1 - cs.alpha) / 2);
                expectSameUpToSign(rows, p, site, 5e-4, graph == 1 ? "LC scores" : "WA scores");
                // Only the first y.m() rows of the column graph are compared, because
                // expectSameUpToSign demands equal counts and the file may go on after the
                // species.
                std::vector<std::vector<double>> speciesRows(cols.begin(), cols.begin() + y.m());
                expectSameUpToSign(speciesRows, p, sp, 5e-4, "species scores");
            }
        }
    }
}

// The LC scores of the row-optimizing scaling have weighted variance equal
// to the eigenvalue: a 1e-4 check of the eigenvalues beyond the printed digits.
TEST_F(ConstrOrdReferenceTest, CcaEigenvaluesFromTheScoresAgreeToFourDecimals) {
    const Matrix y = cotest::gradientCommunity(), z = cotest::gradientPredictors();
    const CcaReference ref = ccaReference(y, z);
    run(y, z, {{Item::CcaScalingScores, {"2"}}, {Item::CcaScoreGraph, {"1"}}, {Item::CcaScaledBy, {"1"}}});
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    const auto rows = graphScores("GRAPHROW.GPH");
    double total = 0.0;
    std::vector<double> r(y.n(), 0.0);
    for (std::size_t i = 0; i < y.n(); ++i)
        for (std::size_t j = 0; j < y.m(); ++j) {
            r[i] += y.at(i, j);
            total += y.at(i, j);
        }
    for (std::size_t p = 0; p < 3; ++p) {
        double var = 0.0;
        // No mean is subtracted, because the LC scores have a weighted mean of zero. With alpha 1
        // they are the standardized scores times sqrt(lambda), so the weighted sum of squares is
        // lambda itself.
        for (std::size_t i = 0; i < y.n(); ++i)
            var += r[i] / total * rows[i][p] * rows[i][p];
        EXPECT_NEAR(var, ref.lambda[p], 1e-4) << "axis " << p + 1;
    }
}

// Hill's scaling (item 105 = 2) stretches every axis by 1/sqrt(1 - lambda).
TEST_F(ConstrOrdReferenceTest, CcaHillScalingStretchesEachAxis) {
    const Matrix y = cotest::gradientCommunity(), z = cotest::gradientPredictors();
    const CcaReference ref = ccaReference(y, z);
    run(y, z, {{Item::CcaScalingScores, {"2"}}, {Item::CcaScoreGraph, {"1"}}, {Item::CcaScaledBy, {"2"}}});
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    const auto rows = graphScores("GRAPHROW.GPH");
    for (std::size_t p = 0; p < 3; ++p) {
        const double lam = ref.lambda[p];
        std::vector<double> site(y.n());
        // Joins the sqrt(lambda) of the row-optimizing scaling with Hill's stretch. For lambda =
        // 0.36 the factor is 0.6 / 0.8 = 0.75.
        for (std::size_t i = 0; i < y.n(); ++i)
            site[i] = ref.lc[p][i] * std::sqrt(lam / (1.0 - lam));
        expectSameUpToSign(rows, p, site, 5e-4, "LC scores, Hill's scaling");
    }
}

// Here mu holds the canonical eigenvalues and total the variance of all responses. The lc scores
// come from the fitted values and fs from the responses themselves, both on the same eigenvectors
// and not yet scaled, so column p of lc has variance mu[p].
struct RdaReference {
    std::vector<double> mu;
    double total = 0.0;
    std::vector<std::vector<double>> lc, fs;
};

// Both matrices must arrive centred, because nothing here subtracts a mean. There must also be at
// least as many response columns as axes taken, since each axis reads its own eigenvector column.
RdaReference rdaReference(const Dense& yc, int n, int m, const Dense& zc, int k) {
    RdaReference ref;
    const Dense h = projector(zc, n, k);
    Dense fit(n * m, 0.0);
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < n; ++i) {
            for (int l = 0; l < n; ++l)
                fit[i + j * n] += h[i + l * n] * yc[l + j * n];
            ref.total += yc[i + j * n] * yc[i + j * n] / (n - 1);
        }
    Dense cm(m * m, 0.0);
    for (int a = 0; a < m; ++a)
        for (int b = 0; b < m; ++b)
            for (int i = 0; i < n; ++i)
                cm[a + b * m] += fit[i + a * n] * fit[i + b * n] / (n - 1);
    std::vector<double> values;
    Dense v;
    symmetricEigen(cm, m, values, v);
    // The fitted values have rank at most min(k, m); later eigenvalues are rounding noise and
    // would only blur the sums the tests form from mu.
    ref.mu.assign(values.begin(), values.begin() + std::min(k, m));
    for (int p = 0; p < std::min(3, k); ++p) {
        std::vector<double> lc(n, 0.0), fs(n, 0.0);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < m; ++j) {
                lc[i] += fit[i + j * n] * v[j + p * m];
                fs[i] += yc[i + j * n] * v[j + p * m];
            }
        ref.lc.push_back(lc);
        ref.fs.push_back(fs);
    }
    return ref;
}

// Centres each response and, on request, divides it by its standard deviation with n - 1 in the
// denominator, matching the divisor in rdaReference. A standardized column must not be constant,
// as its deviation would be zero.
Dense centredResponses(const Matrix& y, bool standardize) {
    const int n = static_cast<int>(y.n()), m = static_cast<int>(y.m());
    Dense yc(n * m);
    for (int j = 0; j < m; ++j) {
        double mean = 0.0, ss = 0.0;
        for (int i = 0; i < n; ++i)
            mean += y.at(i, j);
        mean /= n;
        for (int i = 0; i < n; ++i)
            ss += (y.at(i, j) - mean) * (y.at(i, j) - mean);
        const double sd = standardize ? std::sqrt(ss / (n - 1)) : 1.0;
        for (int i = 0; i < n; ++i)
            yc[i + j * n] = (y.at(i, j) - mean) / sd;
    }
    return yc;
}

TEST_F(ConstrOrdReferenceTest, RdaEigenvaluesExplainedVarianceAndScoresMatchTheFittedCovariance) {
    const Matrix y = cotest::gradientCommunity(), z = cotest::gradientPredictors();
    const int n = static_cast<int>(y.n()), m = static_cast<int>(y.m()), k = static_cast<int>(z.m());
    const RdaReference ref = rdaReference(centredResponses(y, false), n, m, centredPredictors(z), k);
    const double sum = std::accumulate(ref.mu.begin(), ref.mu.end(), 0.0);
    for (int graph : {1, 2}) {
        SCOPED_TRACE("graph " + std::to_string(graph));
        run(y, z,
            {{Item::CCA, {"1"}},
             {Item::RdaSiteScores, {std::to_string(graph)}},
             {Item::RdaScaling, {"2"}},
             {Item::RdaStandardization, {"1"}}});
        ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
        EXPECT_NEAR_REL(valueBefore(" = sum of all canonical eigenvalues"), sum, 1e-5);
        EXPECT_NEAR_REL(valueBefore(" = total variance in response variables (main matrix)"), ref.total,
                        1e-5);
        EXPECT_NEAR(
            valueBefore(" = unadjusted percentage of variance in main matrix explained by predictors"),
            100.0 * sum / ref.total, 1e-4);
        // The adjustment charges for the predictors used. With n = 20 and k = 3, an unadjusted
        // share of 0.6 becomes 1 - 19 * 0.4 / 16 = 0.525, that is 52.5 %.
        const double adj = 100.0 * (1.0 - (n - 1) * (1.0 - sum / ref.total) / (n - k - 1));
        EXPECT_NEAR(valueBefore(" = ADJUSTED percentage of variance in main matrix explained by predictors"),
                    adj, 1e-4);
        // Correlation biplot: every score column divided by sqrt(mu), so the
        // LC scores have variance 1 and the eigenvalue cancels.
        const auto rows = graphScores("GRAPHROW.GPH");
        for (std::size_t p = 0; p < 3; ++p) {
            std::vector<double> site(y.n());
            for (std::size_t i = 0; i < y.n(); ++i)
                site[i] = (graph == 1 ? ref.lc[p][i] : ref.fs[p][i]) / std::sqrt(ref.mu[p]);
            expectSameUpToSign(rows, p, site, 2e-4, graph == 1 ? "LC scores" : "response-space scores");
        }
        const std::vector<double> eig = axisRow("Eigenvalue" + std::string(22, ' '));
        for (int p = 0; p < 3; ++p)
            EXPECT_NEAR(eig[p], ref.mu[p], 5e-4);
    }
}

// Standardized responses: the canonical share is the mean R-squared, not
// 100 %, and the axis percentages are of the m unit variances.
TEST_F(ConstrOrdReferenceTest, RdaWithStandardizedResponsesReportsPercentagesOfTheirTotalVariance) {
    const Matrix y = cotest::gradientCommunity(), z = cotest::gradientPredictors();
    const int n = static_cast<int>(y.n()), m = static_cast<int>(y.m()), k = static_cast<int>(z.m());
    const RdaReference ref = rdaReference(centredResponses(y, true), n, m, centredPredictors(z), k);
    run(y, z, {{Item::CCA, {"1"}}, {Item::RdaStandardization, {"2"}}});
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    const double sum = std::accumulate(ref.mu.begin(), ref.mu.end(), 0.0);
    // Checks the reference itself: each standardized column has variance 1, so the total must
    // equal the number of species.
    EXPECT_NEAR(ref.total, m, 1e-9);
    EXPECT_NEAR_REL(valueBefore(" = sum of all canonical eigenvalues"), sum, 1e-5);
    EXPECT_NEAR(valueBefore(" = unadjusted percentage of variance in main matrix explained by predictors"),
                100.0 * sum / m, 1e-3);
    const std::vector<double> pct = axisRow("     % of variance explained    ");
    for (int p = 0; p < 3; ++p)
        EXPECT_NEAR(pct[p], 100.0 * ref.mu[p] / m, 0.051);
    // Three predictors give at most three canonical axes, so percentages taken of the canonical
    // sum would accumulate to 100 here. Staying below 99 shows that the total variance is the
    // base.
    EXPECT_LT(axisRow("     Cumulative % explained     ")[2], 99.0);
}

// Bray-Curtis is not Euclidean for this community: the first pass finds a
// negative eigenvalue, the second uses d'^2 = d^2 + 2|c|.
TEST_F(ConstrOrdReferenceTest, DbRdaMatchesPrincipalCoordinatesOfLingoesCorrectedDistances) {
    const Matrix y = cotest::gradientCommunity(), z = cotest::gradientPredictors();
    const int n = static_cast<int>(y.n()), k = static_cast<int>(z.m());
    Dense d2(n * n, 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Bray-Curtis distance, the summed absolute differences over the summed abundances,
            // then squared. Rows (3, 1) and (1, 1) give 2 / 6, so the squared distance is 1/9.
            double num = 0.0, den = 0.0;
            for (std::size_t c = 0; c < y.m(); ++c) {
                num += std::fabs(y.at(i, c) - y.at(j, c));
                den += y.at(i, c) + y.at(j, c);
            }
            d2[i + j * n] = (num / den) * (num / den);
        }
    // Turns squared distances into a doubly centred matrix whose eigenvectors give the principal
    // coordinates. The shift skips the diagonal, as a plot stays at distance zero from itself.
    // Centring turns a shift s into s / 2 added to every eigenvalue except that of the constant
    // vector.
    auto gower = [&](double shift) {
        Dense a(n * n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                a[i + j * n] = i == j ? 0.0 : -0.5 * (d2[i + j * n] + shift);
        std::vector<double> rm(n, 0.0);
        double grand = 0.0;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j)
                rm[i] += a[i + j * n] / n;
            grand += rm[i] / n;
        }
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                a[i + j * n] += grand - rm[i] - rm[j];
        return a;
    };
    std::vector<double> values;
    Dense vectors;
    symmetricEigen(gower(0.0), n, values, vectors);
    // Values are in descending order, so the last is the most negative. With c = -0.1 the shift is
    // 0.2, which raises eigenvalues by 0.1: 0.5 becomes 0.6 and c itself becomes 0.
    const double c = values.back();
    ASSERT_LT(c, -1e-7 * values[0]) << "fixture must be non-Euclidean";
    symmetricEigen(gower(-2.0 * c), n, values, vectors);
    // Coordinates of the positive eigenvalues, then RDA on them.
    std::vector<int> kept;
    double posSum = 0.0;
    // The cut-off is relative to the largest eigenvalue. It drops the zeros left by the constant
    // vector and by the correction, which rounding may have made slightly positive or negative.
    for (int l = 0; l < n; ++l)
        if (values[l] > 1e-7 * std::fabs(values[0])) {
            kept.push_back(l);
            posSum += values[l];
        }
    const int q = static_cast<int>(kept.size());
    Dense coords(n * q);
    // Scaling by the root of the eigenvalue makes each coordinate's sum of squares equal to it, so
    // the total variance is posSum / (n - 1). The kept vectors are orthogonal to the constant
    // vector, so the coordinates are already centred as rdaReference requires.
    for (int l = 0; l < q; ++l)
        for (int i = 0; i < n; ++i)
            coords[i + l * n] = vectors[i + kept[l] * n] * std::sqrt(values[kept[l]]);
    const RdaReference ref = rdaReference(coords, n, q, centredPredictors(z), k);

    run(y, z,
        {{Item::CCA, {"2"}}, {Item::dbRDA, {"1"}}, {Item::RdaScaling, {"1"}}, {Item::RdaSiteScores, {"1"}}});
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    EXPECT_TRUE(hasLine("Eigenvalues after rerunning PCoA with correction for negative eigenvalues"));
    // The last report is that of the corrected pass.
    double reported = 0.0;
    // The loop has no early exit, so a later match replaces an earlier one; valueBefore would
    // return the first. The number is read from the first 14 characters of the line.
    for (const std::string& line : resultLines())
        if (line.find(" = sum of positive eigenvalues") != std::string::npos)
            reported = std::stod(line.substr(0, 14));
    EXPECT_NEAR_REL(reported, posSum, 1e-5);
    EXPECT_NEAR_REL(valueBefore(" = total variance in response variables (main matrix)"), posSum / (n - 1),
                    1e-4);
    const double sum = std::accumulate(ref.mu.begin(), ref.mu.end(), 0.0);
    EXPECT_NEAR_REL(valueBefore(" = sum of all canonical eigenvalues"), sum, 1e-4);
    const std::vector<double> eig = axisRow("Eigenvalue" + std::string(22, ' '));
    for (int p = 0; p < 3; ++p)
        EXPECT_NEAR(eig[p], ref.mu[p], 5e-4);
}

// Principal coordinates of Euclidean distances reproduce the centred data,
// so distance-based RDA on them is RDA of the raw responses.
TEST_F(ConstrOrdReferenceTest, DbRdaOnEuclideanDistancesEqualsRda) {
    const Matrix y = cotest::gradientCommunity(), z = cotest::gradientPredictors();
    run(y, z, {{Item::CCA, {"1"}}, {Item::RdaStandardization, {"1"}}});
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    // The helpers read the result file each time they are called, so the figures of the plain RDA
    // are stored before the second run.
    const double sum = valueBefore(" = sum of all canonical eigenvalues");
    const double total = valueBefore(" = total variance in response variables (main matrix)");
    const std::vector<double> eig = axisRow("Eigenvalue" + std::string(22, ' '));
    run(y, z, {{Item::CCA, {"2"}}, {Item::dbRDA, {"4"}}});
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    EXPECT_NEAR_REL(valueBefore(" = sum of all canonical eigenvalues"), sum, 1e-4);
    EXPECT_NEAR_REL(valueBefore(" = total variance in response variables (main matrix)"), total, 1e-4);
    const std::vector<double> db = axisRow("Eigenvalue" + std::string(22, ' '));
    // Both sides are printed figures with their own rounding, so the tolerance is wider than where
    // a report is compared with a computed reference.
    for (int p = 0; p < 3; ++p)
        EXPECT_NEAR(db[p], eig[p], 2e-3);
}

} // namespace

#endif

namespace {

// Six plots, ten species, two predictors: more responses than rows, so the
// eigenanalysis of the fitted values runs on the rows' side.
cotest::Matrix wideCommunity() {
    cotest::Matrix y;
    for (int j = 0; j < 10; ++j)
        y.colNames.push_back("Sp" + std::to_string(j + 1));
    for (int i = 0; i < 6; ++i)
        y.rowNames.push_back("Plot" + std::to_string(i + 1));
    y.rows = {{12, 0, 3, 7, 0, 25, 4, 0, 9, 1}, {5, 8, 0, 2, 14, 3, 0, 6, 0, 11},
              {0, 15, 6, 0, 9, 1, 12, 3, 4, 0}, {9, 2, 11, 5, 0, 7, 3, 18, 0, 6},
              {1, 0, 4, 13, 6, 0, 8, 2, 15, 3}, {7, 10, 0, 4, 2, 16, 0, 5, 7, 9}};
    // A hundredfold scale: the report's three decimals then carry eight
    // significant digits of the eigenvalues.
    for (auto& row : y.rows)
        for (double& v : row)
            v *= 100.0;
    return y;
}

// Row names are taken from wideCommunity so that both matrices describe the same plots in the same
// order.
cotest::Matrix widePredictors() {
    cotest::Matrix z;
    z.colNames = {"a", "b"};
    z.rowNames = wideCommunity().rowNames;
    z.colEntity = "Variable";
    z.rows = {{1.5, 10}, {2.0, 7}, {3.7, 12}, {4.1, 5}, {5.8, 9}, {6.3, 4}};
    return z;
}

} // namespace

// vegan 2.6-4, rda(Y ~ a + b) on the wide table before its hundredfold
// scale: CCA$eig 83.3793637593867 and 16.6959259584371, tot.chi
// 342.566666666667 (times 10^4 here).
TEST_F(ConstrOrdReferenceTest, RdaOfAWideTableMatchesVegan) {
    // Variances grow with the square of the scale, so the hundredfold data multiply the published
    // eigenvalue 83.379 by 10^4.
    const double vegan[2] = {833793.637593867, 166959.259584371};
    run(wideCommunity(), widePredictors(), {{Item::CCA, {"1"}}, {Item::RdaStandardization, {"1"}}});
    ASSERT_FALSE(exists("TAVREL.ERR")) << errorText();
    EXPECT_NEAR_REL(valueBefore(" = total variance in response variables (main matrix)"), 3425666.66666667,
                    1e-6);
    // The covariance matrix is not listed, so the rows' side is taken.
    EXPECT_EQ(read("RESULT.TXT").find("COVARIANCE MATRIX"), std::string::npos);
    const std::vector<double> eig = axisRow("Eigenvalue" + std::string(22, ' '));
    ASSERT_GE(eig.size(), 2u);
    // Two predictors allow only two canonical axes, so the third number that axisRow returns is
    // not compared.
    for (int p = 0; p < 2; ++p)
        EXPECT_NEAR_REL(eig[p], vegan[p], 1e-6) << "axis " << p + 1;
}
