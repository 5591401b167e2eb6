/*
 * Formats the distance listings line by line into a text file the caller has already opened. Both
 * listings fetch elements through one column-by-column accessor and build each line whole before
 * writing it. A single success flag runs through the loops, so the first failed write stops all
 * further output; lines already written stay, and the failure is reported once at the end.
 */
#include "matcorrtest7/DistanceListing.h"

#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/TextFile.h"

#include <cstddef>

namespace matcorrtest {

namespace fmt = calc::fmt;

namespace {

constexpr int PerLine = 10;

// A unit beyond the end of the name list gets an empty name, so a short list never causes a read
// past its end.
std::string nameOf(const std::vector<std::string>& names, std::int32_t i) {
    return i < static_cast<std::int32_t>(names.size()) ? names[static_cast<std::size_t>(i)] : std::string();
}

// The indices are widened before the multiplication because j * n can exceed 32 bits: with n =
// 50000 the last column starts near 2.5 billion.
float cell(const float* m, std::int32_t n, std::int32_t i, std::int32_t j) {
    return m[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(n)];
}

} // namespace

std::int32_t LISTLABELS(calc::TextFile& out, std::int32_t n, const float* matrix,
                        const std::vector<std::string>& rowNames, std::int32_t& status) {
    status = 0;
    bool ok = out.writeLine("") && out.writeLine(fmt::X(23) + " D I S T A N C E    M A T R I X");
    const bool wrapped = n >= 30;
    // Unwrapped, the width is n, so the chunk loops below run once; with n = 30 the names and each
    // row take three lines of ten.
    const std::int32_t width = wrapped ? PerLine : n;
    for (std::int32_t first = 0; ok && first < n; first += width) {
        std::string line = fmt::X(12);
        for (std::int32_t j = first; j < n && j < first + width; ++j)
            line.append(1, ' ').append(fmt::A(nameOf(rowNames, j), 12));
        ok = out.writeLine(line);
    }
    for (std::int32_t i = 0; ok && i < n; ++i) {
        for (std::int32_t first = 0; ok && first < n; first += width) {
            std::string line = first == 0 ? fmt::A(nameOf(rowNames, i), 12) : fmt::X(12);
            for (std::int32_t j = first; j < n && j < first + width; ++j)
                line.append(1, ' ').append(fmt::G(cell(matrix, n, i, j), 12, 4));
            ok = out.writeLine(line);
        }
    }
    if (!ok)
        status = calc::ERRREPORT(-4, 16, 0);
    return status;
}

std::int32_t WRITEPAIRLIST(calc::TextFile& out, std::int32_t n, const float* first, const float* second,
                           const float* third, std::int32_t& status) {
    status = 0;
    bool ok = out.writeLine("") && out.writeLine("") &&
              out.writeLine(third ? "     Row  Column           Matrix1           Matrix2           Matrix3"
                                  : "     Row  Column           Matrix1           Matrix2");
    // Starts at the second unit because the first has no earlier partner; n = 3 lists 2-1, 3-1,
    // 3-2, and n = 1 only the headings.
    for (std::int32_t i = 1; ok && i < n; ++i)
        for (std::int32_t j = 0; ok && j < i; ++j) {
            std::string line = fmt::I(i + 1, 8) + fmt::I(j + 1, 8) + fmt::FS(cell(first, n, i, j), 18, 8) +
                               fmt::FS(cell(second, n, i, j), 18, 8);
            if (third)
                line += fmt::FS(cell(third, n, i, j), 18, 8);
            ok = out.writeLine(line);
        }
    if (!ok)
        status = calc::ERRREPORT(-4, 16, 0);
    return status;
}

} // namespace matcorrtest
