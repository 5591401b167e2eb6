// The clock of the calculation libraries: local date and time for the date
// lines of the result file, and the system time for elapsed-time reports.
// Tests fix it so that date lines are reproducible.
#pragma once

#include <optional>

namespace calc {

struct LocalDateTime {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int hundredths = 0;
};

// Local date and time now, or the fixed value when one is set.
LocalDateTime localNow();

// Seconds since 1 January 1970 (UTC), with fractions; derived from the fixed
// value (read as UTC) when one is set.
double systemSeconds();

// Fixes the clock (tests); std::nullopt returns to the system clock.
void setFixedClock(std::optional<LocalDateTime> fixed);

} // namespace calc
