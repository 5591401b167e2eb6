#include "traitenvlink/TraitEnvLinkRun.h"

#include "calc/SettingsText.h"

#include <vector>

namespace traitenvlink {

LinkSettings parseLinkSettings(const std::string& text) {
    LinkSettings s;
    const std::vector<std::string> lines = calc::settingsLines(text);
    auto at = [&](std::size_t number, std::int32_t& v, std::int32_t lo, std::int32_t hi) {
        std::int32_t x = 0;
        if (number <= lines.size() && calc::readWholeNumber(lines[number - 1], x) && x >= lo && x <= hi)
            v = x;
    };
    at(4, s.source, 1, 2);
    at(6, s.seed, 1, 9999);
    at(8, s.runs, 1, 15999);
    at(10, s.model, 1, 6);
    at(12, s.adjustment, 1, 3);
    return s;
}

} // namespace traitenvlink
