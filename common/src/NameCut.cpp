/*
 * Shortens names to a byte length and tells apart, with a "~n" ending, those that were different
 * as written but now look alike. A first pass cuts and trims the long names and gathers all
 * results in taken; the second goes through them in order, lets the first holder keep its name and
 * changes later ones. The list is changed in place, and the returned fates match it by index.
 */
#include "tavrel/NameCut.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace tavrel::names {

namespace {

// Bytes are compared unsigned, so non-ASCII bytes, negative in a signed char, are not trimmed.
std::string_view nameTrimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

std::vector<NameFate> CutKeepingApart(std::vector<std::string>& names, std::size_t length,
                                      const std::vector<std::string>* originals) {
    std::vector<NameFate> fates(names.size(), NameFate::Kept);
    std::vector<std::string> before;
    if (!originals)
        before = names;
    const std::vector<std::string>& whole = originals ? *originals : before;
    std::unordered_set<std::string> taken;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].size() > length) {
            names[i] = std::string(nameTrimmed(std::string_view(names[i]).substr(0, length)));
            fates[i] = NameFate::Cut;
        }
        taken.insert(names[i]);
    }
    // The first name as written behind each name.
    std::unordered_map<std::string, std::size_t> owner;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty())
            continue;
        const auto [it, fresh] = owner.emplace(names[i], i);
        if (fresh || i >= whole.size() || it->second >= whole.size() || whole[it->second] == whole[i])
            continue;
        for (std::size_t n = 2;; ++n) {
            const std::string ending = "~" + std::to_string(n);
            if (ending.size() >= length)
                break; // cannot happen for 12-byte names and any real list
            // With length 12, "Acer saccharinum" and "Acer saccharum" both become "Acer sacchar";
            // the second then becomes "Acer sacch~2", again 12 bytes.
            std::string candidate(nameTrimmed(std::string_view(names[i]).substr(0, length - ending.size())));
            candidate += ending;
            if (taken.insert(candidate).second) {
                names[i] = std::move(candidate);
                owner.emplace(names[i], i);
                fates[i] = NameFate::MadeUnique;
                break;
            }
        }
    }
    return fates;
}

} // namespace tavrel::names
