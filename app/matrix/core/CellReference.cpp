/*
 * Converts between zero-based grid cells and spreadsheet references, in both directions. The
 * letters form a one-based number whose digits run from A = 1 to Z = 26, so the conversions add or
 * subtract one at their edges. Writing builds the text from its last letter forwards; reading goes
 * from left to right. The functions share no state, and a refusal is told by an empty string, -1
 * or false.
 */
#include "matrix/core/CellReference.h"

namespace tavrel::app {

std::string ColumnLetters(std::int32_t column) {
    // Bijective base 26: there is no zero digit, so a remainder of 0 is a "Z"
    // that borrows one from the next place.
    std::int64_t n = static_cast<std::int64_t>(column) + 1;
    // Column -1 arrives here as 0 and ends as an empty string; the 64-bit n keeps the largest
    // 32-bit column from overflowing when one is added.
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
            // Column 701 is n = 702: the remainder 0 writes a Z and leaves 702 / 26 - 1 = 26, a
            // second Z, so the text is "ZZ".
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
        // Checked after each letter, so n is below 2^31 before the next multiplication by 26 and
        // cannot overflow 64 bits.
        if (n > 0x7fffffffLL)
            return -1;
    }
    return n - 1;
}

bool ParseCellReference(std::string_view text, std::int32_t& column, std::int32_t& row) {
    const auto invalid = [&] {
        column = 0;
        row = 0;
        return false;
    };
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and be cut
    // off as blanks.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    const auto letter = [](char c) -> int {
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 1;
        if (c >= 'A' && c <= 'Z')
            return c - 'A' + 1;
        return 0;
    };
    if (text.empty() || letter(text.front()) == 0)
        return invalid();
    std::int64_t col = 0;
    std::size_t i = 0;
    for (; i < text.size() && letter(text[i]) != 0; ++i) {
        col = col * 26 + letter(text[i]);
        if (col > 1000000) // far beyond the limit; stops the growth
            col = 1000000;
    }
    if (i == text.size())
        return invalid();
    std::int64_t r = 0;
    bool number = true;
    bool digits = false;
    std::size_t j = i;
    if (j < text.size() && (text[j] == '+' || text[j] == '-'))
        ++j;
    const bool negative = j > i && text[i] == '-';
    for (; j < text.size(); ++j) {
        if (text[j] < '0' || text[j] > '9') {
            number = false;
            break;
        }
        digits = true;
        r = r * 10 + (text[j] - '0');
        // The cap keeps a long run of digits from overflowing and still lies above 32000, so the
        // number is refused below.
        if (r > 1000000)
            r = 1000000;
    }
    if (negative)
        r = -r;
    if (!number || !digits || r > 32000 || col > 32000) {
        column = -1;
        row = -1;
        return false;
    }
    column = static_cast<std::int32_t>(col - 1);
    row = static_cast<std::int32_t>(r - 1);
    return true;
}

} // namespace tavrel::app
