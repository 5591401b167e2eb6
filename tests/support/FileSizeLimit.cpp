/*
 * Lowers only the soft limit, which a process may raise again up to its hard limit, so the
 * destructor can put the old value back.
 */
#include "FileSizeLimit.h"

namespace testsupport {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    read_ = getrlimit(RLIMIT_FSIZE, &old_) == 0;
    struct rlimit limited = old_;
    if (bytes != 0)
        limited.rlim_cur = bytes;
    applied_ = read_ && setrlimit(RLIMIT_FSIZE, &limited) == 0;
}

FileSizeLimit::~FileSizeLimit() {
    if (read_)
        setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
}

} // namespace testsupport
