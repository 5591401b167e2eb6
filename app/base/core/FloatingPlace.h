// The place of a window that keeps its designed size until it has a stored
// one (width or height 0 or less) and is centred on the screen until it
// has a stored top or left.
#pragma once

#include <cstdint>
#include <optional>

namespace tavrel::app {

struct FloatingPlace {
    std::int32_t width = 0, height = 0;
    std::optional<std::int32_t> top, left;
    std::int32_t state = 0;
    bool operator==(const FloatingPlace&) const = default;
};

} // namespace tavrel::app
