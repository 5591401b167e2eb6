/*
 * Keeps six fixed rows of files to save and works out for each a target name and a colour that
 * decides its fate. makeSaveNames fills saveName and exists for rows that hold a current file;
 * renameRow then changes a single name, and does nothing to a row that has none yet. color and
 * saveCount only read these stored values and the two flags, so the disk is asked solely through
 * ExistsFn, at the moment a name is set.
 */
#include "main/core/SaveAllTable.h"

namespace tavrel::app {

namespace {

// The three arrays share the row number as index, so a change of row order has to be made in all
// of them.
constexpr const char* kHeads[SaveAllTable::RowCount] = {
    "Main:", "Second:", "Traits:", "Graph Row:", "Graph Col:", "Result:"};
constexpr const char* kWords[SaveAllTable::RowCount] = {"Main", "Second", "Traits", "Row", "Col", "Result"};
constexpr const char* kExtensions[SaveAllTable::RowCount] = {"qel", "qel", "qel", "gph", "gph", "txt"};

bool validRow(int row) {
    return row >= 0 && row < SaveAllTable::RowCount;
}

std::string folderOf(const std::string& path) {
    const std::size_t cut = path.find_last_of('/');
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

} // namespace

const char* SaveAllTable::rowHead(int row) {
    return validRow(row) ? kHeads[row] : "";
}
const char* SaveAllTable::rowWord(int row) {
    return validRow(row) ? kWords[row] : "";
}
const char* SaveAllTable::rowExtension(int row) {
    return validRow(row) ? kExtensions[row] : "";
}

SaveAllColor SaveAllTable::CellColor(bool exists, bool overwrite, bool onlyUnsaved, bool marked) {
    // A file saved before is left alone when only unsaved files are wanted;
    // otherwise an existing target is refused unless it may be overwritten.
    if (onlyUnsaved && !marked)
        return SaveAllColor::None;
    // With overwrite off, a marked row whose target exists is Red; an unmarked one gets this far
    // only when onlyUnsaved is off.
    if (exists && !overwrite)
        return SaveAllColor::Red;
    return SaveAllColor::Green;
}

void SaveAllTable::makeSaveNames(const std::string& folder, const std::string& baseName,
                                 const ExistsFn& exists) {
    for (int row = 0; row < RowCount; ++row) {
        SaveAllRow& r = rows[row];
        // Cleared first, so that a row which has lost its file keeps no stale name and color gives
        // None for it.
        r.saveName.clear();
        r.exists = false;
        if (baseName.empty() || r.current.empty())
            continue;
        // Folder "/d/" and base name "Oak" give row 3 the name "/d/OakRow.gph"; no separator is
        // added here.
        r.saveName = folder + baseName + kWords[row] + "." + kExtensions[row];
        r.exists = exists(r.saveName);
    }
}

void SaveAllTable::renameRow(int row, const std::string& fileName, const ExistsFn& exists) {
    if (!validRow(row) || rows[row].saveName.empty() || fileName.empty())
        return;
    SaveAllRow& r = rows[row];
    r.saveName = folderOf(r.saveName) + fileName;
    r.exists = exists(r.saveName);
}

SaveAllColor SaveAllTable::color(int row) const {
    if (!validRow(row) || rows[row].saveName.empty())
        return SaveAllColor::None;
    const SaveAllRow& r = rows[row];
    return CellColor(r.exists, overwrite, onlyUnsaved, r.marked);
}

int SaveAllTable::markedCount() const {
    int n = 0;
    // A mark on a row without a current file does not count.
    for (const SaveAllRow& r : rows)
        n += !r.current.empty() && r.marked;
    return n;
}

int SaveAllTable::saveCount() const {
    int n = 0;
    for (int row = 0; row < RowCount; ++row)
        n += color(row) == SaveAllColor::Green;
    return n;
}

std::string CountText(int n, const char* noun, const char* tail) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s") + tail;
}

} // namespace tavrel::app
