/*
 * Splits paths, picks start folders for dialogs, guards the names of work files, tests folders,
 * writes and converts files and pads text. The path functions rest on `nameStart`, so they agree
 * on where the folder ends and the name begins. Start folders fall through a chain: the folder of
 * a given file, then the last used one, the user's data folder and the documents folder. Functions
 * that touch the disk report failure by their result, and whole-file writes go through
 * ReplacingFile.
 */
#include "base/core/FileUtils.h"

#include "base/core/ProgressSink.h"
#include "tavrel/ReplacingFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrel::app {
namespace {

// Only '/' separates folders here, so a path written with backslashes counts as one bare name.
std::size_t nameStart(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// Names must be in capitals, since they are compared with an upper-cased name. The array size must
// match the list: too many names do not compile, and too few leave empty entries that would match
// a path ending in '/'.
constexpr std::array<std::string_view, 39> kReservedNames = {
    "WORK.QEL",     "TEMP.QEL",     "WORK.CSV",    "TEMP.CSV",    "WORK2.QEL",    "TEMP2.QEL",
    "WORK2.CSV",    "TEMP2.CSV",    "WORK3.QEL",   "TEMP3.QEL",   "WORK3.CSV",    "TEMP3.CSV",
    "GRAPHROW.GPH", "GRAPHCOL.GPH", "RESULT.TXT",  "DECO.FIL",    "TAVREL.ERR",   "CHOICES.TMP",
    "PICT.TMP",     "TEMP.FIL",     "TAVREL7.INI", "TAVREL7.OPT", "ADVISOR7.OPT", "DENDPREP.DEN",
    "DENDPREP.TWD", "SPPAREA.SPA",  "DOMIN.QEL",   "STRESS.STR",  "TEMP.STR",     "GROUPS.TMP",
    "GROUPS2.TMP",  "QUERIES7.TXT", "DISTRIB.GR",  "CONFIG1.GPH", "CONFIG2.GPH",  "CONFIG3.GPH",
    "CONFIG4.GPH",  "CONFIG5.GPH",  "CONFIG6.GPH",
};

// Compared as written, without upper-casing, so "work.qel" does not match here although it is
// reserved above.
constexpr std::array<std::string_view, 6> kCopyNames = {
    "WORK.QEL", "WORK2.QEL", "WORK3.QEL", "RESULT.TXT", "GRAPHROW.GPH", "GRAPHCOL.GPH",
};

} // namespace

// The dot must lie in the name itself: "/data.v2/spec" stays whole, while "/data/a.tar.gz" loses
// only ".gz".
std::string RemoveFileExt(std::string_view path) {
    const std::size_t start = nameStart(path);
    const auto dot = path.find_last_of('.');
    if (dot == std::string_view::npos || dot < start)
        return std::string(path);
    return std::string(path.substr(0, dot));
}

std::string FileTitle(std::string_view path) {
    return RemoveFileExt(ExtractFileName(path));
}

std::string ExtractFileName(std::string_view path) {
    return std::string(path.substr(nameStart(path)));
}

std::string UpperFileName(std::string_view path) {
    std::string name = ExtractFileName(path);
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// Accepts the Windows forms too: "C:\data" is absolute, but "C:data", which depends on the drive's
// current folder, is not.
bool IsAbsolutePath(std::string_view path) {
    if (!path.empty() && (path.front() == '/' || path.front() == '\\'))
        return true;
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return path.size() >= 3 && letter(path[0]) && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
}

// The '/' stays with the folder, so this part and ExtractFileName joined give the path back. A
// bare name gives an empty text.
std::string ExtractFilePath(std::string_view path) {
    return std::string(path.substr(0, nameStart(path)));
}

// An empty folder stays empty; adding '/' would turn it into the root folder.
std::string IncludeTrailingSeparator(std::string_view folder) {
    std::string out(folder);
    if (!out.empty() && out.back() != '/')
        out += '/';
    return out;
}

// A path without a folder clears the last folder, and GetDefaultFolder then moves on to the user's
// data folder.
void SetLastFolder(AppFolders& folders, std::string_view path) {
    folders.lastFolder = ExtractFilePath(path);
}

std::string GetDefaultFolder(const AppFolders& f) {
    // A folder that is gone would leave the dialog to start wherever the
    // program was started, the root folder for a program a desktop starts.
    std::error_code ec;
    // The overload with an error code returns false for a folder that cannot be examined, where
    // the other one would throw.
    if (!f.lastFolder.empty() && std::filesystem::is_directory(f.lastFolder, ec))
        return f.lastFolder;
    if (!f.userDataFolder.empty() && std::filesystem::is_directory(f.userDataFolder, ec))
        return f.userDataFolder;
    // The last resort is returned without a test, so callers may get a folder that does not exist.
    return f.documentsFolder;
}

std::string FolderOfFile(const AppFolders& folders, std::string_view path) {
    // A bare name (a work file's, which a module run leaves in the options
    // file) has no folder: taken as it stands, a dialog would open at the
    // root. A folder that is gone, or one written on another system, is no
    // place to start either.
    const std::string folder = ExtractFilePath(path);
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec))
        return GetDefaultFolder(folders);
    return folder;
}

std::string FirstListEntry(const std::vector<std::string>& list) {
    return list.empty() ? std::string() : list.front();
}

// An empty list becomes an empty path, for which FolderOfFile gives the default folder.
std::string FolderOfFirstEntry(const AppFolders& folders, const std::vector<std::string>& list) {
    return FolderOfFile(folders, FirstListEntry(list));
}

std::string FileNameOfFirstEntry(const std::vector<std::string>& list) {
    return list.empty() ? std::string() : ExtractFileName(list.front());
}

bool IsReservedWorkFileName(std::string_view path) {
    const std::string name = UpperFileName(path);
    return std::find(kReservedNames.begin(), kReservedNames.end(), name) != kReservedNames.end();
}

bool IsReservedCopyName(std::string_view path) {
    const std::string name = ExtractFileName(path);
    return std::find(kCopyNames.begin(), kCopyNames.end(), name) != kCopyNames.end();
}

// Finds out by really creating a file, which also takes in read-only file systems and access rules
// that the permission bits do not show.
bool IsFolderWritable(std::string_view folder) {
    std::string dir(folder);
    // Stops at one character so that "/" itself is kept.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    if (dir.empty())
        return false;
    int fd = -1;
#ifdef O_TMPFILE
    // An unnamed file: nothing can be left behind, even after a crash.
    fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    // These three codes can mean that the system or file system does not support unnamed files, so
    // the named probe below decides. Other errors, such as EACCES or EROFS, are already the
    // answer.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return false;
#endif
    std::string probe = dir + "/xzvcnbmn.XXXXXX";
    // `mkstemp` writes the chosen name over the X's in `probe`, so the unlink below removes the
    // file that was really made.
    fd = ::mkstemp(probe.data());
    if (fd < 0)
        return false;
    ::unlink(probe.c_str());
    ::close(fd);
    return true;
}

// `state` tells the two failures apart: `exists` false for a missing folder, `exists` true with
// `writable` false for one that takes no files. It is reset first, so nothing of an earlier check
// remains.
bool CheckWorkFolder(const AppFolders& folders, WorkFolderState& state) {
    state = {};
    try {
        std::string folder = folders.workFolder;
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        std::error_code ec;
        if (folder.empty() || !std::filesystem::is_directory(folder, ec))
            return false;
        state.exists = true;
        state.writable = IsFolderWritable(folder);
        return state.writable;
    } catch (...) {
        return false;
    }
}

bool WriteFileReplacing(const std::string& path, std::string_view text, std::string* reason) {
    ReplacingFile file{std::filesystem::path(path)};
    // Each step runs only when the one before it worked, so a failed write is not committed.
    const bool ok = file.open() && file.write(text) && file.commit();
    // EIO stands in when no error number was recorded, since strerror(0) would describe a success.
    if (!ok && reason)
        *reason = std::strerror(file.error() != 0 ? file.error() : EIO);
    return ok;
}

bool AppendFileRaw(const std::string& source, const std::string& target) {
    std::FILE* in = std::fopen(source.c_str(), "rb");
    if (!in)
        return false;
    std::FILE* out = std::fopen(target.c_str(), "ab");
    if (!out) {
        std::fclose(in);
        return false;
    }
    // 2,049-byte blocks as the original routine copied; any size would do.
    char block[2049];
    bool ok = true;
    for (;;) {
        const std::size_t got = std::fread(block, 1, sizeof block, in);
        if (got == 0) {
            // A count of 0 means either the end of the file or a read error; only ferror tells
            // which.
            ok = !std::ferror(in);
            break;
        }
        if (std::fwrite(block, 1, got, out) != got) {
            ok = false;
            break;
        }
    }
    std::fclose(in);
    // Closing flushes what is still buffered, so a full disk may show only here.
    if (std::fclose(out) != 0)
        ok = false;
    return ok;
}

std::string DotToLocalDecimal(std::string_view text, char decimal) {
    std::string out(text);
    const auto pos = out.find('.');
    if (pos != std::string::npos)
        out[pos] = decimal;
    return out;
}

// Changes only the first separator: "1,2,3" becomes "1.2,3", which a check of the whole text then
// refuses.
std::string LocalDecimalToDot(std::string_view text, char decimal) {
    std::string out(text);
    const auto pos = out.find(decimal);
    if (pos != std::string::npos)
        out[pos] = '.';
    return out;
}

// Works on the whole file in memory and writes once at the end, so stopping midway leaves the file
// as it was. Once `start` has succeeded, every return must be preceded by `finish`.
bool ConvertFileSeparators(const std::string& file, bool toDots, char decimal, char list,
                           ProgressSink& progress) {
    if (!progress.start("Converting " + ExtractFileName(file)))
        return false;
    std::string bytes;
    {
        std::FILE* in = std::fopen(file.c_str(), "rb");
        if (!in) {
            progress.finish();
            return false;
        }
        char block[65536];
        std::size_t got;
        while ((got = std::fread(block, 1, sizeof block, in)) > 0)
            bytes.append(block, got);
        const bool bad = std::ferror(in);
        std::fclose(in);
        if (bad) {
            progress.finish();
            return false;
        }
    }
    const std::size_t n = bytes.size();
    // With ',' for decimals and ';' for lists, "1,5;2" becomes "1.5,2" and back again. Each byte
    // is changed at most once in a single pass; replacing '.' and then ',' in two passes would
    // turn "1.5,2" into "1;5;2".
    const char fromDecimal = toDots ? decimal : '.';
    const char toDecimal = toDots ? '.' : decimal;
    const char fromList = toDots ? list : ',';
    const char toList = toDots ? ',' : list;
    int lastPercent = -1;
    for (std::size_t i = 0; i < n; ++i) {
        // An empty file does not enter the loop, so there is no division by zero. Progress is
        // reported only when the percentage changes, from 0 up to at most 990.
        const int percent = static_cast<int>(i * 100 / n);
        if (percent != lastPercent) {
            lastPercent = percent;
            if (!progress.step(percent * 10)) {
                progress.finish();
                return false;
            }
        }
        char& c = bytes[i];
        if (c == fromDecimal)
            c = toDecimal;
        else if (c == fromList)
            c = toList;
    }
    // A failed write never leaves a half-converted file.
    const bool ok = tavrel::ReplacingFile::writeWhole(file, bytes);
    progress.finish();
    return ok;
}

std::string PadName12(std::string_view text) {
    return PadRight(text, 12);
}

// Counts bytes and does not cut, so a longer text comes back whole and can push later columns to
// the right.
std::string PadRight(std::string_view text, std::size_t width) {
    std::string out(text);
    if (out.size() < width)
        out.append(width - out.size(), ' ');
    return out;
}

std::string PadLeft(std::string_view text, std::size_t width) {
    std::string out;
    if (text.size() < width)
        out.assign(width - text.size(), ' ');
    out += text;
    return out;
}

std::string TitleBanner(std::string_view text) {
    // Signed, so that a text longer than 76 gives a negative lead instead of a huge one. For 11
    // characters the lead is 32; with the text and two blanks that makes 45, and 33 stars fill the
    // line to 78. A longer text gets no stars and exceeds 78.
    const long lead = (76 - static_cast<long>(text.size())) / 2;
    std::string line;
    if (lead > 0)
        line.assign(static_cast<std::size_t>(lead), '*');
    line += ' ';
    line += text;
    line += ' ';
    if (line.size() < 78)
        line.append(78 - line.size(), '*');
    return line;
}

} // namespace tavrel::app
