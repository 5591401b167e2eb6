/*
 * Hands out codes from 1 upwards for category names, taking names that differ just in case as one.
 * The lookup in byGiven_ uses the full folded name; a new name is then cut to MaxCategoryNameBytes
 * and checked against inFile_, so the stored names stay distinct too.
 */
#include "tavrel/CategoryList.h"

#include "tavrel/Cp1252.h"
#include "tavrel/QelFormat.h"

namespace tavrel::qel {

namespace {

std::string folded(std::string_view text) {
    std::string key(text);
    for (char& c : key)
        c = static_cast<char>(foldCase1252(static_cast<unsigned char>(c)));
    return key;
}

std::string_view trimmedRight(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

std::uint32_t CategoryList::code(std::string_view name) {
    std::string key = folded(name);
    if (const auto found = byGiven_.find(key); found != byGiven_.end())
        return found->second;
    std::string inFile(cp1252::cut(name, MaxCategoryNameBytes));
    const bool cut = inFile.size() < name.size();
    if (cut)
        inFile = std::string(trimmedRight(inFile)); // no blank left at the cut
    bool madeUnique = false;
    // The ending "~2" needs two bytes, so the name is cut again to two below the limit; if that is
    // taken too, "~3" is tried.
    for (std::size_t n = 2; inFile_.count(folded(inFile)) != 0; ++n) {
        const std::string ending = "~" + std::to_string(n);
        inFile = std::string(trimmedRight(cp1252::cut(name, MaxCategoryNameBytes - ending.size()))) + ending;
        madeUnique = true;
    }
    const auto code = static_cast<std::uint32_t>(names_.size() + 1);
    if (cut || madeUnique)
        cuts_.push_back({std::string(name), inFile, madeUnique});
    inFile_.emplace(folded(inFile), code);
    byGiven_.emplace(std::move(key), code);
    names_.push_back(std::move(inFile));
    return code;
}

} // namespace tavrel::qel
