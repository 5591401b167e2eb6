// Printed group codes.
#include "divisplit7/GroupCode.h"

namespace divisplit {

namespace {

// The number of binary digits: the smallest d with 2^d above the number,
// at least 1 and at most the code width.
int digits(std::int32_t group) {
    int d = 1;
    while (d < GroupCodeWidth && (std::int64_t{1} << d) <= group)
        ++d;
    return d;
}

} // namespace

std::string groupCode(std::int32_t group) {
    std::string code(GroupCodeWidth, ' ');
    const int d = digits(group);
    std::int32_t q = group;
    for (int pos = d - 1; pos >= 0; --pos) {
        code[static_cast<std::size_t>(pos)] = static_cast<char>('0' + (q & 1));
        q >>= 1;
    }
    code[0] = '*';
    return code;
}

} // namespace divisplit
