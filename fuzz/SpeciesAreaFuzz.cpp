// Feeds arbitrary bytes to the species-area file reader: each input ends in
// rows that keep the reader's invariants or in a refusal, never a crash.
#include "graphs/plots/core/SpeciesAreaFileReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    graphs::SpeciesAreaData d;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    int asked = 0;
    const auto r = graphs::readSpeciesArea(bytes, d, [&] { return ++asked > 1000; });
    if (r.ok()) {
        // A band point is drawn only for rows up to LastBandRow; a row with a
        // distance band must lie in a file with distance columns.
        for (const graphs::TSpeciesAreaRow& row : d.Rows)
            if (row.HasDistanceBand && d.NoDistanceCurve)
                std::abort();
    }
    (void)graphs::speciesAreaReadMessage("x.spa", r);
    return 0;
}
