/*
 * Chooses between a slot's own file name and that of its import by comparing the slot's path with
 * the shared table on every call, so a slot that moves on to another file shows its own name again
 * although its entry is still there.
 */
#include "matrix/core/ImportedMatrixNames.h"

#include "base/core/FileUtils.h"

#include "matrix/core/TChildParams.h"

namespace tavrel::app {

namespace {

const ImportedMatrixName* importedName(const TChildParams& slot) {
    if (slot.slotNumber > TraitsSlot)
        return nullptr;
    const ImportedMatrixName& name = ImportedMatrixNames()[slot.slotNumber];
    // Without the checks for empty strings, a slot with no file would match an unused entry, whose
    // `as` is empty too.
    return !name.from.empty() && !slot.path.empty() && slot.path == name.as ? &name : nullptr;
}

} // namespace

std::array<ImportedMatrixName, 3>& ImportedMatrixNames() {
    static std::array<ImportedMatrixName, 3> names;
    return names;
}

std::string ShownFilePath(const TChildParams& slot) {
    const ImportedMatrixName* name = importedName(slot);
    return name ? name->from : slot.path;
}

std::string ShownFileName(const TChildParams& slot) {
    const ImportedMatrixName* name = importedName(slot);
    if (!name)
        return slot.fileName;
    const std::string::size_type separator = name->from.find_last_of('/');
    return separator == std::string::npos ? name->from : name->from.substr(separator + 1);
}

std::string ExportProposalTitle(const TChildParams& slot, const std::string& lastExport) {
    const std::string title = FileTitle(ShownFilePath(slot));
    return title.empty() ? FileTitle(lastExport) : title;
}

} // namespace tavrel::app
