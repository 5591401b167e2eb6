#include "calc/WriteRandEigs.h"

#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"

#include <algorithm>
#include <cmath>

namespace calc {

namespace {

// Six decimals, or more for a figure below 0.1, up to the seven significant
// digits a single holds: the eigenvalues of runs that differ only past the
// sixth decimal (0.01299512, 0.01299507) keep their spread in the field.
int singleDecimals(float value) {
    const double a = std::fabs(static_cast<double>(value));
    if (!(a > 0.0) || !std::isfinite(a))
        return 6;
    const int whole = static_cast<int>(std::floor(std::log10(a))) + 1;
    return std::clamp(7 - whole, 6, 12);
}

} // namespace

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
    std::int32_t lastShown = -1;
    for (std::int32_t r = 0; r < rows; ++r) {
        if (r >= 1 && calc::gaugeStepCancelled(2, rows, r + 1, lastShown))
            return fail(50, 0);
        line.assign(fmt::trimRight(fmt::leftAligned(rowLabels[static_cast<std::size_t>(r)], 12)));
        line += ',';
        for (std::int32_t k = 0; k < cols; ++k) {
            const float value = values[static_cast<std::size_t>(r) +
                                       static_cast<std::size_t>(k) * static_cast<std::size_t>(ld)];
            const std::string field = fmt::F(value, 14, singleDecimals(value));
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
