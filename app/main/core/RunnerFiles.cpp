/*
 * Handles the small files around a run: stale outputs are listed and deleted beforehand, the
 * choices are written, and afterwards the error file is read and an interrupted report marked.
 * StaleOutputNames just builds bare names; DeleteFiles joins them to the folder and removes them.
 * Whole-file writes go through ReplacingFile, whose commit puts the new file in place, whereas the
 * interruption line is appended to the report directly. Failures come back as false, in several
 * functions with a reason text.
 */
#include "main/core/RunnerFiles.h"

#include "tavrel/ReplacingFile.h"
#include "tavrel/TextLines.h"
#include "tavrel/WorkFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
namespace wf = tavrel::workfiles;

namespace tavrel::app {

namespace {

std::string inFolder(const std::string& folder, std::string_view name) {
    // An empty folder gives the bare name, which the system takes in the current directory.
    if (folder.empty())
        return std::string(name);
    std::string path = folder;
    if (path.back() != '/')
        path += '/';
    path += name;
    return path;
}

bool removeIfPresent(const std::string& path) {
    if (::unlink(path.c_str()) == 0)
        return true;
    // A missing file counts as removed. On a real failure errno is still that of unlink, and
    // WriteChoicesFile turns it into its reason.
    return errno == ENOENT;
}

// Appends the whole of the file at `path` to `bytes`; false when it cannot
// be opened.
bool readWhole(const std::string& path, std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, n);
    std::fclose(file);
    return true;
}

} // namespace

bool WriteChoicesFile(const std::string& folder, const std::vector<ChoiceItem>& list, std::string* reason) {
    const std::string path = inFolder(folder, wf::ChoicesFile);
    // The old file goes before the new one is built, so a write that fails later cannot leave the
    // previous run's choices behind.
    if (!removeIfPresent(path)) {
        if (reason)
            *reason = std::strerror(errno);
        return false;
    }
    std::string text;
    for (const ChoiceItem& item : list) {
        if (!item.chosen)
            continue;
        text += item.name;
        text += "\r\n";
    }
    ReplacingFile file(path);
    if (file.open() && file.write(text) && file.commit())
        return true;
    // EIO stands in when the writer recorded no error number, so the reason does not read as
    // success.
    if (reason)
        *reason = std::strerror(file.error() != 0 ? file.error() : EIO);
    return false;
}

std::vector<std::string> StaleOutputNames(std::string_view module, const OutputCleanup& what) {
    std::vector<std::string> names;
    // Module names must match exactly; any other module gets just the shared names below.
    if (module == "RANKSCALING7") {
        names.emplace_back(wf::TempStressFile);
        names.emplace_back(wf::NmsChartFile);
        names.emplace_back(wf::NmsChart2File);
    } else if (module == "RANKCURVES7") {
        names.emplace_back(wf::DominanceMatrix);
    } else if (module == "FREQCURVES7") {
        names.emplace_back(wf::DistributionsFile);
    }
    names.emplace_back(wf::ErrorFile);
    names.emplace_back(wf::TempMatrix);
    names.emplace_back(wf::TempMatrix2);
    names.emplace_back(wf::TempMatrix3);
    // While the second slot is open its work file is kept, and so is the CSV counterpart further
    // down.
    if (!what.secondSlotOpen)
        names.emplace_back(wf::WorkMatrix2);
    if (what.graphExpected) {
        names.emplace_back(wf::GraphRowFile);
        names.emplace_back(wf::GraphColFile);
    }
    if (what.addInMode) {
        if (!what.secondSlotOpen)
            names.emplace_back("WORK2.CSV");
        names.emplace_back("TEMP.CSV");
        names.emplace_back("TEMP2.CSV");
        names.emplace_back("TEMP3.CSV");
    }
    return names;
}

bool DeleteFiles(const std::string& folder, const std::vector<std::string>& names, std::string* failed) {
    for (const std::string& name : names) {
        // Stops at the first file that resists, so the names after it have not been tried.
        if (!removeIfPresent(inFolder(folder, name))) {
            if (failed)
                *failed = name;
            return false;
        }
    }
    return true;
}

bool ForgetEarlierError(const std::string& folder) {
    return DeleteFiles(folder, {wf::ErrorFile});
}

std::string ErrorFileMessage(const std::string& path) {
    std::string bytes;
    // The result can be ignored: an unreadable file leaves `bytes` empty, which ends in the
    // general message.
    readWhole(path, bytes);
    std::string message;
    for (const std::string& line : SplitLines(bytes)) {
        message += line;
        message += '\r';
    }
    if (message.empty())
        return "Operation failed";
    return message;
}

bool RunWasInterrupted(const std::string& errorFile) {
    std::string bytes;
    if (!readWhole(errorFile, bytes))
        return false;
    for (std::string line : SplitLines(bytes)) {
        // Trailing blanks and carriage returns are dropped before the exact comparison, and a
        // match on any line is enough, not just the first.
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
            line.pop_back();
        if (line == "Program interrupted by user.")
            return true;
    }
    return false;
}

bool MarkReportInterrupted(const std::string& resultFile) {
    struct stat st {};
    // Without a regular file there is no report to mark, and that counts as success.
    if (::stat(resultFile.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return true;
    std::FILE* file = std::fopen(resultFile.c_str(), "r+b");
    if (!file)
        return false;
    // A report cut off inside a line gets its line end first.
    bool lineOpen = false;
    if (st.st_size > 0 && std::fseek(file, -1, SEEK_END) == 0) {
        const int last = std::fgetc(file);
        lineOpen = last != '\n' && last != EOF;
    }
    // Either way a blank line precedes the added text: a report ending in "abc" needs one line end
    // to finish that line and a second for the gap, one ending in '\n' just the second.
    std::string text = lineOpen ? "\r\n\r\n" : "\r\n";
    text += InterruptedReportLine;
    text += "\r\n";
    // Besides moving to the end, this seek is required by C between reading and writing on the
    // same update stream.
    bool ok =
        std::fseek(file, 0, SEEK_END) == 0 && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose stands first so that the file is closed even after a failed write; it also flushes,
    // so a full disk may show only here.
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

bool CopyFileKeepingDate(const std::string& source, const std::string& destination) {
    std::string reason;
    return CopyFileKeepingDate(source, destination, reason);
}

bool CopyFileKeepingDate(const std::string& source, const std::string& destination, std::string& reason) {
    reason.clear();
    const auto sourceFailed = [&](int error) {
        reason = source + ": " + std::strerror(error);
        return false;
    };
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return sourceFailed(errno);
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISREG(st.st_mode) ? errno : EISDIR;
        ::close(in);
        return sourceFailed(error);
    }
    ReplacingFile out{fs::path(destination)};
    bool ok = out.open();
    int readError = 0;
    char buffer[1 << 16];
    while (ok) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        // A read broken off by a signal has transferred nothing and is simply repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Zero is the end of the file and the one good way out of the loop; a negative count
            // is kept as a read error, to be reported under the source's name.
            ok = n == 0;
            if (n < 0)
                readError = errno;
            break;
        }
        ok = out.write(buffer, static_cast<std::size_t>(n));
    }
    ::close(in);
    if (readError != 0)
        return sourceFailed(readError);
    // The data must be finished before the times are set below, since a later write would move the
    // modification time again.
    ok = ok && out.closeForWriterByName();
    int error = out.error();
    if (ok) {
        // A copy keeps the source's date and mode; the owner keeps the right
        // to write it, since a work file that inherited a read-only bit would
        // block the next run.
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        const char* copy = out.temporary().c_str();
        // A source with mode 0444 gives a copy with 0644.
        ok = ::chmod(copy, (st.st_mode & 07777) | S_IWUSR) == 0 && ::utimensat(AT_FDCWD, copy, times, 0) == 0;
        if (!ok)
            error = errno;
    }
    // The rename comes last, so the destination name first shows the new copy with its mode and
    // dates already in place.
    ok = ok && out.commit();
    if (!ok) {
        // An error caught earlier wins; zero here means that commit may have failed, so the writer
        // is asked once more.
        if (error == 0)
            error = out.error();
        reason = error != 0 ? std::strerror(error) : "the file could not be written";
    }
    return ok;
}

bool SameFilePath(const std::string& a, const std::string& b) {
    std::error_code ec;
    const fs::path pa = fs::weakly_canonical(fs::absolute(a, ec), ec);
    const fs::path pb = fs::weakly_canonical(fs::absolute(b, ec), ec);
    return pa == pb;
}

} // namespace tavrel::app
