#include "matrix/core/QelSaveFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrel::app {

QelSaveFile::QelSaveFile(std::filesystem::path target) : target_(std::move(target)) {}

QelSaveFile::~QelSaveFile() { discard(); }

bool QelSaveFile::open() {
    discard();
    failed_ = false;
    std::filesystem::path folder = target_.parent_path();
    if (folder.empty())
        folder = ".";
    // A hidden name in the target's own folder, so the final rename never
    // crosses file systems.
    std::string hidden(1, '.');
    hidden += target_.filename().string();
    hidden += ".XXXXXX";
    std::string pattern = (folder / hidden).string();
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0)
        return false;
    temporary_ = pattern;
    // mkstemp creates the file private (0600); give it the mode the target
    // has, or the one a newly created file would get.
    struct stat st {};
    mode_t mode;
    if (::stat(target_.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd_, mode);
    return true;
}

bool QelSaveFile::write(const char* data, std::size_t size) {
    if (fd_ < 0 || failed_)
        return false;
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failed_ = true;
            return false;
        }
        if (n == 0) {
            failed_ = true;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool QelSaveFile::commit() {
    if (fd_ < 0)
        return false;
    bool ok = !failed_ && ::fsync(fd_) == 0;
    ok = (::close(fd_) == 0) && ok;
    fd_ = -1;
    if (ok)
        ok = ::rename(temporary_.c_str(), target_.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary_.c_str());
    }
    temporary_.clear();
    return ok;
}

void QelSaveFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

} // namespace tavrel::app
