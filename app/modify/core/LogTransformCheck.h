// Whether a log transformation can be made of the chosen columns, checked
// before the run so that no unsaved results are given up for a run that
// must fail: log(x) needs every value above zero, log(x + 1) every value
// above -1, and the generalized log no negative value.
#pragma once

#include <cstdint>
#include <vector>

namespace tavrel::app {

class MatrixSingles;

// The forms of the "Form" choice, in its order.
enum class LogForm : std::uint16_t { Log = 0, LogPlusOne = 1, Generalized = 2 };

// True when a value of a chosen column of `m` (data columns, `chosen`
// indexed as they are) lies outside what `form` takes.
bool LogTransformRefused(const MatrixSingles& m, const std::vector<bool>& chosen, LogForm form);

} // namespace tavrel::app
