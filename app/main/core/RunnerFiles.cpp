#include "main/core/RunnerFiles.h"

#include "tavrel/TextLines.h"
#include "tavrel/WorkFiles.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
namespace wf = tavrel::workfiles;

namespace tavrel::app {

namespace {

std::string inFolder(const std::string& folder, std::string_view name) {
    if (folder.empty())
        return std::string(name);
    std::string path = folder;
    if (path.back() != '/')
        path += '/';
    path += name;
    return path;
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool removeIfPresent(const std::string& path) {
    if (::unlink(path.c_str()) == 0)
        return true;
    return errno == ENOENT;
}

} // namespace

bool WriteChoicesFile(const std::string& folder, const std::vector<ChoiceItem>& list) {
    const std::string path = inFolder(folder, wf::ChoicesFile);
    if (!removeIfPresent(path))
        return false;
    std::string text;
    for (const ChoiceItem& item : list) {
        if (!item.chosen)
            continue;
        text += item.name;
        text += "\r\n";
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = writeAll(fd, text.data(), text.size());
    if (::close(fd) != 0 || !ok) {
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

std::vector<std::string> StaleOutputNames(std::string_view module, const OutputCleanup& what) {
    std::vector<std::string> names;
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
        if (!removeIfPresent(inFolder(folder, name))) {
            if (failed)
                *failed = name;
            return false;
        }
    }
    return true;
}

std::string ErrorFileMessage(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::string bytes;
    if (file) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.append(buffer, n);
        std::fclose(file);
    }
    std::string message;
    for (const std::string& line : SplitLines(bytes)) {
        message += line;
        message += '\r';
    }
    if (message.empty())
        return "Operation failed";
    return message;
}

bool CopyFileKeepingDate(const std::string& source, const std::string& destination) {
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    const fs::path dest(destination);
    std::string pattern =
        (dest.has_parent_path() ? dest.parent_path().string() + "/" : std::string()) + ".tavrel-copy-XXXXXX";
    const int out = ::mkstemp(pattern.data());
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (!writeAll(out, buffer, static_cast<std::size_t>(n))) {
            ok = false;
            break;
        }
    }
    ::close(in);
    if (ok) {
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        // The owner keeps the right to write the copy: a work file that
        // inherited a read-only bit would block the next run.
        ok = ::fchmod(out, (st.st_mode & 07777) | S_IWUSR) == 0 && ::futimens(out, times) == 0;
    }
    if (::close(out) != 0)
        ok = false;
    if (ok)
        ok = ::rename(pattern.c_str(), destination.c_str()) == 0;
    if (!ok)
        ::unlink(pattern.c_str());
    return ok;
}

bool SameFilePath(const std::string& a, const std::string& b) {
    std::error_code ec;
    const fs::path pa = fs::weakly_canonical(fs::absolute(a, ec), ec);
    const fs::path pb = fs::weakly_canonical(fs::absolute(b, ec), ec);
    return pa == pb;
}

} // namespace tavrel::app
