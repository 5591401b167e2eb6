// DIVIDEGROUP: the divisive classification of TWINSPAN (Hill 1979), used
// for the samples (attributes = pseudospecies) and then for the species
// (attributes = fidelity attributes). Groups are taken in increasing
// number, so each level is divided left to right before the next. For each
// group: ordinate by reciprocal averaging, refine the axis twice by the
// attributes that prefer one end, orient it against the sibling and uncle
// groups, cut it into 16 ordination classes, look for indicators and the
// best split, report the division and give every member one more binary
// digit of its group number.
#pragma once

#include "divisplit7/ItemLists.h"
#include "divisplit7/LocalGroup.h"

#include "calc/TextFile.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace divisplit {

enum class ClassifyMode { Samples, Species };

struct ClassifierInput {
    ClassifyMode mode = ClassifyMode::Samples;
    const ItemLists* lists = nullptr;                       // per item: 0-based global attribute numbers
    std::vector<double> itemWeight;                         // per item
    std::vector<double> attributeWeight;                    // per attribute
    std::vector<std::int32_t> speciesOf;                    // per attribute: 0-based species
    std::vector<std::int32_t> levelOf;                      // per attribute: 1-based level
    std::int32_t speciesCount = 0;                          // number of distinct species of the attributes
    const std::vector<std::string>* itemNames = nullptr;    // 12 characters each
    const std::vector<std::string>* speciesNames = nullptr; // 12 characters each (sample mode)
    std::int32_t maxIndicators = 0;
    std::int32_t minGroupSize = 5;
    std::int32_t maxLevel = 1; // 1..12
};

// Runs the whole classification. On return groupNumber[i] is the final
// group of item i (0 for an item with an empty list). Returns 0, 50
// (cancel) or 63 (one side empty), already reported.
std::int32_t DIVIDEGROUP(const ClassifierInput& input, calc::TextFile& out,
                         std::vector<std::int32_t>& groupNumber);

// The steps of one division, exposed for the tests.
namespace division {

// One refinement pass: scores of the members against the attributes that
// prefer one end of the current axis (attributeWeight indexed locally).
void REFINEAXIS(const LocalGroup& group, const std::vector<double>& memberWeight,
                const std::vector<double>& attributeWeight, std::vector<double>& scores);

// Ordination class 1..16 of a score: 4 classes below the central zone
// [zl, zu], 8 across it and 4 above it.
std::int32_t ordinationClass(double score, double lo, double hi, double zl, double zu);

struct SplitChoice {
    std::int32_t misclassified = 0;
    std::int32_t splitClass = 8;     // s
    std::int32_t thresholdClass = 0; // t
};

// BESTSPLIT over a count table table[scoreClass - 1][ordClass - 1]
// (scoreClasses rows, 16 columns) with neutral class b.
SplitChoice BESTSPLIT(const std::vector<std::array<std::int32_t, 16>>& table, std::int32_t scoreClasses,
                      std::int32_t neutral);

// CHOOSEINDICATORS: from the indicator values I_k of the local attributes
// (and the species of each), up to maxNumber attributes with |I_k| >= 0.1,
// taken by decreasing integer part of 500 |I_k| (ties in local order), at
// most one per species; sign -1 when I_k < 0, else +1.
void CHOOSEINDICATORS(const std::vector<double>& value, const std::vector<std::int32_t>& species,
                      std::int32_t maxNumber, std::vector<std::int32_t>& chosen,
                      std::vector<std::int32_t>& sign);

// Preference code of an attribute from its side frequencies: 0 none, 1
// non-preferential, 2 negative, 3 positive preferential.
std::int32_t preferenceCode(double negativeFreq, double negativeTotal, double positiveFreq,
                            double positiveTotal);

} // namespace division

} // namespace divisplit
