/*
 * Writes a double in scientific notation with the asked precision, always leaving room for the
 * terminator; if the digits do not fit, snprintf truncates them.
 */
#include "tavrel/ExactDigits.h"

#include <charconv>
#include <cstdio>

namespace tavrel {

void exactScientific(double value, int precision, char* buf, std::size_t size) {
    if (size == 0)
        return;
    const std::to_chars_result r =
        std::to_chars(buf, buf + size - 1, value, std::chars_format::scientific, precision);
    if (r.ec == std::errc())
        *r.ptr = '\0';
    else
        std::snprintf(buf, size, "%.*e", precision, value);
}

} // namespace tavrel
