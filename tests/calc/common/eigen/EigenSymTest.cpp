// EIGENSYM against hand-worked values and against an independent cyclic
// Jacobi eigensolver written here; the Jacobi values are in turn checked
// against LAPACK's dsyev.
#include "calc/EigenSym.h"

#include "FakeGauge.h"
#include "TempDir.h"
#include "Tolerance.h"
#include "calc/EntryFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numeric>
#include <vector>

#ifdef TAVREL_HAVE_LAPACK
// Checks EIGENSYM and its sibling entry points on small matrices with known answers and on
// generated covariance matrices solved a second time by jacobi. Matrices are flat vectors stored
// column by column, and EIGENSYM overwrites its input with the eigenvectors. It returns values in
// descending order but vector columns in ascending order, so vectorOf maps one to the other before
// expectSameUpToSign compares them. The fixture moves into a fresh folder and calls BEGINRUN
// before each test body; tests that watch progress or cancel also bind a FakeGauge before the
// call.
extern "C" void dsyev_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* w,
                       double* work, const int* lwork, int* info);
#endif

namespace {

using Matrix = std::vector<double>; // column by column

// Indices are zero-based: with n = 4, row 1 of column 2 is element 1 + 2 * 4 = 9. It takes a
// non-const matrix, so code that reads a const one indexes it by hand.
double& at(Matrix& a, int n, int i, int j) {
    return a[static_cast<std::size_t>(i + j * n)];
}

// Runs the routine in a private work folder so that an error report lands
// there.
class EigenSymTest : public ::testing::Test {
  protected:
    // The old directory must be read before the move, because TearDown returns to it.
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        calc::BEGINRUN();
    }
    // Runs before the fixture object, and dir_ with it, is destroyed, so the process has already
    // left the folder by then.
    void TearDown() override { std::filesystem::current_path(previous_); }

    // googletest builds a new fixture object for each test, so no two tests share a folder.
    testsupport::TempDir dir_;
    std::filesystem::path previous_;
};

// Cyclic Jacobi rotations (Golub & Van Loan, Matrix Computations, 4th ed.,
// algorithm 8.5.3): slow but simple and accurate; eigenvalues come back in
// descending order with eigenvectors as columns.
void jacobi(Matrix a, int n, std::vector<double>& values, Matrix& vectors) {
    // Starts from the identity; each rotation is multiplied in from the right, so the columns end
    // up as the eigenvectors.
    vectors.assign(static_cast<std::size_t>(n * n), 0.0);
    for (int i = 0; i < n; ++i)
        at(vectors, n, i, i) = 1.0;
    // The cap only bounds the loop; the normal way out is the test on the off-diagonal sum below.
    for (int sweep = 0; sweep < 100; ++sweep) {
        double off = 0.0;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                if (i != j)
                    off += at(a, n, i, j) * at(a, n, i, j);
        // off sums squares over both triangles, so this stops at an off-diagonal norm of 1e-13,
        // absolute and not scaled to the matrix. A diagonal input stops here at once, with vectors
        // still the identity.
        if (off < 1e-26)
            break;
        for (int p = 0; p < n - 1; ++p) {
            for (int q = p + 1; q < n; ++q) {
                const double apq = at(a, n, p, q);
                // Nothing to remove, and theta would divide by zero.
                if (apq == 0.0)
                    continue;
                // t is the smaller root of t*t + 2*theta*t - 1 = 0, which keeps the rotation
                // within 45 degrees. For [[2,1],[1,2]] theta is 0, t is 1 and c = s = 0.7071; the
                // diagonal becomes 1 and 3 and the off-diagonal element 0. Counting theta = 0 as
                // positive matters here, since a sign of zero would give no rotation.
                const double theta = (at(a, n, q, q) - at(a, n, p, p)) / (2.0 * apq);
                const double t =
                    (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0);
                const double s = t * c;
                // Columns p and q first, then rows p and q on the result: together they form J'AJ.
                // Both old elements are saved before either is written, and both triangles are
                // updated, so the matrix stays symmetric for the next pair.
                for (int k = 0; k < n; ++k) {
                    const double akp = at(a, n, k, p);
                    const double akq = at(a, n, k, q);
                    at(a, n, k, p) = c * akp - s * akq;
                    at(a, n, k, q) = s * akp + c * akq;
                }
                for (int k = 0; k < n; ++k) {
                    const double apk = at(a, n, p, k);
                    const double aqk = at(a, n, q, k);
                    at(a, n, p, k) = c * apk - s * aqk;
                    at(a, n, q, k) = s * apk + c * aqk;
                }
                // The vectors take the column step only, which accumulates the product of the
                // rotations.
                for (int k = 0; k < n; ++k) {
                    const double vkp = at(vectors, n, k, p);
                    const double vkq = at(vectors, n, k, q);
                    at(vectors, n, k, p) = c * vkp - s * vkq;
                    at(vectors, n, k, q) = s * vkp + c * vkq;
                }
            }
        }
    }
    // Sorts indices instead of values so that each value and its column move together: a diagonal
    // of 3, -1, 5 gives the order 2, 0, 1.
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int x, int y) { return at(a, n, x, x) > at(a, n, y, y); });
    values.resize(static_cast<std::size_t>(n));
    // A separate matrix, because permuting in place would overwrite columns still to be copied.
    Matrix sorted(static_cast<std::size_t>(n * n));
    for (int k = 0; k < n; ++k) {
        values[static_cast<std::size_t>(k)] = at(a, n, order[k], order[k]);
        for (int i = 0; i < n; ++i)
            at(sorted, n, i, k) = at(vectors, n, i, order[k]);
    }
    vectors = sorted;
}

// A 50 x 50 covariance matrix of 120 pseudo-random observations with
// unequal spreads, so that its eigenvalues are well apart.
Matrix randomCovariance(int n) {
    const int rows = 120;
    std::uint32_t state = 12345u;
    auto next = [&] {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on.
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones in such a generator, and scales the other 24
        // by 2^24 to the range -0.5 up to but not including 0.5.
        return static_cast<double>(state >> 8) / 16777216.0 - 0.5;
    };
    std::vector<double> data(static_cast<std::size_t>(rows * n));
    // The factor on the first draw grows with the column, from 1.0 in column 0 to 5.9 in column
    // 49, which spreads the eigenvalues.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < rows; ++i)
            data[static_cast<std::size_t>(i + j * rows)] = next() * (1.0 + 0.1 * j) + 0.3 * next();
    Matrix c(static_cast<std::size_t>(n * n), 0.0);
    for (int j = 0; j < n; ++j) {
        // Each column is centred in place, so the products below are already taken about the mean.
        double mj = 0.0;
        for (int i = 0; i < rows; ++i)
            mj += data[static_cast<std::size_t>(i + j * rows)];
        mj /= rows;
        for (int i = 0; i < rows; ++i)
            data[static_cast<std::size_t>(i + j * rows)] -= mj;
    }
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k) {
            double s = 0.0;
            for (int i = 0; i < rows; ++i)
                s += data[static_cast<std::size_t>(i + j * rows)] *
                     data[static_cast<std::size_t>(i + k * rows)];
            // Divides by 119, the sample covariance. Entries (j,k) and (k,j) sum the same products
            // in the same order, so the matrix is exactly symmetric.
            at(c, n, j, k) = s / (rows - 1);
        }
    return c;
}

// Column of a (ascending storage) that belongs to descending eigenvalue k.
std::vector<double> vectorOf(const Matrix& a, int n, int k) {
    // With n = 50, the largest value (k = 0) has its vector in column 49 and the smallest (k = 49)
    // in column 0.
    const int column = n - 1 - k;
    return {a.begin() + column * n, a.begin() + (column + 1) * n};
}

// Compares two unit vectors up to sign.
void expectSameUpToSign(const std::vector<double>& got, const std::vector<double>& want, double tol) {
    // Matching unit vectors have a dot product near 1 or -1, so its sign tells whether want must
    // be flipped. want must be at least as long as got.
    double dot = 0.0;
    for (std::size_t i = 0; i < got.size(); ++i)
        dot += got[i] * want[i];
    const double sign = dot < 0 ? -1.0 : 1.0;
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], sign * want[i], tol) << "component " << i;
}

TEST_F(EigenSymTest, SingleElement) {
    Matrix a{-2.5};
    float value = 0;
    // Starts at -1 so that the 0 expected below can only come from the routine.
    std::int32_t status = -1;
    EXPECT_EQ(calc::EIGENSYM(1, status, a.data(), &value, 0), 0);
    EXPECT_EQ(status, 0);
    // Exact comparison works because -2.5 has an exact float form.
    EXPECT_EQ(value, -2.5f);
    EXPECT_EQ(a[0], 1.0);
}

TEST_F(EigenSymTest, DiagonalMatrixComesBackDescendingWithUnitVectors) {
    const std::vector<double> diagonal{3.0, -1.0, 5.0, 0.0};
    const int n = 4;
    Matrix a(16, 0.0);
    for (int i = 0; i < n; ++i)
        at(a, n, i, i) = diagonal[static_cast<std::size_t>(i)];
    std::vector<float> values(4);
    std::int32_t status = -1;
    ASSERT_EQ(calc::EIGENSYM(n, status, a.data(), values.data(), 0), 0);
    EXPECT_EQ(values, (std::vector<float>{5.0f, 3.0f, 0.0f, -1.0f}));
    // Column 1 holds the smallest (-1, row 2) ... column 4 the largest (5, row 3).
    const int rowOfColumn[] = {1, 3, 0, 2};
    // Rows here are zero-based: -1 stands in row 1 of the diagonal, 0 in row 3, 3 in row 0 and 5
    // in row 2. The sign of a vector is free, hence fabs, but the zeros must be exact.
    for (int c = 0; c < n; ++c)
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(std::fabs(at(a, n, i, c)), i == rowOfColumn[c] ? 1.0 : 0.0)
                << "row " << i << " col " << c;
}

TEST_F(EigenSymTest, EqualEigenvaluesAreNeverSwapped) {
    // diag(2, 1, 2): the ordering moves 1 to the front and leaves the two
    // equal values in the order the QL phase left them (rows 1 and 3).
    const int n = 3;
    Matrix a{2, 0, 0, 0, 1, 0, 0, 0, 2};
    std::vector<float> values(3);
    std::int32_t status = -1;
    ASSERT_EQ(calc::EIGENSYM(n, status, a.data(), values.data(), 0), 0);
    EXPECT_EQ(values, (std::vector<float>{2.0f, 2.0f, 1.0f}));
    // Column 0 belongs to the value 1, and the two 2s follow in input order. Swapping the equal
    // pair would leave the values right and fail only the next two checks.
    EXPECT_EQ(std::fabs(at(a, n, 1, 0)), 1.0);
    EXPECT_EQ(std::fabs(at(a, n, 0, 1)), 1.0);
    EXPECT_EQ(std::fabs(at(a, n, 2, 2)), 1.0);
}

TEST_F(EigenSymTest, TiedEigenvaluesSpanTheRightSpace) {
    // [[2,1,1],[1,2,1],[1,1,2]] has eigenvalues 4, 1, 1; the vector of 4 is
    // (1,1,1)/sqrt(3) and the tied pair spans its orthogonal complement.
    const int n = 3;
    Matrix a{2, 1, 1, 1, 2, 1, 1, 1, 2};
    // Kept because the call replaces a with the vectors, and the check of A*v below needs the
    // matrix itself.
    const Matrix original = a;
    std::vector<float> values(3);
    std::int32_t status = -1;
    ASSERT_EQ(calc::EIGENSYM(n, status, a.data(), values.data(), 0), 0);
    EXPECT_NEAR(values[0], 4.0f, 1e-5f);
    EXPECT_NEAR(values[1], 1.0f, 1e-5f);
    EXPECT_NEAR(values[2], 1.0f, 1e-5f);
    const double r = 1.0 / std::sqrt(3.0);
    expectSameUpToSign(vectorOf(a, n, 0), {r, r, r}, 1e-10);
    // Any orthonormal pair in the plane is a valid answer for the tied value, so its properties
    // are checked and not its components. A component sum of 0 means orthogonal to (1,1,1).
    for (int k = 1; k < 3; ++k) {
        const auto v = vectorOf(a, n, k);
        EXPECT_NEAR(v[0] + v[1] + v[2], 0.0, 1e-10);
        for (int i = 0; i < n; ++i) {
            double av = 0.0;
            for (int j = 0; j < n; ++j)
                av += original[static_cast<std::size_t>(i + j * n)] * v[static_cast<std::size_t>(j)];
            // The eigenvalue is 1, so A*v must give v back.
            EXPECT_NEAR(av, v[static_cast<std::size_t>(i)], 1e-10);
        }
    }
    const auto v1 = vectorOf(a, n, 1);
    const auto v2 = vectorOf(a, n, 2);
    // The checks above would also pass if both vectors were the same; this one rules that out.
    EXPECT_NEAR(std::inner_product(v1.begin(), v1.end(), v2.begin(), 0.0), 0.0, 1e-12);
}

TEST_F(EigenSymTest, RandomCovarianceMatchesJacobiReference) {
    const int n = 50;
    const Matrix c = randomCovariance(n);
    std::vector<double> refValues;
    Matrix refVectors;
    jacobi(c, n, refValues, refVectors);
    // Vectors of nearly equal eigenvalues turn freely under rounding, and comparing them with the
    // reference would mean nothing. The gap is measured against the largest value.
    for (int k = 0; k + 1 < n; ++k)
        ASSERT_GT(refValues[k] - refValues[k + 1], 1e-4 * refValues[0])
            << "fixture needs distinct eigenvalues";

    Matrix a = c;
    std::vector<float> values(static_cast<std::size_t>(n));
    std::int32_t status = -1;
    ASSERT_EQ(calc::EIGENSYM(n, status, a.data(), values.data(), 0), 0);
    for (int k = 0; k < n; ++k) {
        // Relative for values above 1 in size and absolute below. The results are floats, with
        // about seven digits, so a much tighter bound could not hold.
        EXPECT_NEAR(values[k], refValues[k], 1e-5 * std::max(1.0, std::fabs(refValues[k])))
            << "eigenvalue " << k;
        // The reference columns are already descending, so column k is taken directly.
        expectSameUpToSign(vectorOf(a, n, k), {refVectors.begin() + k * n, refVectors.begin() + (k + 1) * n},
                           1e-5);
    }
    // Orthonormal columns.
    for (int p = 0; p < n; ++p)
        for (int q = p; q < n; ++q) {
            // Orthonormality does not depend on the reference, so it is held to 1e-12 and not to
            // the 1e-5 used above. Starting q at p covers each pair once, and the length of each
            // column.
            double dot = 0.0;
            for (int i = 0; i < n; ++i)
                dot += at(a, n, i, p) * at(a, n, i, q);
            EXPECT_NEAR(dot, p == q ? 1.0 : 0.0, 1e-12);
        }
}

TEST_F(EigenSymTest, OnlyTheLowerTriangleIsRead) {
    const int n = 50;
    const Matrix c = randomCovariance(n);
    Matrix clean = c;
    // Gets entries of at least a million in size above the diagonal, so even one read from there
    // would upset the result.
    Matrix dirty = c;
    for (int j = 1; j < n; ++j)
        for (int i = 0; i < j; ++i)
            at(dirty, n, i, j) = 1e6 * (i - j);
    std::vector<float> v1(static_cast<std::size_t>(n));
    std::vector<float> v2(static_cast<std::size_t>(n));
    std::int32_t status = 0;
    ASSERT_EQ(calc::EIGENSYM(n, status, clean.data(), v1.data(), 0), 0);
    ASSERT_EQ(calc::EIGENSYM(n, status, dirty.data(), v2.data(), 0), 0);
    EXPECT_EQ(v1, v2);
    // Equality of the whole matrices also shows that the upper triangle has been overwritten with
    // vector components.
    EXPECT_EQ(clean, dirty);
}

TEST_F(EigenSymTest, ValuesOnlyModeGivesIdenticalEigenvalues) {
    const int n = 50;
    Matrix full = randomCovariance(n);
    Matrix valuesOnly = full;
    std::vector<float> v1(static_cast<std::size_t>(n));
    std::vector<float> v2(static_cast<std::size_t>(n));
    std::int32_t status = 0;
    ASSERT_EQ(calc::EIGENSYM(n, status, full.data(), v1.data(), 0), 0);
    ASSERT_EQ(calc::EIGENSYM(n, status, valuesOnly.data(), v2.data(), 0, calc::EigenMode::ValuesOnly), 0);
    // Compared without tolerance: leaving out the vectors must not change the returned floats.
    EXPECT_EQ(v1, v2);
}

TEST_F(EigenSymTest, UnreportedFormGivesTheSameValues) {
    const int n = 40;
    Matrix a = randomCovariance(n), b = a;
    std::vector<float> v1(static_cast<std::size_t>(n)), v2(static_cast<std::size_t>(n));
    // row starts at -1, so the 0 expected below shows that the unreported form sets it on success.
    std::int32_t status = -1, row = -1;
    ASSERT_EQ(calc::EIGENSYM(n, status, a.data(), v1.data(), 0, calc::EigenMode::ValuesOnly), 0);
    ASSERT_EQ(calc::EIGENSYMUNREPORTED(n, status, row, b.data(), v2.data(), calc::EigenMode::ValuesOnly), 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(v1, v2);
}

// The values and the last components of the vectors, as a Lanczos run's
// error bounds take them: the values are those of the whole analysis to the
// bit, the components those of the Jacobi reference's vectors (up to the
// sign of each vector). Cases: a covariance matrix, a block tridiagonal
// matrix (the Lanczos shape, with a zero block so that some rows need no
// reflection), a diagonal one (no reflection at all), and every component.
TEST_F(EigenSymTest, LastComponentsAreThoseOfTheWholeVectors) {
    struct Case {
        const char* name;
        // tail is the number of components wanted from the end of each vector.
        int n, tail;
        Matrix a;
    };
    const int bandN = 36;
    Matrix band(static_cast<std::size_t>(bandN * bandN), 0.0);
    // Fills rows up to four below the diagonal and mirrors them. Dropping the coupling at 20
    // splits the matrix into independent parts of 20 and 16 rows, and adding i on the diagonal
    // spreads the eigenvalues.
    for (int i = 0; i < bandN; ++i)
        for (int j = std::max(0, i - 4); j <= i; ++j) {
            // No coupling between the rows before and after 20.
            const double v =
                (i >= 20 && j < 20) ? 0.0 : std::sin(1.0 + 0.37 * i + 1.3 * j) + (i == j ? i : 0);
            at(band, bandN, i, j) = v;
            at(band, bandN, j, i) = v;
        }
    Matrix diagonal(16 * 16, 0.0);
    // 7 and 16 share no factor, so the remainders run through 0 to 15 once each: 0.5, 7.5, 14.5,
    // 5.5 and so on, distinct and out of order.
    for (int i = 0; i < 16; ++i)
        at(diagonal, 16, i, i) = 0.5 + (i * 7) % 16;
    const Case cases[] = {
        {"covariance", 30, 4, randomCovariance(30)},
        {"block tridiagonal", bandN, 4, band},
        {"diagonal", 16, 3, diagonal},
        {"every component", 12, 12, randomCovariance(12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t n = static_cast<std::size_t>(c.n), tail = static_cast<std::size_t>(c.tail);
        std::vector<double> reference, whole(n), values(n), components(n * tail);
        // The two routines take writable pointers, so each gets its own copy.
        Matrix vectors, copy = c.a, input = c.a;
        jacobi(c.a, c.n, reference, vectors);
        std::int32_t status = 0;
        ASSERT_EQ(
            calc::EIGENSYMDOUBLE(c.n, status, copy.data(), whole.data(), 0, calc::EigenMode::ValuesOnly), 0);
        ASSERT_EQ(calc::eigenSymLastComponents(c.n, c.tail, input.data(), values.data(), components.data()),
                  0);
        // Compared as doubles without tolerance, stricter than the float comparisons in the other
        // tests.
        EXPECT_EQ(values, whole);
        for (std::size_t k = 0; k < n; ++k) {
            EXPECT_NEAR(values[k], reference[k], 1e-11 * std::fabs(reference[0])) << k;
            std::vector<double> want(tail), got(tail);
            // Confirms that the reference vector has unit length before its components serve as
            // the standard.
            double length = 0.0;
            for (std::size_t r = 0; r < n; ++r)
                length += at(vectors, c.n, static_cast<int>(r), static_cast<int>(k)) *
                          at(vectors, c.n, static_cast<int>(r), static_cast<int>(k));
            ASSERT_NEAR(length, 1.0, 1e-12);
            for (std::size_t r = 0; r < tail; ++r) {
                // With n = 30 and tail = 4 these are rows 26 to 29. The routine packs its output
                // by value, tail components for each.
                want[r] = at(vectors, c.n, static_cast<int>(n - tail + r), static_cast<int>(k));
                got[r] = components[k * tail + r];
            }
            // The sign of a vector is free: take it from its largest component.
            const std::size_t big = static_cast<std::size_t>(
                std::max_element(want.begin(), want.end(),
                                 [](double x, double y) { return std::fabs(x) < std::fabs(y); }) -
                want.begin());
            // In the split and diagonal cases many vectors are zero in their last rows. The sign
            // found is then arbitrary, but it does no harm, as both sides lie within the tolerance
            // of zero.
            const double sign = (got[big] < 0) == (want[big] < 0) ? 1.0 : -1.0;
            for (std::size_t r = 0; r < tail; ++r)
                EXPECT_NEAR(got[r], sign * want[r], 1e-10) << "value " << k << ", component " << r;
        }
    }
}

#ifdef TAVREL_HAVE_LAPACK
TEST_F(EigenSymTest, JacobiReferenceAgreesWithLapack) {
    const int n = 50;
    Matrix c = randomCovariance(n);
    std::vector<double> refValues;
    Matrix refVectors;
    jacobi(c, n, refValues, refVectors);
    std::vector<double> w(static_cast<std::size_t>(n));
    int lwork = -1;
    int info = 0;
    double query = 0;
    // With lwork = -1 dsyev only reports the best workspace size in its work argument and leaves
    // the matrix alone; the second call does the solving.
    dsyev_("V", "L", &n, c.data(), &n, w.data(), &query, &lwork, &info);
    lwork = static_cast<int>(query);
    std::vector<double> work(static_cast<std::size_t>(lwork));
    dsyev_("V", "L", &n, c.data(), &n, w.data(), work.data(), &lwork, &info);
    ASSERT_EQ(info, 0);
    // LAPACK orders ascending.
    for (int k = 0; k < n; ++k) {
        EXPECT_NEAR_REL(refValues[k], w[n - 1 - k], 1e-10);
        // dsyev has replaced c with its vectors in ascending order, the same layout as EIGENSYM's,
        // so vectorOf fits here too.
        expectSameUpToSign({refVectors.begin() + k * n, refVectors.begin() + (k + 1) * n}, vectorOf(c, n, k),
                           1e-8);
    }
}
#endif

TEST_F(EigenSymTest, ProgressRisesToTheEndAndShowsItsText) {
    testsupport::FakeGauge gauge;
    ASSERT_TRUE(gauge.loaded()) << gauge.error();
    // The gauge object has to exist before it is bound, and it stays alive to the end of the test
    // so that its records can be read.
    ASSERT_EQ(calc::BINDGAUGE(), 0);
    const int n = 50;
    Matrix a = randomCovariance(n);
    std::vector<float> values(static_cast<std::size_t>(n));
    std::int32_t status = -1;
    // The fifth argument is 1 here and in the cancel test, and 0 in the tests that bind no gauge.
    ASSERT_EQ(calc::EIGENSYM(n, status, a.data(), values.data(), 1), 0);
    const auto texts = gauge.texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "Performing eigenanalysis...");
    const auto permilles = gauge.permilles();
    ASSERT_FALSE(permilles.empty());
    // Repeated readings are allowed; only a step backwards fails.
    EXPECT_TRUE(std::is_sorted(permilles.begin(), permilles.end()));
    EXPECT_EQ(permilles.back(), 1000);
}

TEST_F(EigenSymTest, CancelStopsWithFifty) {
    for (int cancelAt : {1, 5}) {
        testsupport::FakeGauge gauge(cancelAt);
        ASSERT_TRUE(gauge.loaded()) << gauge.error();
        // SetUp has done this once, but the loop makes two runs within one test, so each pass
        // begins its own.
        calc::BEGINRUN();
        ASSERT_EQ(calc::BINDGAUGE(), 0);
        const int n = 20;
        Matrix a = randomCovariance(n);
        std::vector<float> values(static_cast<std::size_t>(n));
        std::int32_t status = 0;
        EXPECT_EQ(calc::EIGENSYM(n, status, a.data(), values.data(), 1), 50) << "cancel at call " << cancelAt;
        EXPECT_EQ(status, 50);
        // The report lands in dir_ because SetUp made it the current directory. The whole file is
        // compared, so the second pass must leave one message and not two.
        EXPECT_EQ(testsupport::readFileBytes(dir_.file("TAVREL.ERR")), "Program interrupted by user.\r\n");
    }
}

} // namespace
