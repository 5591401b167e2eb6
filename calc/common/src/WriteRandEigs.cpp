#include "calc/WriteRandEigs.h"

#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"

#include <algorithm>
#include <cmath>

namespace calc {

std::int32_t WRITERANDEIGS(std::int32_t rows, std::int32_t cols, const float* values, std::int32_t ld,
                           const std::vector<std::string>& rowLabels,
                           const std::vector<std::string>& colLabels, const std::string& corner,
                           calc::TextFile& file, std::int32_t& status) {
    auto fail = [&](std::int32_t code, std::int32_t fileCode) {
        file.close();
        status = calc::ERRREPORT(code, fileCode, 0);
        return status;
    };
    calc::UPDATE("Writing spreadsheet.", calc::cancelFlag());
    if (calc::cancelFlag() == 1)
        return fail(50, 0);
    std::string line(fmt::trimRight(fmt::leftAligned(corner, 12)));
    line += ',';
    for (std::int32_t k = 0; k < cols; ++k) {
        line += fmt::trimRight(fmt::leftAligned(colLabels[static_cast<std::size_t>(k)], 12));
        line += ',';
    }
    if (!file.writeLine(line))
        return fail(-9, 45);
    // Each axis in one form down the runs, with the digits a single holds
    // (three at least), and a run's eigenvalue within a single's rounding
    // of the table's largest (the trace's scale) as zero: the axes a
    // rank-deficient table lacks are zero in every run, not noise.
    double largest = 0.0;
    for (std::int32_t k = 0; k < cols; ++k)
        for (std::int32_t r = 0; r < rows; ++r) {
            const double v = values[static_cast<std::size_t>(r) +
                                    static_cast<std::size_t>(k) * static_cast<std::size_t>(ld)];
            if (std::isfinite(v))
                largest = std::max(largest, std::fabs(v));
        }
    // Six decimals, or more for an axis below 0.1, up to the seven digits
    // a single holds: the eigenvalues of runs that differ only past the
    // sixth decimal (0.01299512, 0.01299507) keep their spread.
    std::vector<fmt::ColumnForm> forms;
    forms.reserve(static_cast<std::size_t>(std::max(cols, 0)));
    for (std::int32_t k = 0; k < cols; ++k) {
        const float* column = values + static_cast<std::size_t>(k) * static_cast<std::size_t>(ld);
        double axisLargest = 0.0;
        for (std::int32_t r = 0; r < rows; ++r)
            if (std::isfinite(column[r]))
                axisLargest = std::max(axisLargest, std::fabs(static_cast<double>(column[r])));
        const int whole = axisLargest > 0.0 ? static_cast<int>(std::floor(std::log10(axisLargest))) + 1 : 1;
        forms.emplace_back(column, static_cast<std::size_t>(std::max(rows, 0)), 14,
                           std::clamp(7 - whole, 6, 12), 7, fmt::ColumnForm::Kind::Report,
                           fmt::ColumnForm::Rounding::Zero, largest);
    }
    std::int32_t lastShown = -1;
    for (std::int32_t r = 0; r < rows; ++r) {
        if (r >= 1 && calc::gaugeStepCancelled(2, rows, r + 1, lastShown))
            return fail(50, 0);
        line.assign(fmt::trimRight(fmt::leftAligned(rowLabels[static_cast<std::size_t>(r)], 12)));
        line += ',';
        for (std::int32_t k = 0; k < cols; ++k) {
            const float value = values[static_cast<std::size_t>(r) +
                                       static_cast<std::size_t>(k) * static_cast<std::size_t>(ld)];
            const std::string field = forms[static_cast<std::size_t>(k)](value);
            if (field.find('*') != std::string::npos)
                return fail(-9, 45);
            line += field;
            line += ',';
        }
        if (!file.writeLine(line))
            return fail(-9, 45);
    }
    if (!file.close()) {
        status = calc::ERRREPORT(-7, 0, 0);
        return status;
    }
    status = 0;
    return 0;
}

} // namespace calc
