/*
 * Builds a line by chained appends, which do nothing once a number field of only asterisks has
 * been added.
 */
#include "princaxes7/ReportLine.h"

namespace princaxes {

ReportLine& ReportLine::text(std::string_view t) {
    if (!failed_)
        line_.append(t);
    return *this;
}

ReportLine& ReportLine::number(const std::string& field) {
    if (failed_)
        return *this;
    line_.append(field);
    // Tested after the append, so the line keeps the asterisks: "***" fails, "1*" and an empty
    // field do not.
    if (!field.empty() && field.find_first_not_of('*') == std::string::npos)
        failed_ = true;
    return *this;
}

} // namespace princaxes
