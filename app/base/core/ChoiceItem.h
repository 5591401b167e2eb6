// One entry of a row-name or column-name list offered for choosing.
#pragma once

#include <string>

namespace tavrel::app {

struct ChoiceItem {
    std::string name; // Windows-1252 bytes, at most 12 as the matrix file keeps names
    bool chosen = false;
};

} // namespace tavrel::app
