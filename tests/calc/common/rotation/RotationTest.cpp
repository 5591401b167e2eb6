// Principal-axes and varimax rotation: hand-worked configurations, and
// varimax against the textbook iteration with the polar factor taken by
// Newton's method in double precision.
#include "calc/Rotation.h"

#include "TempDir.h"
#include "Tolerance.h"
#include "calc/EigenSym.h"
#include "calc/EntryFrame.h"
#include "calc/TextFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace {

// Rotates small configurations with hand-worked answers, and compares varimax on generated clouds
// with a separate double-precision iteration written out here. Configurations are flat arrays with
// the points running down and one column per axis. Each test works in its own temporary folder
// with RESULT.TXT open; reading the report closes it, so that comes after the rotation has
// written. The varimax iteration limit goes in as a maximum and comes back as the count reached,
// which several tests depend on. The last test sets two eigenvalue routines against each other.
class RotationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        calc::BEGINRUN();
        ASSERT_TRUE(out_.open("RESULT.TXT", calc::TextFile::Mode::Write));
    }
    // The report is closed and the old folder restored before dir_ is destroyed, since an open
    // file or the current folder cannot be deleted on Windows.
    void TearDown() override {
        out_.close();
        std::filesystem::current_path(previous_);
    }
    std::string result() {
        out_.close();
        return testsupport::readFileBytes(dir_.file("RESULT.TXT"));
    }

    testsupport::TempDir dir_;
    std::filesystem::path previous_;
    calc::TextFile out_;
};

// An eigenvector is determined only up to its sign, so the wanted column may be negated before the
// entries are compared. At least two rows are needed.
void expectColumnUpToSign(const std::vector<float>& got, int column, int n, const std::vector<double>& want,
                          double tol) {
    // The sign comes from the first two rows alone: (-1.41, 1.41) against a wanted (1.41, -1.41)
    // gives about -4, so the wanted values are negated. A product of zero keeps +1.
    const double sign = got[static_cast<std::size_t>(column * n)] * want[0] +
                                    got[static_cast<std::size_t>(column * n + 1)] * want[1] <
                                0
                            ? -1.0
                            : 1.0;
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(got[static_cast<std::size_t>(column * n + i)], sign * want[static_cast<std::size_t>(i)],
                    tol)
            << "axis " << column + 1 << " row " << i + 1;
}

TEST_F(RotationTest, PrincipalAxesOrderAxesByVariance) {
    // Centred, uncorrelated axes: the second has the larger spread.
    std::vector<float> x{1, -1, 0, 0, 0, 0, 3, -3};
    // Filled with a value that is in neither expected column, so an entry the rotation fails to
    // write is noticed.
    std::vector<float> rotated(8, -9.0f);
    std::int32_t status = -1;
    ASSERT_EQ(calc::ROTATECONFIG(x.data(), rotated.data(), 4, 2, status, out_), 0);
    // The sums of squares are 2 and 18, so the second input column has to come out as the first
    // axis.
    expectColumnUpToSign(rotated, 0, 4, {0, 0, 3, -3}, 1e-6);
    expectColumnUpToSign(rotated, 1, 4, {1, -1, 0, 0}, 1e-6);
    EXPECT_EQ(result(), "\r\n\r\n\r\nPrincipal axes rotation of 2-dimensional solution.\r\n");
}

TEST_F(RotationTest, PrincipalAxesOfADiagonalCloud) {
    // Points (1,1), (-1,-1), (.5,-.5), (-.5,.5) shifted by (2, -1): X'X of
    // the centred cloud is [[2.5,1.5],[1.5,2.5]] with eigenvalues 4 and 1 on
    // (1,1)/sqrt2 and (1,-1)/sqrt2.
    std::vector<float> x{3, 1, 2.5f, 1.5f, 0, -2, -1.5f, -0.5f};
    std::vector<float> rotated(8);
    std::int32_t status = -1;
    // The configuration is centred in place as a side effect. The means 2 and -1 and all
    // coordinates are exact in binary, which is why it can be compared without a tolerance at the
    // end.
    ASSERT_EQ(calc::ROTATECONFIG(x.data(), rotated.data(), 4, 2, status, out_), 0);
    const double s = std::sqrt(2.0);
    // Each coordinate is a point projected on a unit eigenvector: (1,1) on (1,1)/sqrt2 gives
    // sqrt2, and (.5,-.5) on (1,-1)/sqrt2 gives 1/sqrt2. The squares add up to the eigenvalues, 2
    // + 2 = 4 and 0.5 + 0.5 = 1.
    expectColumnUpToSign(rotated, 0, 4, {s, -s, 0, 0}, 1e-6);
    expectColumnUpToSign(rotated, 1, 4, {0, 0, 1 / s, -1 / s}, 1e-6);
    // The configuration itself comes back centred.
    EXPECT_EQ(x, (std::vector<float>{1, -1, 0.5f, -0.5f, 1, -1, -0.5f, 0.5f}));
}

TEST_F(RotationTest, ConstantDimensionFailsWith26) {
    // The second column is 5 throughout and has no variance. Variables are numbered from 1 in the
    // message, hence the 2 there, and the blanks after the name are part of the expected text.
    std::vector<float> x{1, 2, 3, 5, 5, 5};
    std::vector<float> rotated(6);
    std::int32_t status = 0;
    EXPECT_EQ(calc::ROTATECONFIG(x.data(), rotated.data(), 3, 2, status, out_), 26);
    EXPECT_EQ(testsupport::readFileBytes(dir_.file("TAVREL.ERR")),
              "Zero variance in one or more variables;\r\nattempt to divide by zero.\r\n"
              "Variable number       2       Name: RawScore    \r\n");
}

TEST_F(RotationTest, VarimaxOfOneDimensionStopsAtIterationFive) {
    const std::vector<float> x{1, 2, -3, 0.5f};
    std::vector<float> rotated(4);
    std::vector<float> work(1);
    // Goes in as the most iterations allowed and comes back as the iteration at which the rotation
    // stopped.
    std::int32_t limit = 200;
    std::int32_t status = -1;
    ASSERT_EQ(calc::VARIMAXROT(x.data(), rotated.data(), work.data(), 4, 1, limit, 0.0001f, status, out_), 0);
    EXPECT_EQ(limit, 5);
    // A single axis has nothing to turn towards, so the coordinates must come back as they were,
    // with the same sign.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(rotated[i], x[i], 1e-6f);
    const std::string heading = "\r\n\r\n\r\nSimultaneous VARIMAX rotation of 1-dimensional solution.\r\n";
    // Only the beginning of the report is compared, so text after the heading does not affect this
    // test.
    EXPECT_EQ(result().substr(0, heading.size()), heading);
}

TEST_F(RotationTest, VarimaxThatNeverSettlesReportsLimitPlusOne) {
    const std::vector<float> x{1, 2, -3, 0.5f, 2, -1, 0, 1};
    std::vector<float> rotated(8);
    std::vector<float> work(4);
    std::int32_t limit = 7;
    std::int32_t status = -1;
    // A negative threshold counts every iteration as progress.
    ASSERT_EQ(calc::VARIMAXROT(x.data(), rotated.data(), work.data(), 4, 2, limit, -1.0f, status, out_), 0);
    // The call still returns 0 when it runs out of iterations, so a count one above the limit
    // given is how a caller can tell that varimax did not settle.
    EXPECT_EQ(limit, 8);
}

// Textbook varimax (Kaiser 1958) in double: T <- polar(X'(B^3 - B diag(mean
// B^2))), B = X T, the polar factor by Newton's iteration Q <- (Q + Q^-T)/2.
std::vector<double> textbookVarimax(const std::vector<float>& x, int n, int k) {
    // Addresses k x k matrices only, column by column. The configurations x and b have n rows and
    // are indexed by hand.
    auto mat = [k](std::vector<double>& m, int i, int j) -> double& {
        return m[static_cast<std::size_t>(i + j * k)];
    };
    // Starts from the identity, that is, from the axes as given.
    std::vector<double> t(static_cast<std::size_t>(k * k), 0.0);
    for (int i = 0; i < k; ++i)
        mat(t, i, i) = 1.0;
    std::vector<double> b(static_cast<std::size_t>(n * k));
    for (int iter = 0; iter < 2000; ++iter) {
        for (int j = 0; j < k; ++j)
            for (int i = 0; i < n; ++i) {
                double s = 0;
                for (int l = 0; l < k; ++l)
                    s += x[static_cast<std::size_t>(i + l * n)] * mat(t, l, j);
                b[static_cast<std::size_t>(i + j * n)] = s;
            }
        std::vector<double> g(static_cast<std::size_t>(k * k), 0.0);
        for (int j = 0; j < k; ++j) {
            double d = 0;
            for (int i = 0; i < n; ++i)
                d += b[static_cast<std::size_t>(i + j * n)] * b[static_cast<std::size_t>(i + j * n)];
            // The mean square of column j. Subtracting bij * d below removes the part of the cube
            // that comes from the column's overall size.
            d /= n;
            for (int r = 0; r < k; ++r) {
                double s = 0;
                for (int i = 0; i < n; ++i) {
                    const double bij = b[static_cast<std::size_t>(i + j * n)];
                    s += x[static_cast<std::size_t>(i + r * n)] * (bij * bij * bij - bij * d);
                }
                mat(g, r, j) = s;
            }
        }
        // Newton polar iteration on a 2 x 2 or 3 x 3 matrix (k <= 3 here).
        std::vector<double> q = g;
        // Newton's iteration needs an invertible matrix, because every step divides by the
        // determinant. The cap ends it if rounding keeps the change from falling below 1e-15.
        for (int it = 0; it < 100; ++it) {
            std::vector<double> inv(static_cast<std::size_t>(k * k));
            double det = 0;
            if (k == 2) {
                det = mat(q, 0, 0) * mat(q, 1, 1) - mat(q, 0, 1) * mat(q, 1, 0);
                mat(inv, 0, 0) = mat(q, 1, 1) / det;
                mat(inv, 1, 1) = mat(q, 0, 0) / det;
                mat(inv, 0, 1) = -mat(q, 0, 1) / det;
                mat(inv, 1, 0) = -mat(q, 1, 0) / det;
            } else {
                // Taking the indices cyclically, modulo 3, builds the minus signs of the cofactors
                // into the order of the products, so no alternating sign is needed here or in the
                // inverse.
                for (int i = 0; i < 3; ++i)
                    det += mat(q, 0, i) * (mat(q, 1, (i + 1) % 3) * mat(q, 2, (i + 2) % 3) -
                                           mat(q, 1, (i + 2) % 3) * mat(q, 2, (i + 1) % 3));
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j)
                        mat(inv, j, i) =
                            (mat(q, (i + 1) % 3, (j + 1) % 3) * mat(q, (i + 2) % 3, (j + 2) % 3) -
                             mat(q, (i + 1) % 3, (j + 2) % 3) * mat(q, (i + 2) % 3, (j + 1) % 3)) /
                            det;
            }
            double change = 0;
            for (int i = 0; i < k; ++i)
                for (int j = 0; j < k; ++j) {
                    // Reading inv with its indices swapped gives the inverse transpose. The step
                    // replaces each singular value s by (s + 1/s)/2, so 3 goes to 1.67, 1.13, 1.01
                    // and on to 1, leaving an orthogonal matrix. The inverse was completed from
                    // the old q beforehand, so q can be overwritten entry by entry.
                    const double next = 0.5 * (mat(q, i, j) + mat(inv, j, i));
                    change = std::max(change, std::fabs(next - mat(q, i, j)));
                    mat(q, i, j) = next;
                }
            if (change < 1e-15)
                break;
        }
        // Measured against the old rotation, so it has to come before t is replaced.
        double change = 0;
        for (std::size_t i = 0; i < t.size(); ++i)
            change = std::max(change, std::fabs(q[i] - t[i]));
        t = q;
        if (change < 1e-13)
            break;
    }
    // The loop computed b from the rotation before its last update, so the product is formed once
    // more with the final one.
    for (int j = 0; j < k; ++j)
        for (int i = 0; i < n; ++i) {
            double s = 0;
            for (int l = 0; l < k; ++l)
                s += x[static_cast<std::size_t>(i + l * n)] * mat(t, l, j);
            b[static_cast<std::size_t>(i + j * n)] = s;
        }
    return b;
}

TEST_F(RotationTest, VarimaxMatchesTheTextbookIteration) {
    for (int k : {2, 3}) {
        const int n = 30;
        std::uint32_t state = 31u + static_cast<std::uint32_t>(k);
        std::vector<float> x(static_cast<std::size_t>(n * k));
        for (auto& v : x) {
            state = state * 1664525u + 1013904223u;
            // The upper 24 bits are scaled to the range from -1 up to, but not including, 1.
            v = static_cast<float>(static_cast<double>(state >> 8) / 16777216.0 * 2.0 - 1.0);
        }
        // Give the cloud some structure to rotate to.
        for (int i = 0; i < n; ++i)
            x[static_cast<std::size_t>(i + n)] += 0.8f * x[static_cast<std::size_t>(i)];
        const std::vector<double> expected = textbookVarimax(x, n, k);
        std::vector<float> rotated(x.size());
        // Workspace of k * k entries, as in the other varimax tests.
        std::vector<float> work(static_cast<std::size_t>(k * k));
        std::int32_t limit = 200;
        std::int32_t status = -1;
        ASSERT_EQ(calc::VARIMAXROT(x.data(), rotated.data(), work.data(), n, k, limit, 0.0001f, status, out_),
                  0)
            << "k = " << k;
        // A count of 201 would mean that the rotation had not settled, and the comparison below
        // would then say little.
        EXPECT_LE(limit, 200) << "k = " << k;
        // Entries are compared directly, without matching signs or columns, so both methods must
        // reach the same axes in the same order and direction.
        for (std::size_t i = 0; i < x.size(); ++i)
            ASSERT_NEAR(rotated[i], expected[i], 1e-4) << "k = " << k << " element " << i;
    }
}

TEST_F(RotationTest, HtdqlAgreesWithEigensym) {
    const int k = 4;
    const std::vector<float> w{4, 1, -2, 0.5f, 1, 3, 0, 1, -2, 0, 5, 2, 0.5f, 1, 2, 1};
    // EIGENSYM replaces its matrix with the eigenvectors, so it gets a copy in double. The matrix
    // is symmetric, so reading it by rows or by columns makes no difference.
    std::vector<double> a(w.begin(), w.end());
    std::vector<float> reference(k);
    std::int32_t status = -1;
    ASSERT_EQ(calc::EIGENSYM(k, status, a.data(), reference.data(), 0), 0);
    std::vector<float> values(k);
    std::vector<float> vectors(k * k);
    std::int32_t order = k;
    ASSERT_EQ(calc::HTDQL(order, w.data(), values.data(), vectors.data(), std::ldexp(1.0f, -52),
                          std::ldexp(1.0f, -97), status),
              0);
    EXPECT_EQ(order, k);
    for (int i = 0; i < k; ++i) {
        // HTDQL lists eigenvalues ascending and EIGENSYM descending, so i is matched with k - 1 -
        // i. The eigenvectors need no such reversal and share the column number i.
        EXPECT_NEAR(values[i], reference[k - 1 - i], 1e-5f) << "ascending eigenvalue " << i;
        double dot = 0;
        for (int r = 0; r < k; ++r)
            dot += vectors[static_cast<std::size_t>(r + i * k)] * a[static_cast<std::size_t>(r + i * k)];
        // Two unit vectors have a product of 1 or -1 only if they lie on one line, and either sign
        // is valid. A matrix with a repeated eigenvalue would not do here, as its eigenvectors are
        // not unique even up to sign.
        EXPECT_NEAR(std::fabs(dot), 1.0, 1e-5) << "eigenvector " << i;
    }
}

} // namespace
