/*
 * Puts fake clock and memory seams in place within a ScopedSystemSeams, checks the seed made from
 * the time, and checks that the real seams return afterwards.
 */
#include "platform/SystemSeams.h"

#include <gtest/gtest.h>

#include <ctime>

TEST(SystemSeams, ClockSeedIsHundredTimesSecondsPlusHundredths) {
    platform::ScopedSystemSeams scope;
    std::tm local{};
    local.tm_year = 126;
    local.tm_mon = 11;
    local.tm_mday = 13;
    local.tm_hour = 10;
    local.tm_min = 5;
    local.tm_sec = 42;
    local.tm_isdst = -1;
    const auto base = std::chrono::system_clock::from_time_t(std::mktime(&local));
    platform::systemSeams().now = [base] { return base + std::chrono::milliseconds(379); };
    // 42 * 100 + 37 = 4237; the last 9 of the 379 milliseconds are dropped, not rounded.
    EXPECT_EQ(platform::clockSeed(), 4237);
}

TEST(SystemSeams, ScopeRestoresRealSeams) {
    {
        platform::ScopedSystemSeams scope;
        platform::systemSeams().availableMemory = [] { return std::uint64_t{42}; };
        EXPECT_EQ(platform::systemSeams().availableMemory(), 42u);
    }
    // More than 42 shows that the fake is gone.
    EXPECT_GT(platform::systemSeams().availableMemory(), 42u);
    EXPECT_EQ(platform::systemSeams().driveKind("/proc"), platform::DriveKind::Local);
}
