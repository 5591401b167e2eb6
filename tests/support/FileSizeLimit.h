// A limit on the size of the files this process writes, for as long as the
// object lives: a write past it fails with EFBIG ("File too large."), as on a
// disk that fills, instead of stopping the process with SIGXFSZ. The limit
// and the signal's handling in place before are put back on destruction.
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace testsupport {

class FileSizeLimit {
  public:
    // bytes == 0: no new limit (the signal is still ignored).
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Whether the limit could be read and set.
    bool applied() const { return applied_; }

  private:
    struct rlimit old_ {};
    void (*oldHandler_)(int) = SIG_DFL;
    bool read_ = false;
    bool applied_ = false;
};

} // namespace testsupport
