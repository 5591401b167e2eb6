// A clock that runs with the work this process does rather than with the
// time that passes, for holding a progress window's time left to what is
// really left of a run on a machine that is doing other work too.
//
// A thread of its own adds up, a tenth of a second at a time, how long the
// process's other threads ran on a core (those that have ended since
// too), and counts it as long as that work would
// have taken on an idle machine with this machine's cores: spread over as
// many cores as threads were on a core or waiting for one (looked at every
// two milliseconds, on average; at least one, at most the cores). Other
// programs that take the cores make the threads wait, not run, so the clock
// keeps the pace of an idle machine whether a part of the run is done on
// one thread or on many.
#pragma once

#include <QObject>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include <sys/types.h>
#include <time.h>

class WorkClock : public QObject {
    Q_OBJECT
  public:
    WorkClock();
    ~WorkClock() override;
    WorkClock(const WorkClock&) = delete;
    WorkClock& operator=(const WorkClock&) = delete;

    // Milliseconds of work since the clock was made.
    Q_INVOKABLE qint64 now() const;

  private:
    // The running time of the process's threads but the clock's own (those
    // that have ended included), and how many of them are on a core or
    // waiting for one.
    std::int64_t othersRunningTime() const;
    int threadsWantingACore() const;
    void watch();

    const int cores_;
    pid_t ownThread_ = 0;
    clockid_t ownClock_{};

    // The work of the windows done, where the window under way began (in
    // the others' running time) and how many threads the last window spread
    // its work over, for the part of the window done so far; the last time
    // told, as the clock never goes back.
    mutable std::mutex mutex_;
    std::int64_t workNs_ = 0, windowFrom_ = 0;
    double lastThreads_ = 1.0;
    mutable std::int64_t told_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread watcher_;
};
