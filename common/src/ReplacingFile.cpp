/*
 * Replaces a file as a whole: bytes pass through a buffer into a hidden temporary file beside the
 * target, and commit renames that over the target, so a reader opens either the old content or the
 * new. The order of calls is open, write, commit; an object destroyed without commit removes its
 * temporary. The first error is kept until the next open, stops further writes and makes commit
 * remove the temporary instead. One watcher, shared by the process under a mutex, hears of each
 * temporary that is made and gone.
 */
#include "tavrel/ReplacingFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrel {

namespace {

constexpr std::size_t BufferSize = 1u << 16;

// The process's umask. Reading it means setting it; the value is put back
// at once. /proc gives it without the change where it is available.
mode_t currentUmask() {
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            if (std::strncmp(line, "Umask:", 6) == 0) {
                std::fclose(status);
                return static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8)) & 0777;
            }
        }
        std::fclose(status);
    }
    // The umask belongs to the whole process: a file another thread creates between these two
    // calls gets no group or other permissions.
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return mask;
}

std::mutex& watcherMutex() {
    static std::mutex mutex;
    return mutex;
}

ReplacingFile::Watcher*& currentWatcher() {
    static ReplacingFile::Watcher* watcher = nullptr;
    return watcher;
}

} // namespace

// Null ends the notices. The watcher is called with this mutex held, so no call to the former one
// is still running when this returns; for the same reason a watcher must not call setWatcher from
// its own methods, which would deadlock.
void ReplacingFile::setWatcher(Watcher* watcher) {
    const std::lock_guard<std::mutex> lock(watcherMutex());
    currentWatcher() = watcher;
}

void ReplacingFile::forgetTemporary() {
    if (temporary_.empty())
        return;
    {
        const std::lock_guard<std::mutex> lock(watcherMutex());
        if (Watcher* watcher = currentWatcher())
            watcher->gone(temporary_);
    }
    temporary_.clear();
}

ReplacingFile::ReplacingFile(std::filesystem::path target) : target_(std::move(target)) {}

ReplacingFile::~ReplacingFile() {
    discard();
}

// The rename puts a new file in the target's place, so the permissions of an existing regular file
// have to be carried over. A new file gets the usual default: a umask of 022 gives 0644.
mode_t ReplacingFile::modeFor(const std::filesystem::path& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    return 0666 & ~currentUmask();
}

// Later errors are often mere results of the first, so they don't replace it. Zero becomes EIO, so
// that a failure has an error to show.
void ReplacingFile::fail(int error) {
    if (!failed_) {
        failed_ = true;
        error_ = error != 0 ? error : EIO;
    }
}

bool ReplacingFile::open() {
    discard();
    failed_ = false;
    error_ = 0;
    // The temporary must share the target's folder, because rename cannot cross file systems. A
    // bare file name has an empty parent path, hence ".".
    std::filesystem::path folder = target_.parent_path();
    if (folder.empty())
        folder = ".";
    std::string hidden(1, '.');
    hidden += target_.filename().string();
    hidden += ".XXXXXX";
    std::string pattern = (folder / hidden).string();
    // mkstemp overwrites the six X's in place, so `pattern` holds the real name afterwards.
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0) {
        fail(errno);
        return false;
    }
    temporary_ = pattern;
    {
        const std::lock_guard<std::mutex> lock(watcherMutex());
        struct stat st {};
        if (Watcher* watcher = currentWatcher(); watcher && ::fstat(fd_, &st) == 0)
            watcher->made(temporary_, st.st_dev, st.st_ino);
    }
    // mkstemp creates the file private (0600).
    if (::fchmod(fd_, modeFor(target_)) != 0) {
        fail(errno);
        discard();
        return false;
    }
    buffer_.reserve(BufferSize);
    return true;
}

// write may take fewer bytes than offered or be interrupted by a signal, so the loop goes on from
// where it stopped.
bool ReplacingFile::writeAll(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            fail(n < 0 ? errno : EIO);
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReplacingFile::flush() {
    const bool ok = writeAll(buffer_.data(), buffer_.size());
    buffer_.clear();
    return ok;
}

bool ReplacingFile::write(const char* data, std::size_t size) {
    if (fd_ < 0 || failed_) {
        fail(EBADF);
        return false;
    }
    // Flushing first keeps the bytes in order. With 60000 bytes held and 10000 arriving, the sum
    // passes 65536: the 60000 go out and the 10000 are buffered. A piece of 65536 or more skips
    // the buffer.
    if (buffer_.size() + size > BufferSize && !flush())
        return false;
    if (size >= BufferSize)
        return writeAll(data, size);
    buffer_.append(data, size);
    return true;
}

// Keeps temporary_, so the file can still be written through its path before commit renames it.
// With fd_ at -1, write refuses and commit goes straight to the rename.
bool ReplacingFile::closeForWriterByName() {
    if (fd_ < 0 || failed_)
        return false;
    const bool ok = flush();
    if (::close(fd_) != 0)
        fail(errno);
    fd_ = -1;
    return ok && !failed_;
}

bool ReplacingFile::commit() {
    if (temporary_.empty()) {
        fail(EBADF);
        return false;
    }
    if (fd_ >= 0) {
        // The data must reach the disk before the rename, or a power loss could leave the target's
        // name on incomplete content.
        if (flush() && ::fsync(fd_) != 0)
            fail(errno);
        if (::close(fd_) != 0)
            fail(errno);
        fd_ = -1;
    }
    if (!failed_ && ::rename(temporary_.c_str(), target_.c_str()) != 0)
        fail(errno);
    if (failed_) {
        ::unlink(temporary_.c_str());
        forgetTemporary();
        return false;
    }
    forgetTemporary();
    return true;
}

// Leaves the target and the stored error alone, so errorText still works afterwards. A second call
// finds nothing to do.
void ReplacingFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    buffer_.clear();
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        forgetTemporary();
    }
}

std::string ReplacingFile::errorText() const {
    return "Cannot write " + target_.string() + ": " + std::strerror(error_ != 0 ? error_ : EIO);
}

bool ReplacingFile::writeWhole(const std::filesystem::path& target, std::string_view bytes,
                               std::string* errorText) {
    ReplacingFile file(target);
    const bool ok = file.open() && file.write(bytes) && file.commit();
    if (!ok && errorText)
        *errorText = file.errorText();
    return ok;
}

} // namespace tavrel
