/*
 * Gives the current time as calendar fields or as seconds, from the system clock or from a fixed
 * time that setFixedClock puts in its place. Both readers look at g_fixed first, so the two forms
 * stay in step; an empty optional brings the system clock back.
 */
#include "calc/Clock.h"

#include <chrono>
#include <ctime>

namespace calc {
namespace {

std::optional<LocalDateTime> g_fixed;

} // namespace

LocalDateTime localNow() {
    if (g_fixed)
        return *g_fixed;
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tmv{};
    localtime_r(&t, &tmv);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    LocalDateTime out;
    out.year = tmv.tm_year + 1900;
    out.month = tmv.tm_mon + 1;
    out.day = tmv.tm_mday;
    out.hour = tmv.tm_hour;
    out.minute = tmv.tm_min;
    out.second = tmv.tm_sec;
    // Cut, not rounded: 987 ms gives 98, so the field can't reach 100.
    out.hundredths = static_cast<int>(ms / 10);
    return out;
}

double systemSeconds() {
    if (g_fixed) {
        std::tm tmv{};
        tmv.tm_year = g_fixed->year - 1900;
        tmv.tm_mon = g_fixed->month - 1;
        tmv.tm_mday = g_fixed->day;
        tmv.tm_hour = g_fixed->hour;
        tmv.tm_min = g_fixed->minute;
        tmv.tm_sec = g_fixed->second;
        // timegm reads the fixed fields as UTC, so the seconds don't depend on the machine's time
        // zone.
        return static_cast<double>(timegm(&tmv)) + g_fixed->hundredths / 100.0;
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

void setFixedClock(std::optional<LocalDateTime> fixed) {
    g_fixed = fixed;
}

} // namespace calc
