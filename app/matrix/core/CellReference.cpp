#include "matrix/core/CellReference.h"

namespace tavrel::app {

std::string ColumnLetters(std::int32_t column) {
    // Bijective base 26: there is no zero digit, so a remainder of 0 is a "Z"
    // that borrows one from the next place.
    std::int64_t n = static_cast<std::int64_t>(column) + 1;
    if (n < 1)
        return std::string();
    std::string letters;
    while (n > 26) {
        const std::int64_t r = n % 26;
        if (r != 0) {
            letters.insert(letters.begin(), static_cast<char>('@' + r));
            n /= 26;
        } else {
            letters.insert(letters.begin(), 'Z');
            n = n / 26 - 1;
        }
    }
    letters.insert(letters.begin(), static_cast<char>('@' + n));
    return letters;
}

std::string CellReference(std::int32_t column, std::int32_t row) {
    return ColumnLetters(column) + std::to_string(static_cast<std::int64_t>(row) + 1);
}

std::int64_t ColumnOfLetters(std::string_view letters) {
    if (letters.empty())
        return -1;
    std::int64_t n = 0;
    for (char ch : letters) {
        int d = 0;
        if (ch >= 'A' && ch <= 'Z')
            d = ch - 'A' + 1;
        else if (ch >= 'a' && ch <= 'z')
            d = ch - 'a' + 1;
        else
            return -1;
        n = n * 26 + d;
        if (n > 0x7fffffffLL)
            return -1;
    }
    return n - 1;
}

} // namespace tavrel::app
