#include "tavrel/CalculableValue.h"

namespace tavrel {

std::string valueRefusal(ValueFault fault, std::int64_t row, std::string_view columnName,
                         std::int64_t columnNumber) {
    while (!columnName.empty() && (columnName.back() == ' ' || columnName.back() == '\0'))
        columnName.remove_suffix(1);
    while (!columnName.empty() && columnName.front() == ' ')
        columnName.remove_prefix(1);
    std::string column =
        columnName.empty() && columnNumber > 0 ? std::to_string(columnNumber) : std::string(columnName);
    std::string text = "The value in row " + std::to_string(row) + ", column " + column;
    if (fault == ValueFault::NotFinite)
        return text + " is not a finite number (NaN or infinity).";
    return text + " is beyond the range of the calculations (about 3.4E+38).";
}

} // namespace tavrel
