// One cell of the grid as a writer hands it over: empty (no record), a
// number (NUMBER, or a category code in a categorical data column) or a
// text (LABEL, or a category name in a categorical data column).
#pragma once

#include <string>
#include <string_view>

namespace tavrel::app {

struct QelCell {
    enum class Kind { Empty, Number, Text };

    Kind kind = Kind::Empty;
    double number = 0.0;
    std::string text; // Windows-1252 bytes

    void setEmpty() { kind = Kind::Empty; }
    void setNumber(double v) {
        kind = Kind::Number;
        number = v;
    }
    void setText(std::string_view t) {
        kind = Kind::Text;
        text.assign(t.data(), t.size());
    }
};

} // namespace tavrel::app
