// The values of one arrangement of rows into groups: the indicator value of
// Dufrene & Legendre (1997, Ecol. Monogr. 67: 345-366), relative abundance
// times relative frequency, and the phi coefficient of association with a
// standardized group size (Tichy & Chytry 2006, J. Veg. Sci. 17: 809-818).
//
// Columns are held as lists of their non-zero cells, so one arrangement
// costs the number of non-zero cells plus p K, never n p, and the data are
// never copied per arrangement: only the rows' group numbers change.
#pragma once

#include <cstdint>
#include <vector>

namespace fidelval {

// Column-compressed non-zero cells of an n x p matrix (values above 0 only;
// the run has already refused negative values). Column j's cells are
// rows[start[j] .. start[j+1]) with their values.
class SparseColumns {
  public:
    // x holds column j's rows at x[j*n .. j*n + n). Only columns whose flag is
    // 0 get cells; the others stay empty. flags may be null (all analysed).
    SparseColumns(const float* x, std::int32_t n, std::int32_t p, const std::int8_t* flags);
    std::int32_t begin(std::int32_t j) const { return start_[static_cast<std::size_t>(j)]; }
    std::int32_t end(std::int32_t j) const { return start_[static_cast<std::size_t>(j) + 1]; }
    const std::int32_t* rows() const { return rows_.data(); }
    const float* values() const { return values_.data(); }
    // P_j: rows of column j above 0.
    std::int32_t presences(std::int32_t j) const { return end(j) - begin(j); }

  private:
    std::vector<std::int32_t> start_;
    std::vector<std::int32_t> rows_;
    std::vector<float> values_;
};

// PHICOEF: phi = (a N - c Np) / sqrt(c Np (N - c)(N - Np)), the phi
// coefficient of a 2 x 2 table in which the target group has Np of the N
// rows and a of the c occurrences. Status 261 when the radicand is negative
// (phi not set), 262 when it is 0 (s of 0 or 1, or c of 0 or N); status is
// left unchanged on success. Evaluated in double precision.
void PHICOEF(double n, double np, double a, double c, float& phi, std::int32_t& status);

// Evaluates the values of one arrangement column by column.
//   method 1: v(k) = 100 f(k) mean(k) / S, with f(k) = pres(k)/n_k,
//             mean(k) = sum(k)/n_k and S = mean(1) + ... + mean(K);
//   method 2: v(k) = phi of a = Np f(k), c = a + (P - pres(k))(N - Np)/(N - n_k).
// Group numbers of rows are 1-based (1..K).
class ArrangementValues {
  public:
    ArrangementValues(std::int32_t method, std::int32_t rows, const std::vector<std::int32_t>& groupSizes,
                      double groupSizeParameter);

    // The K values of column j under the grouping `group` (1-based per row)
    // into v[0..K). For method 1, ra and rf (when given) receive the relative
    // abundance and frequency in percent. Returns 0 or the phi status (261,
    // 262).
    std::int32_t column(const SparseColumns& cols, std::int32_t j, const std::int32_t* group, float* v,
                        float* ra = nullptr, float* rf = nullptr);

    std::int32_t groups() const { return k_; }

  private:
    std::int32_t method_;
    std::int32_t n_;
    std::int32_t k_;
    double np_;
    std::vector<double> invSize_;    // 1 / n_k, index 1..K
    std::vector<double> complement_; // (N - Np) / (N - n_k), index 1..K
    std::vector<std::int32_t> pres_; // four banks of index 0..K
    std::vector<double> sum_;        // four banks of index 0..K
};

// Largest of v[0..K) starting from 0: a value above the running maximum
// takes over, so ties keep the earlier group. group is the 0-based winner, or
// 0 (the first group) when no value is above 0.
float columnMaximum(const float* v, std::int32_t k, std::int32_t& group);

} // namespace fidelval
