/*
 * Keeps a log of temporary files on disk and replays it at the next start to delete what an
 * interrupted run left behind. Recover replays the log into a map of files still pending, deletes
 * those whose identity still matches, then removes the log. It has to run before begin on the same
 * folder, because begin empties the log. From begin to end the object is the ReplacingFile
 * watcher, and made and gone keep the log and the in-memory counts in step.
 */
#include "base/core/PendingSaves.h"

#include "tavrel/TextLines.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrel::app {

namespace {

// Record lines: "+ <device> <inode> <path>" when a temporary file is made,
// "- <path>" when it is gone; the path in hexadecimal, so that no byte of a
// name (a line break among them) can break a line. A line cut short by a
// kill is no line of the record.
std::string hex(const std::string& bytes) {
    // Each byte gives two lower-case digits, high half first, so '/' (0x2f) becomes "2f". The loop
    // takes bytes as unsigned char, since a negative char would index outside the digit table.
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Reverses hex and accepts only what hex writes: an even, non-zero number of digits with letters
// in lower case. When a bad digit turns up midway, bytes already holds the part decoded so far, so
// use it only after a true result.
bool unhex(const std::string& text, std::string& bytes) {
    if (text.empty() || text.size() % 2 != 0)
        return false;
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int value = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            const char c = text[k];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0)
                return false;
            // For "2f" the value goes 0, 2, then 2 * 16 + 15 = 47, which is '/'.
            value = value * 16 + digit;
        }
        bytes += static_cast<char>(value);
    }
    return true;
}

// The name a replacing write gives its temporary file: "." + the target's
// name + "." + six letters or digits.
bool temporaryName(const std::string& path) {
    const std::string::size_type slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Nine is the shortest form: a dot, one character of the target's name, a dot and six more. In
    // ".Big.qel.Ux7C6F" (15 characters) the second dot looked at is at index 15 - 7 = 8.
    if (name.size() < 9 || name[0] != '.' || name[name.size() - 7] != '.')
        return false;
    for (std::size_t i = name.size() - 6; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// A file's identity as the record gives it. Device and inode together tell the recorded file from
// a later one that has taken the same name.
struct Made {
    unsigned long long device = 0;
    unsigned long long inode = 0;
};

// An empty folder stays empty, so the record's name is then relative to the current directory
// instead of landing in the root.
std::string withSlash(const std::string& folder) {
    return !folder.empty() && folder.back() != '/' ? folder + '/' : folder;
}

} // namespace

PendingSaves::~PendingSaves() {
    end();
}

PendingSaves::Recovery PendingSaves::Recover(const std::string& workFolder) {
    Recovery recovery;
    const std::string record = withSlash(workFolder) + RecordFile;
    // A record that cannot be opened counts as an orderly end, since end() deletes it. One that
    // opens means an abnormal end even if it is empty, as it is when no save was under way.
    std::FILE* file = std::fopen(record.c_str(), "rb");
    if (!file)
        return recovery;
    recovery.abnormalEnd = true;
    std::string bytes;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, n);
    std::fclose(file);
    // The last line counts only when it was written whole.
    const std::string::size_type end = bytes.find_last_of('\n');
    // Everything after the last line feed is cut off; with no line feed at all, nothing remains. A
    // truncated path could still be valid hexadecimal and name some other file.
    bytes.resize(end == std::string::npos ? 0 : end + 1);

    // Replaying the lines in order leaves only files made and not reported gone. A later "+" for
    // the same path replaces the earlier device and inode.
    std::map<std::string, Made> pending;
    for (const std::string& line : SplitLines(bytes)) {
        std::vector<std::string> words;
        std::string::size_type at = 0;
        while (at < line.size()) {
            const std::string::size_type space = line.find(' ', at);
            words.push_back(line.substr(at, space == std::string::npos ? std::string::npos : space - at));
            at = space == std::string::npos ? line.size() : space + 1;
        }
        std::string path;
        if (words.size() == 4 && words[0] == "+" && unhex(words[3], path)) {
            Made made;
            char* rest = nullptr;
            made.device = std::strtoull(words[1].c_str(), &rest, 10);
            // The emptiness test is needed because strtoull on an empty word also stops at the
            // terminating null, which would pass as the number 0. A line with a bad number is
            // skipped and the rest are still read.
            if (words[1].empty() || *rest != '\0')
                continue;
            made.inode = std::strtoull(words[2].c_str(), &rest, 10);
            if (words[2].empty() || *rest != '\0')
                continue;
            pending[path] = made;
        } else if (words.size() == 2 && words[0] == "-" && unhex(words[1], path)) {
            pending.erase(path);
        }
    }
    for (const auto& [path, made] : pending) {
        struct stat st {};
        // lstat looks at the name itself, so a symbolic link put in its place fails the
        // regular-file test instead of being followed. A file that is already gone fails here too
        // and is listed in neither result.
        if (!temporaryName(path) || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
            static_cast<unsigned long long>(st.st_dev) != made.device ||
            static_cast<unsigned long long>(st.st_ino) != made.inode)
            continue;
        if (::unlink(path.c_str()) == 0)
            recovery.removed.push_back(path);
        else
            recovery.notRemoved.push_back(path + ": " + std::strerror(errno));
    }
    ::unlink(record.c_str());
    return recovery;
}

// Ends any earlier record first, so calling begin twice neither leaks the descriptor nor leaves
// the old record behind.
bool PendingSaves::begin(const std::string& workFolder) {
    end();
    recordPath_ = withSlash(workFolder) + RecordFile;
    // O_APPEND matters beyond adding lines: after gone() cuts the file to length 0, the next write
    // lands at the new end, not at the old offset with a gap of null bytes before it. O_CLOEXEC
    // keeps the descriptor out of programs started by this one.
    fd_ = ::open(recordPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        recordPath_.clear();
        return false;
    }
    ReplacingFile::setWatcher(this);
    return true;
}

// Does nothing without an open record, so the destructor may follow an explicit call. The watcher
// is cleared before the descriptor is closed, so that no report can reach a closed one.
void PendingSaves::end() {
    if (fd_ < 0)
        return;
    // No write is told to this record once this returns.
    ReplacingFile::setWatcher(nullptr);
    ::close(fd_);
    fd_ = -1;
    ::unlink(recordPath_.c_str());
    recordPath_.clear();
    pending_.clear();
}

void PendingSaves::append(const std::string& line) {
    const char* data = line.data();
    std::size_t size = line.size();
    while (size > 0) {
        // write may take only part of the line, so the loop carries on from the first unwritten
        // byte; a call interrupted by a signal is simply repeated.
        const ssize_t written = ::write(fd_, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Ignored when no record is open. The count lets the same temporary path be reported more than
// once before it is gone.
void PendingSaves::made(const std::filesystem::path& temporary, dev_t device, ino_t inode) {
    if (fd_ < 0)
        return;
    ++pending_[temporary.string()];
    append("+ " + std::to_string(static_cast<unsigned long long>(device)) + ' ' +
           std::to_string(static_cast<unsigned long long>(inode)) + ' ' + hex(temporary.string()) + '\n');
}

void PendingSaves::gone(const std::filesystem::path& temporary) {
    if (fd_ < 0)
        return;
    const auto it = pending_.find(temporary.string());
    // The entry leaves the map only when its count reaches zero; a path that was never reported as
    // made changes nothing here.
    if (it != pending_.end() && --it->second <= 0)
        pending_.erase(it);
    // Nothing under way: the record starts afresh rather than growing with
    // every save of a long session.
    if (pending_.empty() && ::ftruncate(fd_, 0) == 0)
        return;
    append("- " + hex(temporary.string()) + '\n');
}

} // namespace tavrel::app
