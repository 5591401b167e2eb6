// Stress of trial positions of a new row in the fixed calibration
// configuration. A trial adds the position as point n + 1, centres and
// scales the configuration (NORMCONFIG), takes the configuration distances
// of all pairs in the order of the ranked dissimilarities (CFGDIST), fits
// them monotonically to that order (Kruskal 1964, up-and-down blocks) and
// returns Kruskal's stress formula 1 times 100, all in single precision.
//
// The trials of one grid level are independent, so a level is evaluated on
// several threads, each with its own work vectors; the caller then walks
// the stresses in trial order, so the first trial of lowest stress wins as
// in a sequential search. In the primary tie treatment the fit reorders
// the identifiers within tie blocks; the stress does not depend on that
// order (the distances of a tie block end sorted whatever order they came
// in), so each thread may keep its own copy.
#pragma once

#include "rankscaling7/MonotoneFit.h"

#include <cstdint>
#include <string>
#include <vector>

namespace placerows {

// What every trial of one new row shares. scores: the calibration scores,
// column by column with leading dimension ld (axis a at scores + a*ld).
struct TrialSetting {
    const float* scores = nullptr;
    std::int32_t ld = 0;
    std::int32_t n = 0;              // calibration rows
    std::int32_t pairs = 0;          // n(n+1)/2
    std::int32_t tieMode = 1;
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
    std::int32_t evaluate(const TrialSetting& setting, const std::int32_t* axes, std::int32_t kk, const float* c,
                          float& stress);

  private:
    std::vector<float> config_, distances_, disparities_;
    std::vector<std::int32_t> ids_;
    rankscaling::MonotoneFit monotone_;
};

// Evaluates many trial positions on a set of threads.
class LevelEvaluator {
  public:
    // threads <= 0: as many as the machine has, at most 16.
    explicit LevelEvaluator(std::int32_t threads = 0);
    void allocate(std::int32_t n, std::int32_t pairs);
    void beginRow(const TrialSetting& setting);
    // positions: count trials of kk coordinates each, trial by trial.
    // stresses and statuses receive count values.
    void evaluate(const TrialSetting& setting, const std::int32_t* axes, std::int32_t kk, const float* positions,
                  std::int32_t count, float* stresses, std::int32_t* statuses);
    std::int32_t threads() const { return static_cast<std::int32_t>(workers_.size()); }

  private:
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
