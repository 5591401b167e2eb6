/*
 * Turns a matrix file's bytes back into text cells that tests can compare. One pass over the
 * records sorts labels, numbers and category names into maps. Numbers become text only after that
 * pass, so a column's "C" label and its category names may stand before or after the codes that
 * need them. A record cut off by the end of the bytes ends the pass, and what was read before it
 * is kept.
 */
#include "MatrixBytes.h"

#include "tavrel/QelFormat.h"

#include <charconv>
#include <set>

namespace workbooktest {

namespace qel = tavrel::qel;

std::string numberText(double value) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

Cells decodeMatrix(const std::string& bytes) {
    Cells cells;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::string> categories; // (column, code)
    std::map<std::pair<std::int64_t, std::int64_t>, double> numbers;
    std::size_t at = 0;
    while (at + 4 <= bytes.size()) {
        const std::uint16_t op = qel::getU16(bytes.data() + at);
        const std::uint16_t len = qel::getU16(bytes.data() + at + 2);
        const char* p = bytes.data() + at + 4;
        if (at + 4 + len > bytes.size())
            break;
        if (op == qel::OpNumber) {
            numbers[{qel::getU32(p + 4), qel::getU32(p)}] = qel::getF64(p + 8);
        } else if (op == qel::OpLabel || op == qel::OpCategory) {
            std::string text(p + 8, len - 9);
            if (op == qel::OpLabel)
                cells[{qel::getU32(p + 4), qel::getU32(p)}] = text;
            else
                categories[{qel::getU32(p), qel::getU32(p + 4)}] = text;
        }
        at += 4 + len;
    }
    std::set<std::int64_t> categorical;
    for (const auto& [key, text] : cells)
        if (key.first == 2 && text == "C")
            categorical.insert(key.second);
    for (const auto& [key, value] : numbers) {
        // Only numbers below row 3 in a column labelled "C" in row 2 are codes: a 2 there reads as
        // the name stored for that column and code 2, or "?" if there is none.
        if (key.first > 3 && categorical.count(key.second)) {
            const auto it =
                categories.find({static_cast<std::uint32_t>(key.second), static_cast<std::uint32_t>(value)});
            cells[key] = it == categories.end() ? "?" : it->second;
        } else {
            cells[key] = numberText(value);
        }
    }
    return cells;
}

} // namespace workbooktest
