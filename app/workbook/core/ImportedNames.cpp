#include "workbook/core/ImportedNames.h"

#include "tavrel/Cp1252.h"
#include "tavrel/NameCut.h"
#include "workbook/core/MatrixSheetTransfer.h"

#include <algorithm>
#include <unordered_set>

namespace tavrel::app {

std::vector<std::string> ImportedNames::settle(const std::vector<std::string>& pieces,
                                               const std::vector<std::string>* written) {
    if (written && written->size() != pieces.size())
        written = nullptr;
    std::vector<std::string> names;
    names.reserve(pieces.size());
    for (const std::string& piece : pieces)
        names.emplace_back(TrimmedPiece(piece));
    const std::vector<std::string> whole = names;
    // Each name as written, where the conversion lost characters of it.
    std::vector<std::string> lost(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (written) {
            if ((*written)[i].empty())
                continue;
            bool dropped = false;
            const std::string_view asWritten = TrimmedPiece((*written)[i]);
            (void)cp1252::fromUtf8(asWritten, dropped);
            if (dropped)
                lost[i] = std::string(asWritten);
        } else if (lossy_) {
            const auto found = lossy_->find(whole[i]);
            if (found != lossy_->end())
                lost[i] = found->second;
        }
    }
    const bool anyLost =
        std::any_of(lost.begin(), lost.end(), [](const std::string& t) { return !t.empty(); });
    // Names told apart by their text as written: a lost name compares by
    // its UTF-8 text, any other by its own.
    std::vector<std::string> apart;
    if (anyLost) {
        apart.reserve(names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            apart.push_back(lost[i].empty() ? cp1252::toUtf8(whole[i]) : lost[i]);
    }
    const std::vector<tavrel::names::NameFate> fates =
        tavrel::names::CutKeepingApart(names, NameLength, anyLost ? &apart : nullptr);
    // Each change once: a name written several times in the file (and so
    // left equal) is listed at its first place.
    std::unordered_set<std::string> listed;
    const auto firstTime = [&listed](const NameChange& change) {
        return listed.insert(change.original + '\0' + change.became).second;
    };
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool unique = fates[i] == tavrel::names::NameFate::MadeUnique;
        if (!lost[i].empty()) {
            NameChange change{lost[i], cp1252::toUtf8(names[i]), unique};
            if (firstTime(change))
                unconvertible_.push_back(std::move(change));
        } else if (fates[i] != tavrel::names::NameFate::Kept) {
            NameChange change{cp1252::toUtf8(whole[i]), cp1252::toUtf8(names[i]), unique};
            if (firstTime(change))
                cut_.push_back(std::move(change));
        }
    }
    return names;
}

} // namespace tavrel::app
