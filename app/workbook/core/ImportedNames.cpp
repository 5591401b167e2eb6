#include "workbook/core/ImportedNames.h"

#include "tavrel/Cp1252.h"
#include "workbook/core/MatrixSheetTransfer.h"

#include <unordered_set>

namespace tavrel::app {

std::vector<std::string> ImportedNames::settle(const std::vector<std::string>& pieces) {
    std::vector<std::string> names;
    names.reserve(pieces.size());
    // The original (as written) behind each name, to tell a join made here
    // from names that were equal in the file.
    std::vector<std::string_view> originals;
    originals.reserve(pieces.size());
    std::unordered_set<std::string> taken;
    for (const std::string& piece : pieces) {
        const std::string_view whole = TrimmedPiece(piece);
        names.emplace_back(TrimmedPiece(cp1252::cut(whole, NameLength)));
        originals.push_back(whole);
        taken.insert(names.back());
    }
    // First original seen for each name.
    std::unordered_map<std::string, std::string_view> owner;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty())
            continue;
        const std::string_view whole = originals[i];
        const auto [it, fresh] = owner.emplace(names[i], whole);
        bool unique = false;
        if (!fresh && it->second != whole) {
            // Joined by the cut or the conversion: a new ending, free in the list.
            for (int n = 2;; ++n) {
                const std::string ending = "~" + std::to_string(n);
                std::string candidate(TrimmedPiece(cp1252::cut(names[i], NameLength - ending.size())));
                candidate += ending;
                if (taken.insert(candidate).second) {
                    names[i] = std::move(candidate);
                    owner.emplace(names[i], whole);
                    break;
                }
            }
            unique = true;
        }
        const std::string* written = nullptr;
        if (lossy_) {
            const auto lost = lossy_->find(std::string(whole));
            if (lost != lossy_->end())
                written = &lost->second;
        }
        if (written)
            unconvertible_.push_back({*written, cp1252::toUtf8(names[i]), unique});
        else if (whole.size() > NameLength || unique)
            cut_.push_back({cp1252::toUtf8(whole), cp1252::toUtf8(names[i]), unique});
    }
    return names;
}

} // namespace tavrel::app
