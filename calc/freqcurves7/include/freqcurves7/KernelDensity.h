// Gaussian kernel density estimation (Silverman 1986, Density Estimation
// for Statistics and Data Analysis, ch. 3): f(x) = 1/(n h) sum K((x - X_i)
// / h) with K the standard normal density, each kernel term raised to at
// least a floor so that far tails never underflow to zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace freqcurves {

inline constexpr float MissingValue = -99.9999f;
inline constexpr double KernelFloor = 1e-18;

// NORMDENS: normal density exp(-z^2/2) / (s sqrt(2 pi)), z = (x - m)/s, in
// single precision; 0 when s sqrt(2 pi) is 0.
float NORMDENS(float x, float m, float s);

// GETWEIGHT: the kernel estimate at x from all n values by the plain sum,
// w_i = max(exp(-z_i^2/2) / (h sqrt(2 pi)), floor), result = sum w_i / n
// (the sum kept in double, the result single). h <= 0 gives `missing`.
// The reference form: the run uses KernelDensity, which gives the same value.
void GETWEIGHT(std::int32_t n, float x, const float* values, float h, float& result, float missing,
               double floor, std::int32_t& status);

// The same estimate over values sorted ascending, summing only the values
// within the kernel's reach: beyond |x - X_i| = h sqrt(2 ln(1 / (floor h
// sqrt(2 pi)))) every term equals the floor, so those terms are added as
// their count times the floor. Two binary searches per point; the values
// are not copied and must outlive the object.
class KernelDensity {
  public:
    KernelDensity(const float* sortedValues, std::int32_t n, double floor = KernelFloor)
        : values_(sortedValues), n_(n), floor_(floor) {}

    // Estimate at x with width h; `missing` when h <= 0.
    float at(float x, float h, float missing = MissingValue) const;
    std::int32_t size() const { return n_; }

  private:
    const float* values_;
    std::int32_t n_;
    double floor_;
};

// Four kernel estimates (widths[0..3]) at each grid point gridX[i], i in
// [first, last), into table[i * stride + k]. Rows are independent, so long
// variables share them among worker threads; every row is computed exactly
// as on one thread.
void kernelRows(const KernelDensity& kernel, const float* gridX, const float widths[4], std::int32_t first,
                std::int32_t last, float* table, std::size_t stride);

// Normal optimal width (Silverman 1986, eq. 3.28): h = s (4 / (3 n))^(1/5).
float normalOptimalWidth(float sd, std::int32_t n);

// Least-squares cross-validation score of width h over the values
// (Silverman 1986, sec. 3.4.3, in this system's form):
// score = NORMDENS(0, 0, h sqrt 2) - S / (k - 1)^2, S the sum of NORMDENS(x_i
// - x_j, 0, h) over the ordered pairs i != j. Holds the pairwise
// differences of one sample (k (k - 1) / 2 floats) so that each trial
// width costs one pass over them.
class CrossValidation {
  public:
    CrossValidation(const float* values, std::int32_t k);
    double score(float h) const;
    std::int32_t size() const { return k_; }

  private:
    std::int32_t k_;
    std::vector<float> differences_; // x_i - x_j, i < j
};

} // namespace freqcurves
