// What the ordination graph's "Save Envelope Curves" wrote last: the file
// of each format, the format, and which matrices and axes were wanted.
// Kept in the settings file (section "Envelope Curves").
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace graphs {

struct TEnvelopeCurvesOptions {
    std::string FixFileName;
    std::string CSVFileName;
    std::int32_t FileFormat = 1; // 0 fixed width, 1 comma-separated
    bool MM = false;             // main matrix wanted
    bool SM = false;             // second matrix wanted
    std::array<bool, 3> MA{};    // axes 1 to 3 of the main matrix
    std::array<bool, 3> SA{};    // axes 1 to 3 of the second matrix

    friend bool operator==(const TEnvelopeCurvesOptions&, const TEnvelopeCurvesOptions&) = default;
};

} // namespace graphs
