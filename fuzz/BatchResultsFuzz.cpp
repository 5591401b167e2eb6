// Feeds arbitrary text to the batch results reader as an appended results
// file: it is split into runs and every analysis is gleaned from it and put
// in a table. Nothing may read past the input; every run number is within
// the runs found, every gleaned figure is a non-empty number text, and the
// table has its two rules, a heading and one line a row.
#include "batchharvest7/BatchGlean.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using batchharvest::Analysis;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t runs = batchharvest::splitRuns(text).size();
    for (Analysis a :
         {Analysis::Cca, Analysis::Dca, Analysis::Nms, Analysis::Pca, Analysis::Pcoa, Analysis::Ra,
          Analysis::Mrpp, Analysis::Indicator, Analysis::Mantel, Analysis::PerManova}) {
        const auto rows = batchharvest::gleanText(a, text);
        for (const auto& r : rows) {
            if (r.run < 1 || static_cast<std::size_t>(r.run) > runs || r.figures.empty())
                std::abort();
            for (const auto& f : r.figures)
                if (f.value.empty() || f.name.empty())
                    std::abort();
        }
        if (batchharvest::tableLines(rows).size() != rows.size() + 3)
            std::abort();
    }
    return 0;
}
