#include "calc/ReportFields.h"

#include "calc/FieldFormat.h"

namespace calc::fmt {

std::string IReport(long long value, int w) {
    const std::string figure = std::to_string(value);
    const int needed = static_cast<int>(figure.size()) + 1;
    return I(value, needed > w ? needed : w);
}

} // namespace calc::fmt
