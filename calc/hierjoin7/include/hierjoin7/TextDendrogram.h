// The record of the fusions and the character dendrogram of the result file
// (TEXTDENDRO), which also writes the fusion and next-item lines of the
// dendrogram file.
#pragma once

#include "hierjoin7/ClusterState.h"

#include "calc/TextFile.h"
#include "tavrel/DendrogramFiles.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hierjoin {

inline constexpr const char* PictureScratchFile = "PICT.TMP";

// SCALECOLUMNS: col(t) = trunc(((B(t) - min) / range) W), at least 1, in
// single precision. A zero range (all fusions at one value) puts every
// fusion at W, where the last fusion always stands.
void SCALECOLUMNS(float max, float min, std::vector<std::int32_t>& columns, const std::vector<float>& B,
                  std::int32_t W, float& range);

struct DrawOptions {
    bool draw = false;        // the text dendrogram is asked for
    bool wide = false;        // 128 positions instead of 64
    bool doubled = false;     // double spacing
    std::int32_t logFlag = 1; // 2: log scale; set to 1 when refused
};

class TextDendrogram {
  public:
    explicit TextDendrogram(std::int32_t n);

    // Recording mode, cycle t (1-based), before the merge: keeps (i, j),
    // their sizes and the objective value, and writes the fusion line.
    // False when the dendrogram file write failed.
    bool record(std::int32_t t, std::int32_t i, std::int32_t j, std::int32_t ni, std::int32_t nj,
                float objective, tavrel::dendro::DendrogramWriter& file);

    // Drawing mode, after the last cycle: the n next-item lines from the
    // chain, then, when asked, the picture into `out` from the labels in
    // dendrogram order. Returns the status (9, 10, reported here).
    std::int32_t draw(const ClusterState& s, tavrel::dendro::DendrogramWriter& file, calc::TextFile& out,
                      const std::vector<std::string>& labels, DrawOptions& options);

  private:
    std::int32_t n_;
    std::vector<std::int32_t> survivor_, absorbed_, sizeI_, sizeJ_; // per cycle 1..n-1 (index 0 unused)
    std::vector<float> B_;
};

} // namespace hierjoin
