// The fixed sections of the constrained-ordination report: the options echo
// (CCAOPTECHO), matrix listings (CCADIMS) and score tables with their graph
// files (CCAGRAPHS).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace calc {
class TextFile;
}

namespace constrord {

enum class Method { Cca, Rda, DbRda };

struct EchoOptions {
    std::int32_t scaledBy = 1;      // item 105
    std::int32_t scaling = 2;       // item 106
    std::int32_t scoreGraph = 1;    // item 107
    std::int32_t hypothesis = 0;    // 0 no test, 1 rows of Z, 2 within columns of Y
    std::int32_t seed = 0;          // first value of item 111
    std::int32_t centring = 1;      // item 272
    std::int32_t rdaScaling = 1;    // item 271
    std::int32_t listFlags[9] = {}; // items 273, 274, 108, 276, 277, 278, 279, 280, 275 (lowered)
};

// Writes "OPTIONS SELECTED" and the options; exponent receives the CCA
// scaling exponent (0, 1 or 0.5). Status (also returned): 0; 60 an option
// value it does not know (reported, file code 0).
std::int32_t CCAOPTECHO(calc::TextFile& out, const EchoOptions& o, Method method,
                        const std::string& rowEntity, const std::string& colEntity,
                        const std::string& predEntity, float& exponent, std::int32_t& status);

// Lists nrows rows and the first min(ncols, 100) columns of x (leading
// dimension ld) under a title.
void CCADIMS(calc::TextFile& out, const float* x, std::int32_t nrows, std::int32_t ld, std::int32_t ncols,
             std::int32_t totalcols, const std::vector<std::string>& rowNames,
             const std::vector<std::string>& colNames, const std::string& title);

// Table of final scores (n x naxes of the n x ld scores) with raw-data
// totals when withTotals; writegraph 1 also writes the graph file with the
// run title. Status (also returned): 0 or that of the graph writer.
std::int32_t CCAGRAPHS(calc::TextFile& out, std::int32_t n, const std::vector<std::string>& names,
                       const std::string& entity, const float* scores, std::int32_t naxes, std::int32_t ld,
                       const float* totals, std::int32_t writegraph, const std::string& graphFile,
                       const std::string& title, bool withTotals, std::int32_t lines, std::int32_t& status);

} // namespace constrord
