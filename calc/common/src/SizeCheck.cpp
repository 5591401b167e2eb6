/*
 * Checks matrix sizes against fixed limits before use, with the rule chosen by kind, and tidies
 * type letters. A size check yields 0 when the size is accepted and otherwise the result of
 * ERRREPORT.
 */
#include "calc/SizeCheck.h"

#include "calc/ErrorReport.h"

#include <algorithm>

namespace calc {
namespace {

// Shared by all calls; while it is false, kind 6 is accepted unchecked.
bool g_hasKind6 = true;

// 64-bit products: 2^31 * 2^31 fits, so no count wraps past the limit.
constexpr long long Refused = MaxCells + 1;

} // namespace

void setSizeCheckHasKind6(bool has) {
    g_hasKind6 = has;
}

std::int32_t SIZECHECK(std::int32_t n, std::int32_t m, std::int32_t kind) {
    const std::string name(12, ' ');
    const long long product = static_cast<long long>(n) * static_cast<long long>(m);
    if (kind <= 3) {
        std::int32_t status = 0;
        // Held rather than returned, so kinds 2 and 3 still reach their dimension test and can
        // report a second time.
        if (product >= Refused)
            status = ERRREPORT(9, 0, 0, name);
        if (kind == 2 && n > MaxSquareDimension)
            return ERRREPORT(9, 0, 0, name);
        if (kind == 3 && m > MaxSquareDimension)
            return ERRREPORT(9, 0, 0, name);
        return status;
    }
    if (kind == 4) {
        // Counts the pairs below the diagonal: n = 5 gives 10.
        const long long half = static_cast<long long>(n) * (static_cast<long long>(n) - 1) / 2;
        return half >= Refused ? ERRREPORT(9, 0, 0, name) : 0;
    }
    if (kind == 5)
        return n >= Refused ? ERRREPORT(9, 0, 0, name) : 0;
    if (kind == 6 && g_hasKind6)
        return product >= Refused ? ERRREPORT(9, 0, 0, name) : 0;
    return 0;
}

// Changes types in place and counts only the C letters: "cqC" with n = 3 becomes "CQC" and count
// 2.
void COUNTCVARS(std::string& types, std::int32_t n, std::int32_t& count) {
    count = 0;
    if (n <= 0)
        return;
    const std::size_t limit = std::min<std::size_t>(static_cast<std::size_t>(n), types.size());
    for (std::size_t k = 0; k < limit; ++k) {
        char& t = types[k];
        if (t == 'c')
            t = 'C';
        else if (t == 'q')
            t = 'Q';
        if (t == 'C')
            ++count;
    }
}

void UPCASE(char& c) {
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
}

} // namespace calc
