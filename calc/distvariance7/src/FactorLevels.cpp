// Name lookup, balance check and level tables of the grouping variables.
#include "distvariance7/FactorLevels.h"

#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/ValueLabels.h"

namespace distvariance {

namespace fmt = calc::fmt;

// Both names go through the same 12-wide format before they are compared, so a stored name and a
// requested one need to agree only in that form. The search stops at the first match, so a
// duplicate name resolves to its lowest position. index is zero-based and is written only on
// success; after an error the caller still holds its old value.
std::int32_t LOOKUPNAME(const std::string& name, const std::vector<std::string>& names, std::int32_t& index,
                        std::int32_t kind, std::int32_t errorCode, calc::TextFile& out) {
    if (names.empty())
        return calc::ERRREPORT(-10, 0, 0);
    const std::string key = fmt::A(name, 12);
    for (std::size_t k = 0; k < names.size(); ++k)
        if (fmt::A(names[k], 12) == key) {
            index = static_cast<std::int32_t>(k);
            return 0;
        }
    // A nonzero kind only selects the wording for a row. The variable branch also lists the names
    // searched, in the form used for the comparison.
    if (kind != 0) {
        out.writeLine(" Row not found: " + key);
    } else {
        out.writeLine(" Variable not found: " + key);
        out.writeLine(" from array of variable names of length " + std::to_string(names.size()));
        std::string all = " Names:";
        for (const std::string& s : names)
            all += " " + fmt::A(s, 12);
        out.writeLine(all);
    }
    return calc::ERRREPORT(errorCode, 0, 0, std::string(12, ' '));
}

// Every size is compared with the first, so sizes 5, 5, 4 stop at the third entry with error 244.
// firstSize is already set to 5 by then, so callers must go by the return value. With fewer than
// two groups firstSize stays untouched.
std::int32_t CHECKBALANCE(const std::vector<std::int32_t>& sizes, const std::string& name,
                          calc::TextFile& out, std::int32_t& firstSize) {
    if (sizes.size() < 2)
        return calc::ERRREPORT(66, 0, 0, std::string(12, ' '));
    firstSize = sizes[0];
    for (const std::int32_t s : sizes)
        if (s != firstSize) {
            out.writeLine("");
            out.writeLine(std::string(fmt::trimRight(name)) + " has unbalanced group sizes.");
            return calc::ERRREPORT(244, 0, 0, name);
        }
    return 0;
}

// sizes and identifiers run in parallel, so identifiers needs at least as many entries as sizes.
// The printed level is the position plus one, and column matters only for categorical factors,
// where it selects the value labels.
void GROUPTABLE(const std::vector<std::int32_t>& sizes, const std::vector<std::int32_t>& identifiers,
                calc::TextFile& out, bool categorical, std::int32_t column) {
    // A failed write ends the table without a message.
    if (!out.writeLine(""))
        return;
    if (categorical) {
        if (!out.writeLine("Grp(Level)  Identifier                 Size"))
            return;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            std::string label;
            calc::GETVALUELABEL(column, identifiers[i], label, 1);
            if (!out.writeLine(fmt::I(static_cast<long long>(i + 1), 10) + "  " + fmt::A(label, 20) + " " +
                               fmt::I(sizes[i], 10)))
                return;
        }
        return;
    }
    if (!out.writeLine("Group (Level)    Identifier          Size"))
        return;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        if (!out.writeLine(fmt::I(static_cast<long long>(i + 1), 10) + "     " + fmt::I(identifiers[i], 10) +
                           "     " + fmt::I(sizes[i], 10)))
            return;
}

} // namespace distvariance
