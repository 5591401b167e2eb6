// What the ordination graph's "Save Envelope Curves" wrote last: the file
// of each format, the format, and which matrices and axes were wanted.
// Kept in the settings file (section "Envelope Curves").
#pragma once

#include "graphs/common/core/GraphSectionIo.h"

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

template <> struct GraphRecord<TEnvelopeCurvesOptions> {
    static constexpr const char* section = "Envelope Curves";
    template <class R, class V> static void describe(R& o, const V& v) {
        v.text("Fix FileName", o.FixFileName);
        v.text("CSV FileName", o.CSVFileName);
        v.wrappedInt32("File Format", o.FileFormat, 0, 1);
        v.boolean("MM", o.MM);
        v.boolean("SM", o.SM);
        for (int n = 0; n < 3; ++n)
            v.boolean("MA" + std::to_string(n + 1), o.MA[n]);
        for (int n = 0; n < 3; ++n)
            v.boolean("SA" + std::to_string(n + 1), o.SA[n]);
    }
};

} // namespace graphs
