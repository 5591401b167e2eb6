#include "workbook/core/ReadingSandbox.h"

#include <cerrno>
#include <csignal>
#include <initializer_list>

#include <fcntl.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavrel::app {

namespace {

// The child's answer pipe, moved to the first descriptor above the
// standard ones so that every other one can be closed in one call.
constexpr int AnswerFd = 3;
// The child's status when it could not be confined (it ran nothing).
constexpr int UnconfinedStatus = 121;

// Leaves the child holding its answer pipe alone: a descriptor inherited
// from the program (a file open for writing, a socket, a display
// connection) could otherwise be written through a shared mapping or
// reused by outside code.
bool keepOnlyAnswer(int pipe) {
    if (pipe != AnswerFd && ::dup2(pipe, AnswerFd) != AnswerFd)
        return false;
    const int null = ::open("/dev/null", O_RDONLY);
    for (int fd = 0; fd < AnswerFd; ++fd) {
        if (null < 0)
            ::close(fd);
        else if (null != fd && ::dup2(null, fd) != fd)
            return false;
    }
    if (::close_range(AnswerFd + 1, ~0u, 0) != 0) {
        rlimit open{};
        if (::getrlimit(RLIMIT_NOFILE, &open) != 0)
            return false;
        const rlim_t last = open.rlim_cur == RLIM_INFINITY ? 65536 : open.rlim_cur;
        for (rlim_t fd = AnswerFd + 1; fd < last; ++fd)
            ::close(static_cast<int>(fd));
    }
    return true;
}

// The calls a reading pass may make; the filter kills the child at any
// other. Rules for calls this architecture does not have are left out,
// which only narrows what the child may do.
bool loadFilter(int answer) {
    const scmp_filter_ctx filter =
        ::seccomp_init(::seccomp_api_get() >= 3 ? SCMP_ACT_KILL_PROCESS : SCMP_ACT_KILL);
    if (!filter)
        return false;
    for (const int call :
         {SCMP_SYS(read),           SCMP_SYS(readv),        SCMP_SYS(pread64),     SCMP_SYS(lseek),
          SCMP_SYS(close),          SCMP_SYS(fstat),        SCMP_SYS(stat),        SCMP_SYS(lstat),
          SCMP_SYS(newfstatat),     SCMP_SYS(statx),        SCMP_SYS(brk),         SCMP_SYS(mmap),
          SCMP_SYS(munmap),         SCMP_SYS(mremap),       SCMP_SYS(mprotect),    SCMP_SYS(madvise),
          SCMP_SYS(futex),          SCMP_SYS(sched_yield),  SCMP_SYS(getpid),      SCMP_SYS(gettid),
          SCMP_SYS(rt_sigprocmask), SCMP_SYS(rt_sigreturn), SCMP_SYS(sigaltstack), SCMP_SYS(clock_gettime),
          SCMP_SYS(getrandom),      SCMP_SYS(exit),         SCMP_SYS(exit_group)})
        ::seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 0);
    // Files open for reading only: no write access, and neither creating
    // nor truncating (Linux truncates even a file opened read only).
    constexpr scmp_datum_t writing = O_ACCMODE | O_CREAT | O_TRUNC | __O_TMPFILE;
    ::seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(openat), 1, SCMP_A2(SCMP_CMP_MASKED_EQ, writing, 0));
    ::seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(open), 1, SCMP_A1(SCMP_CMP_MASKED_EQ, writing, 0));
    ::seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(write), 1,
                       SCMP_A0(SCMP_CMP_EQ, static_cast<scmp_datum_t>(answer), 0));
    // An abort signals the child itself and no other process.
    ::seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(tgkill), 1,
                       SCMP_A0(SCMP_CMP_EQ, static_cast<scmp_datum_t>(::getpid()), 0));
    const bool loaded = ::seccomp_load(filter) == 0;
    ::seccomp_release(filter);
    return loaded;
}

bool confine(int pipe) {
    // A child that dies leaves no core dump (a damaged file is no fault of
    // the program's) and cannot be traced by other processes.
    const rlimit none{0, 0};
    return keepOnlyAnswer(pipe) && ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0 &&
           ::setrlimit(RLIMIT_CORE, &none) == 0 && loadFilter(AnswerFd);
}

} // namespace

bool ReadingSandbox::run(const std::function<void(int)>& pass, const std::function<bool(int)>& take) {
    end_ = End::NotRun;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (child == 0) {
        ::close(fds[0]);
        if (!confine(fds[1]))
            ::_exit(UnconfinedStatus);
        pass(AnswerFd);
        ::_exit(0);
    }
    ::close(fds[1]);
    const bool taken = take(fds[0]);
    // Closed before the wait: a child still writing after a refused answer
    // ends on the broken pipe instead of waiting for a reader.
    ::close(fds[0]);
    int status = 0;
    pid_t waited = -1;
    while ((waited = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    if (waited != child)
        end_ = End::Died;
    else if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        end_ = End::Answered;
    else if (WIFEXITED(status) && WEXITSTATUS(status) == UnconfinedStatus)
        end_ = End::Unconfined;
    else if (WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS)
        end_ = End::Killed;
    else
        end_ = End::Died;
    return end_ == End::Answered && taken;
}

} // namespace tavrel::app
