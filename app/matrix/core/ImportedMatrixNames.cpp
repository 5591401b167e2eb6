#include "matrix/core/ImportedMatrixNames.h"

#include "base/core/FileUtils.h"

#include "matrix/core/TChildParams.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace tavrel::app {

namespace {

const ImportedMatrixName* importedName(const TChildParams& slot) {
    if (slot.slotNumber > TraitsSlot)
        return nullptr;
    const ImportedMatrixName& name = ImportedMatrixNames()[slot.slotNumber];
    return !name.from.empty() && !slot.path.empty() && slot.path == name.as ? &name : nullptr;
}

// The file's size and last write time: a save or a rewrite changes them.
std::string fileStamp(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return {};
    const auto time = std::filesystem::last_write_time(path, error);
    if (error)
        return {};
    return std::to_string(size) + ":" + std::to_string(time.time_since_epoch().count());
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

void KeepImportedCells(ImportedMatrixName& name, ImportedCells cells) {
    name.cells = std::move(cells);
    name.cellsStamp = name.cells.rows.empty() || name.as.empty() ? std::string() : fileStamp(name.as);
}

const ImportedCells* ImportedCellsOf(const TChildParams& slot) {
    const ImportedMatrixName* name = importedName(slot);
    if (!name || slot.editing || name->cells.rows.empty() || name->cellsStamp.empty() ||
        fileStamp(slot.path) != name->cellsStamp)
        return nullptr;
    return &name->cells;
}

} // namespace tavrel::app
