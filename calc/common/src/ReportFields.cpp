/*
 * Widens a number's report field to keep a leading blank: 12345 with w = 4 gets width 6.
 */
#include "calc/ReportFields.h"

#include "calc/FieldFormat.h"

namespace calc::fmt {

int IReportWidth(long long value, int w) {
    const int needed = static_cast<int>(std::to_string(value).size()) + 1;
    return needed > w ? needed : w;
}

std::string IReport(long long value, int w) {
    return I(value, IReportWidth(value, w));
}

} // namespace calc::fmt
