// The checks that set-up dialogs and the matrix window apply to typed
// entries, and the key filters of their edit boxes. The locale's separators
// are passed in, so the checks behave the same in tests and in any locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavrel::app {

struct NumberSeparators {
    char decimal = '.';
    char group = ',';
};

// True when `text` passes as a real from `minimum` to `maximum` inclusive
// (after rounding to single precision). A blank text passes when
// `blankAllowed`. A text ending in the decimal separator reads as if "0"
// followed; a lone separator fails.
bool IsRealEntryValid(std::string_view text, bool blankAllowed, float minimum, float maximum, char decimal);

// True when `text` reads completely as a whole number in the range.
bool IsIntegerEntryValid(std::string_view text, long long minimum, long long maximum, bool blankAllowed,
                         char decimal);

// "Value not in the range\r\r" followed by the limits: reals in the pattern
// "#,##0.######", integers plain.
std::string RealRangeMessage(float minimum, float maximum, const NumberSeparators& seps);
std::string IntegerRangeMessage(long long minimum, long long maximum);

// `value` as "#,##0.######": grouped thousands, up to six decimals, no
// trailing zeros.
std::string FormatGroupedReal(float value, const NumberSeparators& seps);

// Reads the whole of `text` (after LocalDecimalToDot) as a double; false
// when anything is left over or nothing reads.
bool ParseWholeReal(std::string_view text, double& value);

// The refusal of a value typed into a data cell of a matrix, or an empty
// text when the value is taken: a blank, or a number every reader of the
// matrix takes (finite, within the single range, the same bound on either
// side). The refusal names the cell by its data row (from 1) and its
// column's name, as the readers of matrix files do.
std::string TypedCellRefusal(std::string_view text, char decimal, std::int64_t dataRow,
                             std::string_view columnName);

// Trims blanks (and other white space) from both ends.
std::string Trim(std::string_view text);

// Key filters: true when the key is accepted. Backspace is character 8.
bool IsNumericKey(char key, char decimal);
bool IsDigitKey(char key);
bool IsLetterKey(char key);

} // namespace tavrel::app
