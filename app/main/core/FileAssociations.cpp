/*
 * Builds the texts of a MIME package and a desktop entry in memory and passes each to one helper,
 * which creates the file when it is absent. The helper writes to a temporary name and renames it,
 * and adds to a counter that the caller lends by reference. The package goes first, and a failure
 * there ends the work before the desktop entry, which refers to the MIME types the package
 * defines.
 */
#include "main/core/FileAssociations.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace tavrel::app {
namespace {

bool writeIfMissing(const fs::path& file, const std::string& text, int& written) {
    std::error_code ec;
    // A file already there counts as success but leaves the counter alone, so a second run over
    // the same folder returns 0.
    if (fs::exists(file, ec))
        return true;
    // The error code is not tested here: without the folder the stream below fails to open, and
    // that gives the false.
    fs::create_directories(file.parent_path(), ec);
    // The temporary file lies in the same folder, so a partly written text does not appear under
    // the final name. One left by an earlier failure is truncated and used again.
    const fs::path tmp = fs::path(file).concat(".part");
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out << text;
        // Flushing before the rename brings out errors such as a full disk while the final name is
        // still untouched.
        if (!out.flush())
            return false;
    }
    fs::rename(tmp, file, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    ++written;
    return true;
}

// A path in a desktop entry's Exec key: reserved characters are escaped and
// the whole is quoted, so a folder name with blanks or quotes stays one
// argument.
std::string quoteExec(const std::string& path) {
    std::string out = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        // A percent sign starts a field code such as %f in an Exec key, so a literal one is
        // doubled: 50%/tavrel becomes "50%%/tavrel".
        if (c == '%')
            out += '%';
        out += c;
    }
    return out + "\"";
}

} // namespace

bool& FileAssociationsEnabled() {
    // WriteFileAssociations does not look at this switch, so its caller has to test it first.
    static bool enabled = true;
    return enabled;
}

int WriteFileAssociations(const std::string& dataHome, const std::string& programPath) {
    const fs::path home(dataHome);
    int written = 0;
    const std::string mime = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                             "  <mime-type type=\"application/x-tavrel-project\">\n"
                             "    <comment>Project file extension</comment>\n"
                             "    <glob pattern=\"*.7prj\"/>\n"
                             "  </mime-type>\n"
                             "  <mime-type type=\"application/x-tavrel-qel\">\n"
                             "    <comment>Qel file extension</comment>\n"
                             "    <glob pattern=\"*.qel\"/>\n"
                             "  </mime-type>\n"
                             "  <mime-type type=\"application/x-tavrel-graph\">\n"
                             "    <comment>Graph file extension</comment>\n"
                             "    <glob pattern=\"*.gph\"/>\n"
                             "  </mime-type>\n"
                             "</mime-info>\n";
    const std::string desktop = "[Desktop Entry]\n"
                                "Type=Application\n"
                                "Name=Tavrel\n"
                                "Comment=Multivariate analysis of ecological community data\n"
                                "Exec=" +
                                quoteExec(programPath) +
                                " %f\n"
                                "Terminal=false\n"
                                "Categories=Science;Education;\n"
                                "MimeType=application/x-tavrel-project;application/x-tavrel-qel;"
                                "application/x-tavrel-graph;\n";
    if (!writeIfMissing(home / "mime" / "packages" / "tavrel.xml", mime, written))
        return -1;
    // If this second write fails, the first file stays in place and -1 hides that it was written.
    // A later call finds it and goes on to the missing one.
    if (!writeIfMissing(home / "applications" / "tavrel.desktop", desktop, written))
        return -1;
    return written;
}

} // namespace tavrel::app
