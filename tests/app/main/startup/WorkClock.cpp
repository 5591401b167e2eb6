#include "WorkClock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include <dirent.h>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// A window of work is a tenth of a second: long enough that what the system
// tells of a thread's running time (brought up to date at its ticks) is
// about right, short against the runs timed.
constexpr int LooksPerWindow = 50;
constexpr std::chrono::milliseconds LookEvery{2};

int usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    return std::max(1u, std::thread::hardware_concurrency());
}

// Calls `each` with the id of every thread of the process.
void forEachThread(const std::function<void(pid_t, const char*)>& each) {
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return;
    while (const dirent* entry = ::readdir(tasks))
        if (entry->d_name[0] >= '0' && entry->d_name[0] <= '9')
            each(static_cast<pid_t>(std::stol(entry->d_name)), entry->d_name);
    ::closedir(tasks);
}

// The first 511 bytes of a thread's file in /proc; empty once it has gone.
std::string threadFile(const char* task, const char* file) {
    std::FILE* f = std::fopen((std::string("/proc/self/task/") + task + "/" + file).c_str(), "r");
    if (!f)
        return {};
    char text[512];
    const std::size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    return std::string(text, n);
}

// Nanoseconds on `clock`.
std::int64_t nanoseconds(clockid_t clock) {
    timespec t{};
    ::clock_gettime(clock, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

WorkClock::WorkClock() : cores_(usableCores()) {
    std::atomic<bool> started{false};
    watcher_ = std::thread([this, &started] {
        ownThread_ = static_cast<pid_t>(::syscall(SYS_gettid));
        ::pthread_getcpuclockid(::pthread_self(), &ownClock_);
        started.store(true);
        watch();
    });
    while (!started.load())
        std::this_thread::yield();
}

WorkClock::~WorkClock() {
    stopping_.store(true);
    watcher_.join();
}

std::int64_t WorkClock::othersRunningTime() const {
    return nanoseconds(CLOCK_PROCESS_CPUTIME_ID) - nanoseconds(ownClock_);
}

qint64 WorkClock::now() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    const double ran = static_cast<double>(std::max<std::int64_t>(0, othersRunningTime() - windowFrom_));
    told_ = std::max(told_, workNs_ + static_cast<std::int64_t>(ran / lastThreads_));
    return told_ / 1000000;
}

int WorkClock::threadsWantingACore() const {
    int wanting = 0;
    forEachThread([&](pid_t tid, const char* task) {
        // The state follows the name in parentheses (which may hold any
        // character, a parenthesis too).
        const std::string stat = tid == ownThread_ ? std::string() : threadFile(task, "stat");
        const std::size_t name = stat.rfind(')');
        wanting += name != std::string::npos && name + 2 < stat.size() && stat[name + 2] == 'R';
    });
    return wanting;
}

void WorkClock::watch() {
    // What the threads did before the clock started is not counted.
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        windowFrom_ = othersRunningTime();
    }
    while (!stopping_.load()) {
        int wanting = 0, looks = 0;
        for (; looks < LooksPerWindow && !stopping_.load(); ++looks) {
            std::this_thread::sleep_for(LookEvery);
            wanting += threadsWantingACore();
        }
        const std::lock_guard<std::mutex> lock(mutex_);
        const std::int64_t until = othersRunningTime();
        lastThreads_ = std::clamp(looks > 0 ? static_cast<double>(wanting) / looks : 1.0, 1.0,
                                  static_cast<double>(cores_));
        workNs_ += static_cast<std::int64_t>(
            static_cast<double>(std::max<std::int64_t>(0, until - windowFrom_)) / lastThreads_);
        windowFrom_ = until;
    }
}
