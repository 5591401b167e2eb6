// The two small files with which the fuzzy set ordination dialog tells the
// outside module the predictors and their order, in the work folder, lines
// ending in CR LF:
//   FuzzyOrder.txt  line 1 the number of predictors in the model, then one
//                   line per listed column: its 0-based index in the second
//                   matrix, a tab, its name
//   FuzzyKeep.txt   one line per column of the second matrix in matrix
//                   order: "1" when it is among the first N listed, else
//                   "0", a tab, its name
// FuzzyOrder.txt is also read back, so that the user's order survives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrel::app {

inline constexpr const char* FuzzyOrderFile = "FuzzyOrder.txt";
inline constexpr const char* FuzzyKeepFile = "FuzzyKeep.txt";

struct FuzzyPredictor {
    int column = 0; // 0-based index in the second matrix
    std::string name;
};

std::string FormatFuzzyOrder(int predictors, const std::vector<FuzzyPredictor>& list);
std::string FormatFuzzyKeep(int predictors, const std::vector<FuzzyPredictor>& list,
                            const std::vector<std::string>& columnNames);

// What a FuzzyOrder.txt gives: the accepted lines in order, and N when line
// 1 is a whole number (-1 otherwise, in which case `list` stays empty).
struct FuzzyOrderRead {
    int predictors = -1;
    std::vector<FuzzyPredictor> list;
};

// Reading stops at a line without a tab, an index that is not a whole
// number, or a name that is not one of `columnNames`.
FuzzyOrderRead ParseFuzzyOrder(std::string_view text, const std::vector<std::string>& columnNames);

// The quantitative columns in matrix order: the list a reset gives.
std::vector<FuzzyPredictor> QuantitativePredictors(const std::vector<std::string>& columnNames,
                                                   const std::vector<std::string>& columnTypes);

// The number in the model after a reset: 3, or all when fewer.
inline int DefaultFuzzyPredictors(int listed) {
    return listed < 3 ? listed : 3;
}

// The distance measure names of the dialog and the measure each stands for
// in the eleven-measure numbering of the distance writer.
const std::vector<std::string>& FuzzyDistanceNames();
int FuzzyDistanceMeasure(int index);

} // namespace tavrel::app
