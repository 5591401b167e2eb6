// The trait weights file of the weighted Gower distance: comma-separated
// text, one trait a line, its name (as in the traits matrix, letter case
// ignored) and its weight (a number 0 or above). Fields may be quoted as
// spreadsheets quote them; blank lines are skipped; a first line whose
// second field is not a number is a heading. Every trait of the matrix needs
// a weight; a trait may appear once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace distwriter {

// Codes of a refused file; the line is 1-based.
enum WeightsProblem : std::int32_t {
    WeightsLineLayout = 350, // not a name and a weight
    WeightsBadNumber = 351,  // the weight is not a number 0 or above
    WeightsUnknownTrait = 352,
    WeightsRepeatedTrait = 353,
    WeightsMissingTrait = 354, // a trait of the matrix without a weight (name set)
    WeightsAllZero = 355,
};

// Parses the file's text into one weight per trait, in the order of
// `traits` (12-character names; trailing blanks do not count). Returns 0, or
// a problem code with `line` (0 when no line applies) and, for a missing
// trait, its name. Never reports.
std::int32_t parseTraitWeights(std::string_view text, const std::vector<std::string>& traits,
                               std::vector<double>& weights, std::int32_t& line, std::string& name);

// Reads and parses the file at `path`; a failure is reported with file
// code 62 (1 when the file cannot be read) and its code returned.
std::int32_t READTRAITWEIGHTS(const std::string& path, const std::vector<std::string>& traits,
                              std::vector<double>& weights);

} // namespace distwriter
