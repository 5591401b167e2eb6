/*
 * Checks module names against a fixed list and derives library paths and add-in entry names from
 * plain strings, without touching the file system itself.
 */
#include "main/core/ModuleTable.h"

#include "base/core/FileUtils.h"

#include <algorithm>
#include <cctype>

namespace tavrel::app {

// The list must fill all CalcModuleCount places: a missing name would leave a null pointer, which
// IsCalcModule must not compare with a string_view.
const std::array<const char*, CalcModuleCount> CalcModuleNames = {
    "ENDPOINTORD7", "CONSTRORD7",  "HIERJOIN7",     "DATACONVERT7", "DETRENDORD7",     "DISTWRITER7",
    "FREQCURVES7",  "RANKCURVES7", "BATCHHARVEST7", "FIDELVAL7",    "MATCORRTEST7",    "MATMULTIPLY7",
    "BLOCKPERM7",   "GROUPPERM7",  "RANKSCALING7",  "PRINCAXES7",   "PRINCOORDS7",     "DISTVARIANCE7",
    "DATASKETCH7",  "MARGINSUM7",  "PLACEROWS7",    "PERMUTEDATA7", "TAXALISTS7",      "ACCUMCURVES7",
    "LISTDIGEST7",  "DATAMODIFY7", "DIVISPLIT7",    "ADVISORCORE7", "TRAITDIVERSITY7", "SETGRADIENT",
    "TRAITENVLINK", "GRIDTOPLOT7"};

bool IsCalcModule(std::string_view name) {
    return std::any_of(CalcModuleNames.begin(), CalcModuleNames.end(),
                       [name](const char* entry) { return name == entry; });
}

std::string ModuleLibraryPath(std::string_view programFolder, std::string_view module) {
    std::string path(programFolder);
    // "PRINCAXES7" becomes "princaxes7.so" after the folder. The cast to unsigned char is needed
    // because tolower is undefined for negative char values.
    for (char c : module)
        path += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    path += ".so";
    return path;
}

bool IsAddInLibrary(std::string_view path) {
    const std::string name = UpperFileName(path);
    // The length test demands a name before the extension, so a file called just ".so" does not
    // count.
    return name.size() > 3 && name.compare(name.size() - 3, 3, ".SO") == 0;
}

std::string AddInEntryName(std::string_view path) {
    std::string name = UpperFileName(path);
    const std::size_t ext = name.find(".SO");
    if (ext != std::string::npos)
        name.erase(ext, 3);
    return name;
}

} // namespace tavrel::app
