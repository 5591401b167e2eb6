/*
 * Reads the small file an update leaves behind and clears it away together with the downloaded
 * archive. ReadUpdateHandOver takes the installed version from the first line and the archive path
 * from the second; RemoveUpdateFiles uses that path, but deletes the archive only if
 * IsUpdateArchiveDeletable finds it directly in the work folder.
 */
#include "main/core/UpdateHandOver.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace tavrel::app {

namespace {

bool readLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line))
        return false;
    // The file is opened in binary mode, so a CR LF line end leaves its CR here.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// The canonical form of a folder, without a trailing separator, so that
// "/a/b/" and "/a/b" compare equal.
fs::path handOverFolder(const fs::path& folder, std::error_code& ec) {
    fs::path c = fs::weakly_canonical(folder, ec);
    if (!c.has_filename() && c != c.root_path())
        c = c.parent_path();
    return c;
}

} // namespace

UpdateHandOver ReadUpdateHandOver(const std::string& path) {
    UpdateHandOver result;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return result;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return result;
    // Set before any line is read: an empty file counts as opened, with both strings empty.
    result.opened = true;
    if (readLine(in, result.installedVersion))
        readLine(in, result.archivePath);
    return result;
}

bool IsUpdateArchiveDeletable(const std::string& archivePath, const std::string& workFolder) {
    if (archivePath.empty() || workFolder.empty())
        return false;
    std::error_code ec;
    const fs::path archive(archivePath);
    // symlink_status does not follow a link, so a link counts as an entry of its own; a directory
    // is refused.
    const fs::file_status status = fs::symlink_status(archive, ec);
    if (ec || !(fs::is_regular_file(status) || fs::is_symlink(status)))
        return false;
    // The folder that holds the entry itself (a link is judged by where it
    // lies, not by where it points).
    const fs::path absolute = fs::absolute(archive, ec);
    if (ec)
        return false;
    const fs::path parent = handOverFolder(absolute.parent_path(), ec);
    if (ec)
        return false;
    const fs::path work = handOverFolder(fs::path(workFolder), ec);
    // With work folder "/w/", "/w/up.zip" passes and "/w/sub/up.zip" does not.
    return !ec && parent == work;
}

bool RemoveUpdateFiles(const std::string& handOverPath, const UpdateHandOver& handOver,
                       const std::string& workFolder) {
    std::error_code ec;
    fs::remove(handOverPath, ec);
    if (IsUpdateArchiveDeletable(handOver.archivePath, workFolder))
        fs::remove(handOver.archivePath, ec);
    // Only the hand-over file decides the result; an archive left in place does not make it false.
    return !fs::exists(handOverPath, ec);
}

} // namespace tavrel::app
