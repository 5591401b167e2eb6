// The monotone regression of one scaling iteration, computed with a block
// stack instead of the marker bookkeeping of the shared kernel (MONOT). It
// makes the same merges in the same order with the same single-precision
// sums and means, so its disparities, and its reordering of distances and
// identifiers within tie blocks, are bit for bit those of MONOT; it only
// avoids the per-merge marker traffic and re-sorting tie blocks that are
// already in order.
#pragma once

#include "rankscaling7/PairRows.h"
#include "rankscaling7/RankSort.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rankscaling {

class MonotoneFit {
  public:
    // Work storage for up to n positions. Only what a fit touches is ever
    // committed: the block stack grows as deep as the fits go, the tie
    // scratch as long as the longest tie block sorted, the initial block
    // sizes only in the secondary treatment.
    void allocate(std::int32_t n);

    // Fits disparities to distances taken in the order of the ascending
    // dissimilarities. tieMode 1 (primary) sorts the distances and
    // identifiers of each tie block ascending first (as NEGINDEX orders
    // them); 2 (secondary) makes each tie block one block of the fit; other
    // values give ties no treatment. Tie blocks and tied elements are counted
    // in every mode.
    void fit(float* distances, float* disparities, const float* dissimilarities, std::int32_t n,
             std::int32_t* identifiers, std::int32_t tieMode, std::int32_t& tieBlocks,
             std::int32_t& tiedElements);

    // The same fit in two steps, for many fits against one ranking:
    // rankTies records the tie blocks of the dissimilarities once, and
    // fitRanked then fits with them.
    void rankTies(const float* dissimilarities, std::int32_t n);
    // Sizes the storage fits of n positions in this tie treatment need, so
    // that the fits themselves allocate nothing (but for the rare re-sort of
    // a long tie block with equal distances).
    void prepareFits(std::int32_t n, std::int32_t tieMode);
    void fitRanked(float* distances, float* disparities, std::int32_t n, std::int32_t* identifiers,
                   std::int32_t tieMode, std::int32_t& tieBlocks, std::int32_t& tiedElements);

    // fitRanked, and in the same pass over the positions the two sums of
    // stress formula 1 (kruskalStress) of the distances against the
    // disparities, formed in pair order exactly as kruskalStress forms
    // them. Returns the stress.
    float fitRankedWithStress(float* distances, float* disparities, std::int32_t n, std::int32_t* identifiers,
                              std::int32_t tieMode, std::int32_t& tieBlocks, std::int32_t& tiedElements,
                              float& rawE, float& rawD);
    // The same with the pairs' rows carried in place of their identifiers
    // (they are only carried, never compared, so the fit is the same).
    float fitRankedWithStress(float* distances, float* disparities, std::int32_t n, PairRows* rows,
                              std::int32_t tieMode, std::int32_t& tieBlocks, std::int32_t& tiedElements,
                              float& rawE, float& rawD);

    struct TieBlock {
        std::int32_t start, end; // 0-based, inclusive
    };
    // The tie blocks whose distances and identifiers the last fit reordered.
    const TieBlock* reorderedBlocks() const { return reordered_.get(); }
    // The tie blocks rankTies recorded, in position order, and the
    // positions they hold.
    const std::vector<TieBlock>& tieBlocks() const { return ties_; }
    std::int32_t tiedPositions() const { return tiedElements_; }
    std::int32_t reorderedBlockCount() const { return reorderedCount_; }

    // After a fit in the primary tie treatment: some tie block held equal
    // distances, whose order after the fit is the order they came in.
    bool equalTiedDistances() const { return equalTiedDistances_; }

  private:
    struct Block {
        std::int32_t start; // 0-based
        std::int32_t size;
        float sum;
        float mean;
    };
    // The up-and-down rounds; both leave the fitted blocks on stack_ and
    // return how many there are. upAndDownSingles keeps only blocks of two
    // positions or more there: a position between them is a block of its
    // own, whose sum and mean are its distance.
    std::int32_t upAndDown(const float* disp, std::int32_t n);
    std::int32_t upAndDownSingles(const float* disp, std::int32_t n);
    template <typename Id>
    void fitRankedAs(float* dist, float* disp, std::int32_t n, Id* ids, std::int32_t tieMode,
                     std::int32_t& tieBlocks, std::int32_t& tiedElements);
    template <typename Id> void sortTieBlock(float* dist, Id* ids, std::int32_t length);
    template <typename Id> void sortLongTieBlock(float* dist, Id* ids, std::int32_t length);
    template <typename Id> void primaryTiePass(float* dist, Id* ids, std::int32_t n);

    bool equalTiedDistances_ = false;
    bool fillWithStress_ = false;
    float rawE_ = 0.0f, rawD_ = 0.0f;
    std::vector<TieBlock> ties_;
    std::unique_ptr<TieBlock[]> reordered_; // default-initialised, as stack_
    std::size_t reorderedCapacity_ = 0;
    std::vector<std::uint64_t> tiedWithNext_; // bit p: positions p and p + 1 are tied
    std::int32_t reorderedCount_ = 0, tiedElements_ = 0;
    std::unique_ptr<Block[]> stack_; // default-initialised: pages a fit never reaches stay free
    RankSort blockSort_;
    std::vector<std::int32_t> initialSize_; // size of the block that starts at a position before fitting
    struct SortEntry {
        float value;
        std::int32_t id; // the identifier's bits
    };
    // Sorts entries[0..length) by value, stably, with scratch of the same
    // length; returns the one of the two that holds the result.
    static SortEntry* radixSort(SortEntry* entries, SortEntry* scratch, std::int32_t length);
    std::vector<SortEntry> sortEntries_, radixScratch_; // long tie blocks, as long as the longest sorted
    std::vector<float> blockDistances_;                 // long tie blocks with equal distances
    std::vector<std::int32_t> blockIdentifiers_, sortIndex_;
};

} // namespace rankscaling
