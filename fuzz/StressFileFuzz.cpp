// Feeds arbitrary bytes to the NMS stress file reader: each input ends in
// records within the counts and bounds the window relies on, or in a
// refusal, never a crash.
#include "graphs/plots/core/StressFileReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    graphs::StressData d;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    int asked = 0;
    const auto r = graphs::readStress(bytes, d, [&] { return ++asked > 1000; });
    if (r.ok()) {
        if (d.DimensionCount < 0 || d.DimensionCount > graphs::MaxStressDimensions ||
            d.Records.size() > static_cast<std::size_t>(d.DimensionCount))
            std::abort();
        for (const graphs::TStressRecord& rec : d.Records)
            if (!(rec.RealStress >= 0 && rec.RealStress <= 100) || rec.RealStress > d.MaxRealStress)
                std::abort();
    } else if (!d.Records.empty()) {
        std::abort();
    }
    (void)graphs::stressReadMessage("x.str", r);
    return 0;
}
