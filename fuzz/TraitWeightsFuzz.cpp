// Feeds arbitrary text to the trait weights reader of the distance-matrix
// writer, against a fixed list of traits: every input is accepted with one
// finite weight per trait, or refused with a problem code and a line within
// the text; nothing reads past the input.
#include "distwriter7/TraitWeights.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::string> traits = {"Height      ", "Seed mass   ", "Leaf N      ",
                                                    "Growth form "};
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<double> weights;
    std::int32_t line = 0;
    std::string name;
    const std::int32_t code = distwriter::parseTraitWeights(text, traits, weights, line, name);
    if (code == 0) {
        if (weights.size() != traits.size())
            std::abort();
        for (double w : weights)
            if (!std::isfinite(w) || w < 0.0)
                std::abort();
    } else if (code < distwriter::WeightsLineLayout || code > distwriter::WeightsAllZero || line < 0 ||
               static_cast<std::size_t>(line) > size + 1) {
        std::abort();
    }
    return 0;
}
