/*
 * Loads a main matrix and a second or traits matrix, multiplies them in single precision and
 * writes the product as a matrix file or as graph files, with a running report in RESULT.TXT. The
 * entry function opens the report and the options and hands over to one Run object, whose steps
 * share the matrices, the product and the option values it holds. Options and sizes are checked
 * before any matrix body is read; then come standardizing, multiplying, a check of the cells and
 * the output, in that order. Values lie column by column, and standardizing changes them in place,
 * so later steps and files see the changed values. A nonzero return ends the run.
 */
#include "matmultiply7/MatMultiplyRun.h"

#include "matmultiply7/TraitStats.h"

#include "calc/DataRange.h"
#include "calc/EntryFrame.h"
#include "calc/GaugeShares.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/GraphFile.h"
#include "calc/MatrixReader.h"
#include "calc/OptValues.h"
#include "calc/OptionsReader.h"
#include "calc/SheetWriter.h"
#include "calc/SizeCheck.h"
#include "calc/StatusSteps.h"
#include "calc/TextFile.h"

#include "tavrel/CalculableValue.h"
#include "tavrel/WorkFiles.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace matmultiply {

namespace {

namespace fmt = calc::fmt;
namespace wf = tavrel::workfiles;

// Strips the padding blanks from a name or entity label so that it can stand inside a sentence or
// parentheses of the report.
std::string trimmed(const std::string& s) {
    return std::string(fmt::trimLeft(fmt::trimRight(s)));
}

// k must not be negative: the cast to an unsigned size would turn -1 into an enormous length.
std::string stars(int k) {
    return std::string(static_cast<std::size_t>(k), '*');
}

// Centres the n values x[0], x[stride], ... on their mean and divides them by
// their standard deviation (TRAITMEANSD). Returns its status; on a failure
// the values are left as they were. A single value has a standard
// deviation of 0 (divisor n), so it cannot be divided by it either: it is
// refused as a variable without variance rather than turned into NaN.
std::int32_t normalizeInPlace(float* x, std::int32_t n, std::int32_t stride, float& mean, float& s) {
    // The mean and deviation are taken over all n values before the first one is changed. With 2,
    // 4, 6 the mean is 4 and the deviation sqrt(8/3) = 1.633, so the values become -1.225, 0 and
    // 1.225.
    std::int32_t status = 0;
    TRAITMEANSD(x, n, stride, mean, s, status);
    // TRAITMEANSD reports status 0 for a single value although its s is 0, so s is tested again
    // here. Written as "not greater than zero", the test also catches a NaN, which a comparison
    // with s <= 0 would let through.
    if (status == 0 && !(s > 0.0f))
        status = 26;
    if (status != 0)
        return status;
    for (std::int32_t i = 0; i < n; ++i) {
        // Both factors are widened before they are multiplied. Row 50000 with a stride of 50000
        // gives offset 2500000000, which is beyond the range of a 32-bit integer.
        float& v = x[static_cast<std::size_t>(i) * static_cast<std::size_t>(stride)];
        v = (v - mean) / s;
    }
    return 0;
}

// State of a single run. execute fills the option fields and flags first, then the matrices, and
// the private steps rely on all of that being in place; none of them checks it again.
class Run {
  public:
    // Only a reference to the report is kept, so the TextFile must outlive the Run.
    explicit Run(calc::TextFile& out) : out_(out) {}
    std::int32_t execute();

  private:
    // Announces a phase and gives the user a chance to stop. A nonzero result must be returned by
    // the caller at once, which is why the calls stand at the head of a phase, before it changes
    // or writes anything further.
    static std::int32_t cancelled(std::string_view phase) { return calc::updateStatus(phase); }
    std::int32_t readSizes(const std::string& file, std::int32_t fileCode, std::int32_t& rows,
                           std::int32_t& cols);
    void sizeBlock(const char* heading, const calc::CalcMatrix& m);
    void sizeBlock(const char* heading, std::int32_t rows, const std::string& rowEntity, std::int32_t cols,
                   const std::string& colEntity);
    std::int32_t standardizeTraits();
    std::int32_t normalizeMatrices();
    std::int32_t refuseUncomputed();
    std::int32_t normalizeFailed(const std::string& what, std::int32_t status, std::int32_t index,
                                 const std::string& name, std::int32_t values);
    std::int32_t multiply();
    std::int32_t writeOutput();
    std::int32_t writeMatrixFile(const std::string& file, std::int32_t rows, std::int32_t cols,
                                 const float* values, std::vector<std::string> rowNames,
                                 std::vector<std::string> colNames, const std::string& types,
                                 std::string rowEntity, std::string colEntity, std::int32_t normal);

    calc::TextFile& out_;
    // Main matrix and second or traits matrix. Value (i, j) is at i + j * nent. After
    // standardizing they no longer hold the numbers read from the files, and the graph file of
    // weights and the transposes are written from these changed values.
    calc::CalcMatrix a_, e_;
    // The product, stored by columns: cell (t, k) is at t + k * rows, where the row count is that
    // of A for AE and the number of A's columns for A'E.
    std::vector<float> r_;
    // Option values as read, except divide_, which execute sets to 3 for a traits run that asks
    // for weighted averages.
    std::int32_t type_ = 0, normalize_ = 0, divide_ = 0, which_ = 0, calcType_ = 0, standardize_ = 0,
                 output_ = 0;
    // Derived once in execute from the options. traitsOutput_ decides between the traits choice of
    // output file and the product types 1-5, so a traits run in the weighted-averaging form has
    // traits_ true and traitsOutput_ false.
    bool traits_ = false, waForm_ = false, traitsOutput_ = false;
    // Products AE (n x q) for types 4 and 5 and for the traits matrix, A'E (p x q) otherwise.
    bool rowProduct_ = false;
};

// First pass over a matrix file: reads its header for the row and column counts and closes it
// again, so that sizes can be compared and storage reserved before any values are loaded. When
// READ1 fails the file is still closed here, and its status is reported with the file code and the
// offending row and name.
std::int32_t Run::readSizes(const std::string& file, std::int32_t fileCode, std::int32_t& rows,
                            std::int32_t& cols) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f)
        return calc::ERRREPORT(1, fileCode, 0);
    std::string re(12, ' '), ce(12, ' '), name(12, ' ');
    std::int32_t status = 0, row = 0;
    if (calc::READ1(f, rows, cols, re, ce, status, row, name) != 0) {
        std::fclose(f);
        return calc::ERRREPORT(status, fileCode, row, name);
    }
    if (std::fclose(f) != 0)
        return calc::ERRREPORT(-7, fileCode, 0);
    return 0;
}

// Writes one size paragraph of the report. The counts and labels are passed separately because the
// result matrix has no CalcMatrix of its own; its labels are borrowed from A and E.
void Run::sizeBlock(const char* heading, std::int32_t rows, const std::string& rowEntity, std::int32_t cols,
                    const std::string& colEntity) {
    out_.writeLine("");
    out_.writeLine(std::string(5, ' ') + heading);
    out_.writeLine(fmt::X(10) + fmt::I(rows, 8) + " " + fmt::A(rowEntity, 12) + " (rows)");
    out_.writeLine(fmt::X(10) + fmt::I(cols, 8) + " " + fmt::A(colEntity, 12) + " (columns)");
}

void Run::sizeBlock(const char* heading, const calc::CalcMatrix& m) {
    sizeBlock(heading, m.nent, m.rowEntity, m.natt, m.colEntity);
}

// Runs the whole calculation in two passes over the input files: headers first, to refuse a bad
// request early, then headers and values. Returns 0 or the status of the first step that failed.
std::int32_t Run::execute() {
    calc::OptValues& o = calc::OPTVALS();
    type_ = o.i(Item::MultiplyType);
    normalize_ = o.i(Item::Normalize);
    divide_ = o.i(Item::Divide);
    which_ = o.i(Item::Multiply);
    calcType_ = o.i(Item::TraitsCalculationType);
    standardize_ = o.i(Item::TraitsStandardizeBy);
    output_ = o.i(Item::MultiplyTraitsOutputMatrix);
    // Type 5 with division by totals and no normalizing is the weighted-averaging form. This uses
    // the divide option as read, before the report head may overwrite divide_, so that later
    // change does not alter where the output goes.
    waForm_ = type_ == 5 && divide_ == 3 && normalize_ != 2;
    traits_ = which_ == 3;
    traitsOutput_ = traits_ && !waForm_;
    // The traits matrix holds one row per column of A, so its product is
    // always AE; only the weighted-averaging form sends it to graph files.
    rowProduct_ = traits_ || type_ == 4 || type_ == 5;

    if (which_ != 2 && which_ != 3) {
        out_.writeLine(" Unexpected value in options file for MULTIPLYSECONDORTRAITS");
        return calc::ERRREPORT(15, 0, 0);
    }
    // A product type the program does not know is refused before any work
    // is done rather than after the product.
    if (!traitsOutput_ && (type_ < 1 || type_ > 5))
        return calc::ERRREPORT(60, 0, 0);
    // The output choice matters only when a traits matrix file will be written. The check above is
    // its counterpart for the product types, so exactly one of the two applies to a run.
    if (traitsOutput_ && (output_ < 1 || output_ > 3))
        return calc::ERRREPORT(60, 0, 0);
    const std::string eFile = which_ == 2 ? wf::WorkMatrix2 : wf::WorkMatrix3;

    std::int32_t n = 0, p = 0, nE = 0, q = 0;
    if (std::int32_t st = readSizes(wf::WorkMatrix, 1, n, p))
        return st;
    if (std::int32_t st = readSizes(eFile, 2, nE, q))
        return st;
    // AE pairs the columns of A with the rows of E, while A'E pairs the rows of both. For an A of
    // 20 x 6, AE needs an E with 6 rows and gives 20 x q; A'E needs an E with 20 rows and gives 6
    // x q.
    const bool compatible = traits_ ? nE == p : (rowProduct_ ? nE == p : nE == n);
    if (!compatible)
        return calc::ERRREPORT(95, 0, 0);
    const std::int32_t rRows = rowProduct_ ? n : p;
    // The product is checked as well as the two inputs, since it can be larger than either: for
    // A'E, an A of 10 x 1000 and an E of 10 x 1000 give 1000 x 1000.
    if (calc::SIZECHECK(n, p, 1) != 0 || calc::SIZECHECK(nE, q, 1) != 0 || calc::SIZECHECK(rRows, q, 1) != 0)
        return 9;
    try {
        // The zeros are needed, not just the space: multiply adds into these cells when it forms
        // AE.
        r_.assign(static_cast<std::size_t>(rRows) * static_cast<std::size_t>(q), 0.0f);
    } catch (const std::bad_alloc&) {
        return calc::ERRREPORT(9, 1, 0);
    }

    // Report head.
    out_.writeLine("");
    out_.writeLine("");
    // In a traits run the calculation type, not the general divide option, asks for weighted
    // averages. Setting divide_ here must come before multiply, which looks at divide_ alone to
    // decide whether to compute totals and divide by them.
    if (traits_ && calcType_ == 1) {
        out_.writeLine(stars(27) + " Weighted Averaging " + stars(27));
        divide_ = 3;
    } else if (waForm_ && !traits_) {
        out_.writeLine(stars(16) + " Matrix Multiplication with Weighted Averaging " + stars(16));
    } else {
        out_.writeLine(stars(28) + " Matrix Multiplication " + stars(28));
    }
    std::int16_t mo, dd, hh, mi, ss;
    calc::DATESTAMP(out_, 1, mo, dd, hh, mi, ss);
    calc::MATNAMES(out_, 0);
    calc::MATNAMES(out_, 1);
    calc::MATNAMES(out_, which_);
    if (waForm_ && !traits_) {
        out_.writeLine("");
        out_.writeLine("");
        out_.writeLine(fmt::A(o.text(Item::Description), 80));
    }

    // Main matrix.
    if (std::int32_t st = cancelled("Reading main matrix..."))
        return st;
    {
        std::FILE* f = std::fopen(wf::WorkMatrix, "rb");
        if (!f)
            return calc::ERRREPORT(1, 1, 0);
        std::string name(12, ' ');
        std::int32_t status = 0, row = 0;
        // The header is read again because the first pass closed the file; this leaves f
        // positioned for the matrix body. Up to this point a failure closes f here, while after
        // the next call Run no longer touches the handle.
        if (calc::READ1(f, a_.nent, a_.natt, a_.rowEntity, a_.colEntity, status, row, name) != 0) {
            std::fclose(f);
            return calc::ERRREPORT(status, 1, row, name);
        }
        if (std::int32_t st = calc::readMatrixBody(f, 1, a_))
            return st;
    }
    sizeBlock("Main matrix: ", a_);

    // Second or traits matrix.
    if (std::int32_t st = cancelled("Reading second matrix..."))
        return st;
    {
        std::FILE* f = std::fopen(eFile.c_str(), "rb");
        if (!f)
            return calc::ERRREPORT(97, 2, 0);
        std::string name(12, ' ');
        std::int32_t status = 0, row = 0;
        if (calc::READ1(f, e_.nent, e_.natt, e_.rowEntity, e_.colEntity, status, row, name) != 0) {
            std::fclose(f);
            return calc::ERRREPORT(status, 2, row, name);
        }
        // The files may have changed between the two passes.
        if (a_.nent != n || a_.natt != p || e_.nent != nE || e_.natt != q) {
            std::fclose(f);
            return calc::ERRREPORT(95, 0, 0);
        }
        if (traitsOutput_) {
            sizeBlock("Traits matrix: ", e_);
            out_.writeLine("");
            out_.writeLine("User-selected options:");
            static const char* const kStandardize[] = {
                "   * No adjustment to trait matrix before multiplication.",
                "   * Traits standardized by min to max (0-1) before multiplication.",
                "   * Traits expressed as standard deviates from mean for that trait before multiplication."};
            static const char* const kCalculation[] = {
                "   * Elements of matrix are weighted averages for traits.",
                "   * Elements of matrix are trait totals."};
            static const char* const kOutput[] = {"   * Resulting matrix will augment second matrix.",
                                                  "   * Resulting matrix replaces second matrix.",
                                                  "   * Resulting matrix replaces main matrix."};
            // The option is 1-based and the table 0-based, so the range test guards the index. A
            // value outside 1-3 is not refused: no line is printed, and standardizeTraits leaves
            // the traits unchanged, as it does for 1.
            if (standardize_ >= 1 && standardize_ <= 3)
                out_.writeLine(kStandardize[standardize_ - 1]);
            if (calcType_ >= 1 && calcType_ <= 2)
                out_.writeLine(kCalculation[calcType_ - 1]);
            if (output_ >= 1 && output_ <= 3)
                out_.writeLine(kOutput[output_ - 1]);
        } else {
            sizeBlock("Second matrix: ", e_);
        }
        if (std::int32_t st = calc::readMatrixBody(f, 2, e_))
            return st;
    }

    // A traits run follows its own standardizing option and leaves the main matrix as read; the
    // general normalize option takes effect only with the second matrix. Both routes change the
    // data in place and so must precede the product.
    if (traits_) {
        if (std::int32_t st = standardizeTraits())
            return st;
    } else if (normalize_ == 2) {
        if (std::int32_t st = normalizeMatrices())
            return st;
    }
    // The product and its file on one bar, by their work for each cell: a
    // sum of products, then about ten such steps to write the cell.
    calc::GaugeShares bar({static_cast<double>(rowProduct_ ? a_.natt : a_.nent), 10.0});
    bar.enter(0);
    if (std::int32_t st = multiply())
        return st;
    if (std::int32_t st = refuseUncomputed())
        return st;
    bar.enter(1);
    if (std::int32_t st = writeOutput())
        return st;
    out_.writeLine("");
    out_.writeLine(stars(29) + " Operation completed " + stars(29));
    return 0;
}

// Rescales each trait, a column of e_, over its rows and lists the figures used in the report. A
// trait that cannot be scaled ends the run at once; traits before it have by then been changed and
// listed, but no product is formed from them.
std::int32_t Run::standardizeTraits() {
    const std::int32_t nE = e_.nent;
    if (standardize_ == 2) {
        if (std::int32_t st = cancelled("Standardizing traits 0-1..."))
            return st;
        out_.writeLine("");
        out_.writeLine("Standardizing by 0-1 for each " + fmt::A(e_.colEntity, 12));
        out_.writeLine("Trait            Min         Max         Range");
        for (std::int32_t k = 0; k < e_.natt; ++k) {
            float* col = e_.values.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(nE);
            // Starting from the first value rather than from 0 keeps the limits right for traits
            // that are wholly positive or wholly negative. With no rows both limits are 0, and the
            // range test below refuses the trait.
            float lo = nE > 0 ? col[0] : 0.0f, hi = lo;
            for (std::int32_t i = 0; i < nE; ++i) {
                lo = col[i] < lo ? col[i] : lo;
                hi = col[i] > hi ? col[i] : hi;
            }
            // A trait with values 2, 4 and 10 has lo 2, hi 10 and range 8, and becomes 0, 0.25 and
            // 1. The limit is absolute, not relative to the size of the values, so a trait
            // measured in extremely small units can be refused although its values differ.
            const float range = hi - lo;
            if (range < 0.0000001f)
                return calc::ERRREPORT(319, 0, 0, calc::errName(e_.colNames[static_cast<std::size_t>(k)]));
            out_.writeLine(fmt::A(e_.colNames[static_cast<std::size_t>(k)], 12) + fmt::G(lo, 12, 4) +
                           fmt::G(hi, 12, 4) + fmt::G(range, 12, 4));
            for (std::int32_t i = 0; i < nE; ++i)
                col[i] = (col[i] - lo) / range;
        }
    } else if (standardize_ == 3) {
        if (std::int32_t st = cancelled("Normalizing traits..."))
            return st;
        out_.writeLine("");
        out_.writeLine("Normalizing " + fmt::A(e_.colEntity, 12));
        out_.writeLine("Trait           Mean        S.Dev.");
        for (std::int32_t k = 0; k < e_.natt; ++k) {
            float* col = e_.values.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(nE);
            float mean = 0, s = 0;
            const std::string& name = e_.colNames[static_cast<std::size_t>(k)];
            if (std::int32_t status = normalizeInPlace(col, nE, 1, mean, s))
                return normalizeFailed("Error normalizing trait" + fmt::I(k + 1, 6) + " " + fmt::A(name, 12),
                                       status, k + 1, name, nE);
            out_.writeLine(fmt::A(name, 12) + fmt::G(mean, 12, 4) + fmt::G(s, 12, 4));
        }
    }
    return 0;
}

// A product that overflowed, or a division that had nothing to divide by,
// leaves a cell no reader can take: the run stops naming its row rather
// than write the matrix that would replace the user's data.
std::int32_t Run::refuseUncomputed() {
    const std::int32_t rRows = rowProduct_ ? a_.nent : a_.natt;
    const std::vector<std::string>& names = rowProduct_ ? a_.rowNames : a_.colNames;
    for (std::size_t at = 0; at < r_.size(); ++at) {
        if (tavrel::isCalculable(r_[at]))
            continue;
        // Cells are stored by columns, so the remainder is the row. With 5 rows, cell 12 lies in
        // row 2 counted from 0 and is reported as row 3. With no rows r_ is empty and the division
        // is never reached.
        const auto row = static_cast<std::int32_t>(at % static_cast<std::size_t>(rRows));
        const std::string& name = names[static_cast<std::size_t>(row)];
        out_.writeLine("");
        out_.writeLine("The product for" + fmt::I(row + 1, 8) + " (" + trimmed(name) + ") is not a number.");
        return calc::ERRREPORT(358, 0, row + 1, calc::errName(name));
    }
    return 0;
}

// The variable that cannot be normalized is named in the report and in the
// error, as the user's row or column (`index` 1-based, `values` its count).
std::int32_t Run::normalizeFailed(const std::string& what, std::int32_t status, std::int32_t index,
                                  const std::string& name, std::int32_t values) {
    out_.writeLine("");
    out_.writeLine(what);
    if (status == 26)
        out_.writeLine(values == 1 ? " A single value has no standard deviation to divide by."
                                   : " No variance.");
    // The index goes into the error only for status 26, where one particular row or column lacks
    // variance. For other statuses, such as 96 for no values at all, 0 is passed instead.
    return calc::ERRREPORT(status, 0, status == 26 ? index : 0, calc::errName(name));
}

// Standardizes the vectors that the product will pair: rows of A for AE, columns of A for A'E, and
// columns of E in both cases. Each cell is then a sum of products of standard deviates, and
// dividing it by its number of terms gives the Pearson correlation of the two vectors.
std::int32_t Run::normalizeMatrices() {
    if (std::int32_t st = cancelled("Normalizing main matrix..."))
        return st;
    const std::int32_t n = a_.nent, p = a_.natt;
    out_.writeLine("");
    auto failed = [&](const char* what, std::int32_t index, const std::string& name, std::int32_t status,
                      std::int32_t values) {
        return normalizeFailed(std::string(what) + fmt::I(index, 6) + " " + fmt::A(name, 12), status, index,
                               name, values);
    };
    if (rowProduct_) {
        out_.writeLine("Main matrix normalized by rows before multiplication.");
        for (std::int32_t i = 0; i < n; ++i) {
            float mean = 0, s = 0;
            // Row i starts at offset i and its next value is n places further on. With n = 4, row
            // 1 is at offsets 1, 5, 9 and so on, p values in all.
            if (std::int32_t status = normalizeInPlace(a_.values.data() + i, p, n, mean, s))
                return failed("Error normalizing row", i + 1, a_.rowNames[static_cast<std::size_t>(i)],
                              status, p);
        }
    } else {
        out_.writeLine("Main matrix normalized by columns before multiplication.");
        for (std::int32_t j = 0; j < p; ++j) {
            float* col = a_.values.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(n);
            float mean = 0, s = 0;
            if (std::int32_t status = normalizeInPlace(col, n, 1, mean, s))
                return failed("Error normalizing column", j + 1, a_.colNames[static_cast<std::size_t>(j)],
                              status, n);
        }
    }
    out_.writeLine("");
    out_.writeLine("Second matrix normalized by columns before multiplication.");
    if (std::int32_t st = cancelled("Normalizing second matrix..."))
        return st;
    const std::int32_t nE = e_.nent;
    for (std::int32_t k = 0; k < e_.natt; ++k) {
        float* col = e_.values.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(nE);
        float mean = 0, s = 0;
        if (std::int32_t status = normalizeInPlace(col, nE, 1, mean, s))
            return normalizeFailed("Error normalizing second matrix column" + fmt::I(k + 1, 6) +
                                       " label: " + fmt::A(e_.colNames[static_cast<std::size_t>(k)], 12),
                                   status, k + 1, e_.colNames[static_cast<std::size_t>(k)], nE);
    }
    return 0;
}

// Fills r_ with the product and applies the chosen division, one result column at a time. The
// report lines about the division are written first, and a total of zero is refused before any
// cell is computed.
std::int32_t Run::multiply() {
    if (std::int32_t st = cancelled("Multiplying matrices..."))
        return st;
    const std::int32_t n = a_.nent, p = a_.natt, nE = e_.nent, q = e_.natt;
    if (COMMONTYPE(a_.types, p) != 'Q' || COMMONTYPE(e_.types, q) != 'Q') {
        out_.writeLine("");
        out_.writeLine("WARNING: categorical or mixed variable types may render");
        out_.writeLine("         this operation meaningless.");
        // The output files take their column letters from these strings, so after the warning the
        // result columns are marked 'Q'. A's letters are kept for type 2, because writeOutput
        // still needs them for the transpose of A, whereas type 3 uses them as the columns of its
        // result.
        e_.types.assign(static_cast<std::size_t>(q), 'Q');
        if (type_ != 2)
            a_.types.assign(static_cast<std::size_t>(p), 'Q');
    }

    const std::string conflict =
        "WARNING: division by totals potentially conflicts with request for normalizing." + fmt::X(9) +
        "Attempt to divide by zero or near zero may result in extreme values or \"inf\"";
    if (!traits_ && divide_ == 2) {
        // The count that divides is the number of terms of each sum: the
        // columns of A for AE, the rows of A for A'E.
        out_.writeLine("");
        if (rowProduct_)
            out_.writeLine("Matrix divided by N =" + fmt::I(p, 8) + " " + trimmed(a_.colEntity) +
                           " after multiplication.");
        else
            out_.writeLine("Matrix divided by N =" + fmt::I(n, 8) + " " + trimmed(a_.rowEntity) +
                           " after multiplication.");
    } else if (!traits_ && divide_ == 3) {
        out_.writeLine("");
        if (normalize_ == 2)
            out_.writeLine(conflict);
        out_.writeLine("Matrix divided by totals of " + trimmed(a_.colEntity) + " after multiplication.");
    } else if (traits_ && divide_ == 3) {
        out_.writeLine("");
        out_.writeLine("Matrix divided by totals of " + trimmed(a_.colEntity) + " after multiplication");
        out_.writeLine("   to obtain the average expression of each trait in each SU (" +
                       trimmed(a_.rowEntity) + ")");
    }

    const float* A = a_.values.data();
    const float* E = e_.values.data();
    const std::size_t sn = static_cast<std::size_t>(n);
    const std::size_t snE = static_cast<std::size_t>(nE);
    const std::int32_t rRows = rowProduct_ ? n : p;
    const std::int32_t cells = rRows * q;
    std::int32_t lastShown = -1;

    // Totals that divide the product. A zero total would put inf or NaN in
    // a matrix that replaces the user's data, so it stops the run naming
    // the row or column.
    std::vector<float> totals;
    if (divide_ == 3) {
        // One total for each result row: the row sums of A for AE, the column sums of A for A'E.
        // The same total divides that row in all q columns, so it is computed once, before the
        // product loop.
        totals.assign(static_cast<std::size_t>(rRows), 0.0f);
        if (rowProduct_) {
            for (std::int32_t m = 0; m < p; ++m)
                for (std::int32_t i = 0; i < n; ++i)
                    totals[static_cast<std::size_t>(i)] += A[static_cast<std::size_t>(i) + m * sn];
        } else {
            for (std::int32_t j = 0; j < p; ++j)
                for (std::int32_t i = 0; i < n; ++i)
                    totals[static_cast<std::size_t>(j)] += A[static_cast<std::size_t>(i) + j * sn];
        }
        for (std::int32_t t = 0; t < rRows; ++t) {
            // The comparison is with exact zero. Values 3 and -3 cancel and stop the run, while a
            // total of 0.001 passes and can give very large quotients.
            if (totals[static_cast<std::size_t>(t)] != 0.0f)
                continue;
            const std::string& name = rowProduct_ ? a_.rowNames[static_cast<std::size_t>(t)]
                                                  : a_.colNames[static_cast<std::size_t>(t)];
            out_.writeLine("");
            out_.writeLine(std::string(rowProduct_ ? "Row" : "Column") + fmt::I(t + 1, 8) + " (" +
                           trimmed(name) + ") of the main matrix sums to zero; cannot divide by its total.");
            return calc::ERRREPORT(27, 0, t + 1, calc::errName(name));
        }
    }
    // The number of terms in each sum, not the number of result rows: for an A of 20 x 6 it is 6
    // with AE and 20 with A'E.
    const float count = static_cast<float>(rowProduct_ ? p : n);

    for (std::int32_t k = 0; k < q; ++k) {
        // Start of result column k. Both forms of the product write straight into r_, so no
        // temporary matrix is needed.
        float* rcol = r_.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(rRows);
        const float* ecol = E + static_cast<std::size_t>(k) * snE;
        if (rowProduct_) {
            // R(i,k) = sum_m A(i,m) E(m,k): accumulated a column of A at a
            // time so the inner loop runs down contiguous memory; each cell
            // still sums its terms in the order m = 1..p.
            for (std::int32_t m = 0; m < p; ++m) {
                // The weight is the same for the whole column of A. For a row of A holding 2, 0, 6
                // and a trait column 1, 5, 3, the cell grows from 2 to 2 to 20; divided by the row
                // total 8 this gives a weighted average of 2.5.
                const float w = ecol[m];
                const float* acol = A + static_cast<std::size_t>(m) * sn;
                for (std::int32_t i = 0; i < n; ++i)
                    rcol[i] += acol[i] * w;
            }
        } else {
            // R(j,k) = sum_i A(i,j) E(i,k): a dot product of two columns.
            for (std::int32_t j = 0; j < p; ++j) {
                const float* acol = A + static_cast<std::size_t>(j) * sn;
                float sum = 0.0f;
                for (std::int32_t i = 0; i < n; ++i)
                    sum += acol[i] * ecol[i];
                rcol[j] = sum;
            }
        }
        // The division waits until all terms of this column have been added, because AE builds its
        // cells up over the whole loop above. With divide_ neither 2 nor 3 the plain sums stay.
        for (std::int32_t t = 0; t < rRows; ++t) {
            if (divide_ == 2)
                rcol[t] /= count;
            else if (divide_ == 3)
                rcol[t] /= totals[static_cast<std::size_t>(t)];
        }
        // Progress is counted in finished cells and tested once for each result column. With 50
        // rows and 4 columns the steps are 50, 100, 150 and 200 of 200. On a cancel the partly
        // filled r_ is abandoned, since execute returns before anything is written.
        if (calc::gaugeStepCancelled(1, cells, (k + 1) * rRows, lastShown))
            return calc::CANCELCHECK(1);
    }
    return 0;
}

// Opens an output file and passes the handle to WRITESHEET. The names and labels arrive by value,
// so the writer gets copies, and a_ and e_ still have theirs for the second file of types 2 and 3.
// normal is 1 to write values as stored and 0 to write them transposed; rows, cols and names
// describe the stored layout in both cases.
std::int32_t Run::writeMatrixFile(const std::string& file, std::int32_t rows, std::int32_t cols,
                                  const float* values, std::vector<std::string> rowNames,
                                  std::vector<std::string> colNames, const std::string& types,
                                  std::string rowEntity, std::string colEntity, std::int32_t normal) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f)
        return calc::ERRREPORT(10, 12, 0);
    return calc::WRITESHEET(f, rows, cols, values, rowNames, colNames, types, rowEntity, colEntity, 0, normal,
                            1);
}

// Sends the product to its destination. Type 5 outside the traits output goes to graph files and
// returns early; all other runs write one matrix file, and types 2 and 3 then add a second.
std::int32_t Run::writeOutput() {
    if (std::int32_t st = cancelled("Writing product of matrices..."))
        return st;
    const std::int32_t n = a_.nent, p = a_.natt, q = e_.natt;
    if (!traitsOutput_ && type_ == 5) {
        const std::string title = calc::OPTVALS().text(Item::Description);
        std::int32_t status = 0;
        if (calc::WRITEGRAPH(wf::GraphRowFile, title, q, q, n, r_.data(), a_.rowNames, 0, status) != 0)
            return status;
        // The weights are e_ as it stood in the product, so after normalizing or standardizing the
        // graph shows the rescaled values.
        if (calc::WRITEGRAPH(wf::GraphColFile, title, q, q, e_.nent, e_.values.data(), e_.rowNames, 0,
                             status) != 0)
            return status;
        out_.writeLine("");
        out_.writeLine(fmt::X(5) + "Resulting scores: ");
        out_.writeLine(fmt::I(n, 15) + " " + fmt::A(a_.rowEntity, 12) + " (rows)");
        out_.writeLine(fmt::I(q, 15) + " " + fmt::A(e_.colEntity, 12) + " (columns)");
        out_.writeLine(fmt::X(5) + "written into graph file (graphrow.gph).");
        out_.writeLine(fmt::X(5) + "Weights for " + trimmed(e_.rowEntity) + " written into graphcol.gph");
        out_.writeLine(fmt::X(5) + "Select Graph | Graph Ordination to view.");
        return 0;
    }

    std::string file;
    // Types 2 and 3 put the product in TempMatrix because they write a transposed input to
    // TempMatrix2 afterwards; types 1 and 4 write the product alone. Type 5 has already returned
    // when it is not a traits output.
    if (traitsOutput_)
        file = output_ == 1 ? wf::AugmentFile : output_ == 2 ? wf::TempMatrix2 : wf::TempMatrix;
    else
        file = type_ == 1 || type_ == 4 ? wf::TempMatrix2 : wf::TempMatrix;

    std::int32_t st = 0;
    if (rowProduct_) {
        sizeBlock("Result matrix: ", n, a_.rowEntity, q, e_.colEntity);
        st = writeMatrixFile(file, n, q, r_.data(), a_.rowNames, e_.colNames, e_.types, a_.rowEntity,
                             e_.colEntity, 1);
    } else if (type_ == 1 || type_ == 2) {
        sizeBlock("Result matrix: ", p, a_.colEntity, q, e_.colEntity);
        st = writeMatrixFile(file, p, q, r_.data(), a_.colNames, e_.colNames, e_.types, a_.colEntity,
                             e_.colEntity, 1);
    } else {
        // (A'E)': R is written transposed, so its rows (A's columns) become
        // the columns and keep A's type letters.
        sizeBlock("Result matrix: ", q, e_.colEntity, p, a_.colEntity);
        st = writeMatrixFile(file, p, q, r_.data(), a_.colNames, e_.colNames, a_.types, a_.colEntity,
                             e_.colEntity, 0);
    }
    if (st != 0)
        return st;

    // The product is already on disk here, so a cancel or a failure from now on leaves the first
    // file without its companion.
    if (!traitsOutput_ && type_ == 2) {
        if (std::int32_t c = cancelled("Writing transpose of main as second matrix..."))
            return c;
        // A' keeps A's first letter in its first column; the other columns
        // (the rows of A) get the letter common to all of A's columns.
        std::string types(static_cast<std::size_t>(n), COMMONTYPE(a_.types, p));
        types[0] = a_.types.empty() ? 'Q' : a_.types[0];
        return writeMatrixFile(wf::TempMatrix2, n, p, a_.values.data(), a_.rowNames, a_.colNames, types,
                               a_.rowEntity, a_.colEntity, 0);
    }
    if (!traitsOutput_ && type_ == 3) {
        if (std::int32_t c = cancelled("Writing transpose of second matrix..."))
            return c;
        // Each row of E becomes a column of the transpose, so one letter is needed for each row.
        // If multiply gave its warning, E's letters are all 'Q' by now and so is the common one.
        const std::string types(static_cast<std::size_t>(e_.nent), COMMONTYPE(e_.types, q));
        return writeMatrixFile(wf::TempMatrix2, e_.nent, q, e_.values.data(), e_.rowNames, e_.colNames, types,
                               e_.rowEntity, e_.colEntity, 0);
    }
    return 0;
}

} // namespace

// Brackets the run: a gauge that cannot be bound returns before anything is opened, and once
// BEGINRUN has been called both ways out pass through COMMONEXIT.
void runMatMultiply() {
    if (calc::BINDGAUGE() != 0)
        return;
    calc::BEGINRUN(calc::ErrTableVersion::Full);
    // It sums squares and products of its data.
    calc::setSquaresOfData(true);
    {
        // The block ends the life of the report file before the final COMMONEXIT, after the
        // closing date stamp has been written.
        calc::TextFile out;
        if (!out.open(wf::ResultFile, calc::TextFile::Mode::Write)) {
            calc::ERRREPORT(-8, 16, 0);
            calc::COMMONEXIT();
            return;
        }
        std::int32_t st = 0, fc = 0, row = 0;
        if (calc::READOPTS(st, fc, row) == 0) {
            Run run(out);
            // The status is not used here because failures are reported where they arise. The
            // closing date stamp follows whether the run succeeded, failed or could not read its
            // options.
            run.execute();
        } else {
            calc::ERRREPORT(st, fc, row);
        }
        std::int16_t mo, dd, hh, mi, ss;
        calc::DATESTAMP(out, 2, mo, dd, hh, mi, ss);
    }
    calc::COMMONEXIT();
}

} // namespace matmultiply
