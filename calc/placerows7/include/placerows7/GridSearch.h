// Stress of trial positions of a new row in the fixed calibration
// configuration. A trial adds the position as point n + 1, centres and
// scales the configuration (NORMCONFIG), takes the configuration distances
// of all pairs in the order of the ranked dissimilarities (CFGDIST), fits
// them monotonically to that order (Kruskal 1964, up-and-down blocks) and
// returns Kruskal's stress formula 1 times 100, all in single precision.
//
// A trial holds no vector of all pairs. The ranked pairs are shared by
// every trial of a row (and their calibration part by every row); a trial
// streams over them twice: the first pass forms the distances run of equal
// dissimilarities by run (each run's distances sorted ascending in the
// primary tie treatment, summed in the secondary one) and feeds them to the
// up-and-down blocks, whose stack of blocks is all it keeps; the second
// pass forms the same distances again for the sum of squared differences
// from the fitted values. The numbers are those of the whole-vector
// computation bit for bit: the same single-precision operations in the same
// order, and a run's sorted distances do not depend on the order they came
// in.
//
// The trials of one grid level are independent, so a level is evaluated on
// several threads, each with its own small work vectors; the caller then
// walks the stresses in trial order, so the first trial of lowest stress
// wins as in a sequential search. A thread takes up to four trials of a row
// at once: their configurations interleaved point by point, each pair's
// four distances come from two vector loads, each trial's fit is fed run
// by run as it would be alone, and the second pass keeps the four trials'
// sums in the lanes of one vector, so that four chains of dependent
// additions run side by side instead of one after another. Every lane does
// the single-precision operations of its trial alone, in the same order.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace calc {
class WorkerPool;
}

namespace placerows {

// The two points of a pair, 0-based (n + 1 points: the new one is n).
struct PairRow {
    std::uint16_t q, r;
};

// A PairRow slot used for a while to hold a 32-bit position instead.
inline std::int32_t slotPosition(const PairRow& slot) {
    std::int32_t v;
    std::memcpy(&v, &slot, sizeof v);
    return v;
}
inline void setSlotPosition(PairRow& slot, std::int32_t v) {
    std::memcpy(&slot, &v, sizeof v);
}

// The ranked pairs of one row: a sequence of pairs in ascending order of
// dissimilarity with the runs of equal dissimilarities marked, and the new
// point's pairs merged into it. A new pair goes before pairs[before], after
// every pair of lower or equal dissimilarity; tied: equal to the pair just
// before it in the merged order (it then belongs to that pair's run).
struct Ranking {
    const PairRow* pairs = nullptr;
    std::int32_t count = 0;
    const std::uint64_t* runStarts = nullptr; // bit p: pairs[p] starts a run
    const std::int32_t* extraPoint = nullptr; // the calibration point of each new pair
    const std::int32_t* extraBefore = nullptr;
    const std::uint8_t* extraTied = nullptr;
    std::int32_t extraCount = 0;
    std::int32_t longestRun = 1; // the most pairs of one run, new ones included
};

// The runs of ranked dissimilarities: bit p set where values[p] differs
// from values[p - 1] (always for p = 0); words of 64 bits.
void markRuns(const float* values, std::int32_t count, std::vector<std::uint64_t>& runStarts);

// Longest run of a marking.
std::int32_t longestRunOf(const std::vector<std::uint64_t>& runStarts, std::int32_t count);

// Orders the pairs within each run by their distance on the axes
// axes[0..kk) of the scores (leading dimension ld) as they stand, before any
// trial's normalisation; a trial's normalised distances then come nearly
// sorted and its runs sort in about one pass. For the primary tie
// treatment only, whose result does not depend on the order within a run.
void orderRunsByDistance(PairRow* pairs, std::int32_t count, const std::uint64_t* runStarts,
                         const float* scores, std::int32_t ld, const std::int32_t* axes, std::int32_t kk);
// The same for the runs that start in [from, to) only.
void orderRunsByDistance(PairRow* pairs, std::int32_t from, std::int32_t to, std::int32_t count,
                         const std::uint64_t* runStarts, const float* scores, std::int32_t ld,
                         const std::int32_t* axes, std::int32_t kk);

// What every trial of one new row shares. scores: the calibration scores,
// column by column with leading dimension ld (axis a at scores + a*ld).
// ranking: the row's ranked pairs; without it the evaluator builds its own
// from sortedIds (identifiers i*(n+1) + j of 1-based points i > j) and
// sortedDissimilarities.
struct TrialSetting {
    const float* scores = nullptr;
    std::int32_t ld = 0;
    std::int32_t n = 0;     // calibration rows
    std::int32_t pairs = 0; // n(n+1)/2
    std::int32_t tieMode = 1;
    const Ranking* ranking = nullptr;
    const std::int32_t* sortedIds = nullptr; // identifiers of the ranked dissimilarities
    const float* sortedDissimilarities = nullptr;
};

class TrialEvaluator {
  public:
    void allocate(std::int32_t n, std::int32_t pairs);
    // Once per new row: takes the ranking.
    void beginRow(const TrialSetting& setting);
    // Stress (times 100) of the position c on the calibration axes
    // axes[0..kk). Returns 0, or the code NORMCONFIG would report (not
    // reported here).
    std::int32_t evaluate(const TrialSetting& setting, const std::int32_t* axes, std::int32_t kk,
                          const float* c, float& stress);
    // The same for lanes (1 to 4) trials of one row at once, positions c
    // trial by trial, into stresses[0..lanes) and statuses[0..lanes). Each
    // trial's fit runs as evaluate runs it; the second pass takes the four
    // trials side by side, one lane each, with the pair loads shared and the
    // same operations lane for lane, so the stresses are those of evaluate
    // bit for bit.
    void evaluateFour(const TrialSetting& setting, const std::int32_t* axes, std::int32_t kk, const float* c,
                      std::int32_t lanes, float* stresses, std::int32_t* statuses);

    // A block of the up-and-down fit.
    struct Block {
        std::int32_t size;
        float sum;
        float mean;
    };

  private:
    const Ranking* ranking(const TrialSetting& setting) const {
        return setting.ranking != nullptr ? setting.ranking : &own_;
    }
    template <int K> float stressOf(const Ranking& rk, std::int32_t points, std::int32_t tieMode);
    template <int K>
    std::int32_t fit(const Ranking& rk, const float* x, std::int32_t points, std::int32_t tieMode,
                     float* extras, std::vector<Block>& stack);
    template <int K>
    void fitFour(const Ranking& rk, std::int32_t points, std::int32_t tieMode, std::int32_t lanes,
                 std::vector<Block>* const* stacks, std::int32_t* blocks);
    template <int K>
    void againstFour(const Ranking& rk, std::int32_t points, std::int32_t tieMode, std::int32_t lanes,
                     const Block* const* stacks, const std::int32_t* blocks, float* fractions);
    std::int32_t normalised(const TrialSetting& s, const std::int32_t* axes, std::int32_t kk, const float* c,
                            float* config);

    std::vector<float> config_, extraDistances_, run_, extraRun_;
    std::vector<Block> stack_;
    // The four-trial evaluation: the four configurations, the new pairs'
    // distances and a run's distances interleaved value by value, and the
    // fit stacks of lanes 1-3 (lane 0 uses stack_).
    std::vector<float> config4_, extras4_, run4_;
    std::vector<Block> laneStacks_[3];
    // For each short run of more than one value in pass 1, bit t: lane t
    // came out of order and was sorted (pass 2 sorts just those lanes).
    std::vector<std::uint8_t> descents_;
    // The ranking built from identifiers, when the setting brings none.
    std::vector<PairRow> ownPairs_;
    std::vector<std::uint64_t> ownRuns_;
    Ranking own_;
};

// Evaluates many trial positions on a set of threads.
class LevelEvaluator {
  public:
    // threads <= 0: as many as the machine has, at most 16.
    explicit LevelEvaluator(std::int32_t threads = 0);
    ~LevelEvaluator();
    void allocate(std::int32_t n, std::int32_t pairs);
    void beginRow(const TrialSetting& setting);
    // positions: count trials of kk coordinates each, trial by trial.
    // stresses and statuses receive count values.
    void evaluate(const TrialSetting& setting, const std::int32_t* axes, std::int32_t kk,
                  const float* positions, std::int32_t count, float* stresses, std::int32_t* statuses);
    // The same for trials of several rows at once: trial t belongs to the
    // row of settings[t] (each row begun with beginRow). A level of a few
    // trials per row then still keeps every thread busy.
    void evaluate(const TrialSetting* const* settings, const std::int32_t* axes, std::int32_t kk,
                  const float* positions, std::int32_t count, float* stresses, std::int32_t* statuses);
    // A row's search, level by level: next(row, level, stresses, statuses,
    // positions) gets the row's trials of the level just finished (level 0:
    // none yet, stresses and statuses null), writes the positions of its
    // next level (kk coordinates a trial, at most `most` trials) over
    // positions and returns their count; 0 ends the row's search.
    using NextLevel = std::function<std::int32_t(std::int32_t row, std::int32_t level, const float* stresses,
                                                 const std::int32_t* statuses, float* positions)>;
    // The searches of rows 0..rows-1 (row r with settings[r]), all at
    // once: a row's next level starts as soon as its own trials are in, not
    // when every row has finished the level. The calling thread opens the
    // rows in order (next(row, 0)), while the other threads already work on
    // the rows opened before; next(row, 0) may still fill in the row's
    // setting, but the threads' buffers must fit every row beforehand
    // (beginRow with a setting of the same sizes). The later calls run on
    // any of the threads, for different rows at the same time, but never
    // twice at once for one row; each row's calls come in level order with
    // the same values on any number of threads.
    void evaluateLevels(const TrialSetting* const* settings, std::int32_t rows, const std::int32_t* axes,
                        std::int32_t kk, std::int32_t most, const NextLevel& next);
    std::int32_t threads() const { return static_cast<std::int32_t>(workers_.size()); }
    // task(0..count-1, worker) on the same threads (on the calling thread
    // alone without a pool).
    void forEach(std::int32_t count, const std::function<void(std::int32_t, int)>& task);
    // orderRunsByDistance with the runs shared out among the threads; the
    // same order, as each run is ordered by itself.
    void orderRuns(PairRow* pairs, std::int32_t count, const std::uint64_t* runStarts, const float* scores,
                   std::int32_t ld, const std::int32_t* axes, std::int32_t kk);
    // values[0..count) (no NaN among them) put in ascending order in place,
    // slot k then holding (slotPosition) the position its value came from.
    // Equal values (-0 and +0 too) keep the order of their positions, so the
    // result is the same on any number of threads. Beyond the two arrays it
    // needs a bit a value and a few small tables.
    void rankValues(float* values, PairRow* slots, std::int32_t count);

  private:
    std::unique_ptr<calc::WorkerPool> pool_;
    std::vector<TrialEvaluator> workers_;
};

// The 24-character trial text of the status line: the trial number
// right-aligned in 11 characters, then "=trial number".
std::string TRIALTEXT(std::int32_t trial);

// Kind of an output file from the letter two before the end of its path
// (trailing blanks ignored): c 0, q 1, x 2, l 3, t 4, s 5, g 6, w 7 (either
// case); 999 for any other letter and for a path of 4 characters or fewer.
std::int32_t FILEKIND(const std::string& path);

} // namespace placerows
