/*
 * Scans the chosen columns row by row and stops at the first value the selected log form cannot
 * take.
 */
#include "modify/core/LogTransformCheck.h"

#include "matrix/core/MatrixSingles.h"

#include <algorithm>

namespace tavrel::app {

bool LogTransformRefused(const MatrixSingles& m, const std::vector<bool>& chosen, LogForm form) {
    const std::int64_t columns =
        std::min<std::int64_t>(m.dataColumns(), static_cast<std::int64_t>(chosen.size()));
    // The values are taken in the precision the module reads them in.
    const auto refused = [form](double x) {
        // The limits differ at the edge: 0 is refused by Log but taken by the other two, and -1 is
        // refused by all three.
        switch (form) {
        case LogForm::Log:
            return x <= 0.0;
        case LogForm::LogPlusOne:
            return x + 1.0 <= 0.0;
        case LogForm::Generalized:
            return x < 0.0;
        }
        return false;
    };
    for (std::int64_t r = 0; r < m.dataRows(); ++r) {
        // A null row counts as all zeros, which only Log refuses.
        const float* row = m.row(r);
        for (std::int64_t c = 0; c < columns; ++c)
            if (chosen[static_cast<std::size_t>(c)] && refused(row ? static_cast<double>(row[c]) : 0.0))
                return true;
    }
    return false;
}

} // namespace tavrel::app
