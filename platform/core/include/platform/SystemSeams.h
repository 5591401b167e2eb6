// The clock, clock-derived random seeds, available memory, drive kinds and
// printer availability. Production code asks these; tests replace them so
// results do not depend on the machine or the moment.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

enum class DriveKind { Local, Removable, Network, Unknown };

struct SystemSeams {
    std::function<std::chrono::system_clock::time_point()> now;
    // Bytes of memory the program may still take.
    std::function<std::uint64_t()> availableMemory;
    std::function<DriveKind(const std::string& path)> driveKind;
    std::function<bool()> printerAvailable;
};

// The seams in force. Starts with the real implementations.
SystemSeams& systemSeams();

// Restores the real implementations (tests call it when they are done).
void resetSystemSeams();

// Seed from the clock as the libraries define it: 100 times the seconds of
// the minute plus the hundredths.
int clockSeed();

// Replaces the seams for one scope and restores the previous ones after.
class ScopedSystemSeams {
  public:
    ScopedSystemSeams() : saved_(systemSeams()) {}
    ~ScopedSystemSeams() { systemSeams() = saved_; }
    ScopedSystemSeams(const ScopedSystemSeams&) = delete;
    ScopedSystemSeams& operator=(const ScopedSystemSeams&) = delete;

  private:
    SystemSeams saved_;
};

} // namespace platform
