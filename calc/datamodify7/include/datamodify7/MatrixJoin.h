// The operations of the data-modification module that take more than one
// matrix or draw at random: appending rows and augmenting with columns from
// another matrix file, combining two categorical traits, random samples of
// rows, and the row or column deletions that act on two matrices at once.
// Each returns 0 or the error code the module reports.
#pragma once

#include "datamodify7/DataModify.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace datamodify {

// The missing-value rules of append and augment (options items 292-296, as
// held: true for a ticked box).
struct MissingRules {
    bool allow = false; // cells the other matrix lacks may be filled
    bool assignQuantitative = false;
    bool assignCategorical = false;
    float quantitativeValue = 0.0f; // used when assignQuantitative
    std::string categoricalValue;   // category name used when assignCategorical
};

// A matrix with the category names of its categorical columns.
struct Labelled {
    calc::ExactMatrix m;
    Categories categories;
};

// Appends the rows of `add` below those of `base`. Columns are matched by
// name (blanks trimmed, letter case ignored). A column of one matrix that
// the other lacks is an error (340) unless missing values are allowed; then
// the rows without it get the missing value: the assigned one, else 0 for
// a quantitative column and the category "Missing" for a categorical one.
// Categories are matched by name; names new to `base` are added after its
// own. A column categorical in one and quantitative in the other: 342.
std::int32_t AppendRows(Labelled& base, const Labelled& add, const MissingRules& rules,
                        std::vector<std::string>& report);

// Adds the columns of `add` to the right of those of `base`, its rows
// matched to `base`'s by name (as above). A row of `base` that `add` lacks
// is an error (341) unless missing values are allowed, when it gets the
// missing values; rows of `add` that `base` lacks are left out and counted
// in the report.
std::int32_t AugmentColumns(Labelled& base, const Labelled& add, const MissingRules& rules,
                            std::vector<std::string>& report);

// A new categorical column named `name` (12 characters at most) whose
// categories are the combinations "a-b" of the two listed categorical
// columns that occur, coded in order of first occurrence. 317 unless
// exactly two listed columns are found, 320 when one is not categorical.
std::int32_t CombineTraits(Labelled& traits, const std::vector<std::string>& listed, const std::string& name,
                           std::vector<std::string>& report);

// Uniform integer in 0..top.
using UniformIndex = std::function<std::int32_t(std::int32_t top)>;

// The rows of a random sample of `rows` rows, ascending. Simple (strata
// empty): `count` rows; stratified: `count` rows of each stratum (rows with
// the same stratum code). Without replacement every row is taken at most
// once (partial Fisher-Yates): `count` must lie in 1..rows-1 for a simple
// sample (271, 272) and a stratum with fewer than `count` rows is refused
// (343). With replacement rows are drawn independently, `count` 1..rows.
std::int32_t SampleRows(std::int32_t rows, std::int32_t count, bool replacement,
                        const std::vector<std::int32_t>& strata, const UniformIndex& draw,
                        std::vector<std::int32_t>& picked);

// The matrix made of the rows `picked` (0-based, repeats allowed) of `m`.
// A row taken again gets its name with "-2", "-3", ... in place of its end,
// so that names stay unique.
void TakeRows(calc::ExactMatrix& m, const std::vector<std::int32_t>& picked);

// Stratum codes of the rows from a column: equal values share a code.
std::vector<std::int32_t> StrataOf(const calc::ExactMatrix& m, std::int32_t column);

} // namespace datamodify
