/*
 * Maintains lists of paths with the newest first, and prepares them for display in a menu. Adding
 * moves or inserts an entry without looking at the disk; missing files are weeded out only by the
 * pruning step, which takes its existence test as a parameter.
 */
#include "base/core/RecentFileList.h"

#include "base/core/FileUtils.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace tavrel::app {
namespace {

// True for a path of a floppy drive, "A:..." or "B:...". Only paths that
// really begin with a drive letter are concerned.
bool isFloppyPath(std::string_view path) {
    // Tests the colon first, so "a:\x.qel" counts while "/a:/x.qel" does not.
    if (path.size() < 2 || path[1] != ':')
        return false;
    const char d = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    return d == 'A' || d == 'B';
}

bool endsWithWk1(const std::string& path) {
    if (path.size() < 4)
        return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".wk1";
}

} // namespace

void AddToRecentList(AppFolders& folders, int kind, RecentList& list, std::string_view path,
                     std::size_t maximum) {
    if (path.empty())
        return;
    if (kind != RecentNoMenu && !isFloppyPath(path))
        SetLastFolder(folders, path);
    AddToHistoryList(list, path, maximum);
}

void AddToHistoryList(RecentList& list, std::string_view path, std::size_t maximum) {
    if (path.empty())
        return;
    const auto it = std::find(list.begin(), list.end(), path);
    if (it != list.end()) {
        // Rotating just the range up to the found entry brings it to the front and keeps the
        // others in order: a, b, c with c added again becomes c, a, b.
        std::rotate(list.begin(), it, it + 1);
        return;
    }
    // The test comes before the insertion, so the list may grow to maximum + 1 entries: with a
    // maximum of 3, a list of 3 becomes 4 and then stays at 4. TrimRecentListForMenu makes the
    // exact cut.
    if (list.size() > maximum)
        list.pop_back();
    list.insert(list.begin(), std::string(path));
}

bool RecentFileExists(const std::string& path) {
    // With the error_code overload, a file system error does not throw out of the pruning loop.
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

void PruneRecentList(RecentList& list, const std::function<bool(const std::string&)>& exists) {
    // Going backwards means an erasure shifts only entries already checked. The decrement inside
    // the test lets the unsigned index reach 0 without wrapping into the loop body.
    for (std::size_t i = list.size(); i-- > 0;)
        if (!exists(list[i]) || endsWithWk1(list[i]))
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

void TrimRecentListForMenu(RecentList& list, std::size_t maximum,
                           const std::function<bool(const std::string&)>& exists) {
    // Pruning comes before the cut, so missing files do not take up places that later, existing
    // entries could fill.
    PruneRecentList(list, exists);
    if (list.size() > maximum)
        list.resize(maximum);
}

char RecentMenuKey(std::size_t n) {
    // n = 8 gives '9'; n = 9 gives 9 + 56 = 65, which is 'A'.
    return n <= 8 ? static_cast<char>('1' + n) : static_cast<char>(n + 56);
}

} // namespace tavrel::app
