#include "workbook/core/ImportedNames.h"

#include "tavrel/Cp1252.h"
#include "tavrel/NameCut.h"
#include "workbook/core/MatrixSheetTransfer.h"

namespace tavrel::app {

std::vector<std::string> ImportedNames::settle(const std::vector<std::string>& pieces) {
    std::vector<std::string> names;
    names.reserve(pieces.size());
    for (const std::string& piece : pieces)
        names.emplace_back(TrimmedPiece(piece));
    const std::vector<std::string> whole = names;
    const std::vector<tavrel::names::NameFate> fates = tavrel::names::CutKeepingApart(names, NameLength);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool unique = fates[i] == tavrel::names::NameFate::MadeUnique;
        const std::string* written = nullptr;
        if (lossy_) {
            const auto lost = lossy_->find(whole[i]);
            if (lost != lossy_->end())
                written = &lost->second;
        }
        if (written)
            unconvertible_.push_back({*written, cp1252::toUtf8(names[i]), unique});
        else if (fates[i] != tavrel::names::NameFate::Kept)
            cut_.push_back({cp1252::toUtf8(whole[i]), cp1252::toUtf8(names[i]), unique});
    }
    return names;
}

} // namespace tavrel::app
