// The last filter of the row and column deletions: which column and
// comparison were used, so that the next showing of the deletion dialogs
// starts from them. Kept between runs in the settings file (section
// "Delete Filters").
#pragma once

#include <cstdint>
#include <string>

namespace tavrel::app {

struct TDeleteFilterOptions {
    std::string NumericColName;
    std::int32_t NumericLogic = 0; // 0 "=", 1 "<", 2 ">", 3 "<=", 4 ">=", 5 "<>"
    std::string NumericCompare;
    std::string TextColName;
    std::int32_t TextLogic = 0; // 0 "=", 1 "<>"
    std::string TextCompare;
    bool TextCase = false;
    std::int32_t EvaluateList = 0; // which filter ran last: 0 numeric, 1 text
    std::string SelectedColName;

    friend bool operator==(const TDeleteFilterOptions&, const TDeleteFilterOptions&) = default;
};

} // namespace tavrel::app
