// Waiting for something another process does. The limit only keeps one that
// never does it from holding the test up for good; it measures no speed.
#pragma once

#include <QDeadlineTimer>
#include <QThread>

#include <functional>

namespace testsupport {

// Two minutes: far beyond what the slowest machine under load takes.
inline constexpr int GuardMs = 120000;

// True once `done` holds (asked every 50 ms), false when it has not within
// the guard.
inline bool waitUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(GuardMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace testsupport
