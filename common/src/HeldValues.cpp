/*
 * Writes the shortest digits that read back as the value, in single precision for fractions a
 * float holds exactly: 0.1f widened to double gives "0.1", not "0.10000000149011612".
 */
#include "tavrel/HeldValues.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tavrel {

std::string heldValueText(double value) {
    char buf[32];
    std::to_chars_result r{};
    if (std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max()) &&
        static_cast<double>(static_cast<float>(value)) == value && value != std::trunc(value))
        r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(value));
    else
        r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

} // namespace tavrel
