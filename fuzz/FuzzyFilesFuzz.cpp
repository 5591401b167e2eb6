// Feeds arbitrary bytes to the readers of the fuzzy set ordination's small
// files. The first byte chooses the reader (Setgradient.opt, FuzzyOrder.txt
// or FuzzyKeep.txt), the rest is the file's text. Settings always come out
// within their ranges; an accepted order or choice names only columns of
// the matrix, by their own names, each at most once.
#include "setgradient/FuzzyFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::vector<std::string> columns = {"Elevation", "Moisture", "Soil", "pH"};
    setgradient::Refusal refusal;
    std::vector<setgradient::Variable> variables;
    auto named = [&](const setgradient::Variable& v) {
        return v.column >= 0 && static_cast<std::size_t>(v.column) < columns.size() &&
               columns[static_cast<std::size_t>(v.column)] == v.name;
    };
    switch (data[0] % 3) {
    case 0: {
        const setgradient::Settings s = setgradient::parseSettings(text);
        if (s.source < 1 || s.source > 2 || s.runs < 11 || s.runs > 15999 || s.seed < 0 || s.seed > 9999)
            std::abort();
        break;
    }
    case 1: {
        std::int32_t count = 0;
        if (setgradient::parseOrder(text, columns, count, variables, refusal)) {
            if (count < 1 || static_cast<std::size_t>(count) > variables.size() ||
                variables.size() > columns.size())
                std::abort();
            for (const auto& v : variables)
                if (!named(v))
                    std::abort();
        } else if (refusal.message.empty() || refusal.line < 1) {
            std::abort();
        }
        break;
    }
    default:
        if (setgradient::parseKeep(text, columns, variables, refusal)) {
            if (variables.empty())
                std::abort();
            for (std::size_t k = 0; k < variables.size(); ++k)
                if (!named(variables[k]) || (k > 0 && variables[k].column <= variables[k - 1].column))
                    std::abort();
        } else if (refusal.message.empty() || refusal.line < 1) {
            std::abort();
        }
    }
    return 0;
}
