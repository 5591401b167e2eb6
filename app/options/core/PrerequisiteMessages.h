// The window-free half of the analysis prerequisite checks: the tests on the
// slot records and the message texts the checks show. The texts are joined
// from fixed pieces exactly as users and the help pages know them, the
// misspellings "entites" and "indentifiers" included. "\r" breaks a line of
// a message box.
#pragma once

#include "matrix/core/TChildParams.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavrel::app {

// "<slot> matrix required for this analysis."
std::string MatrixOpenMessage(const TChildParams& slot);

// An open matrix whose file `path` is no longer there: it was moved or
// deleted after it was opened.
std::string MatrixFileGoneMessage(const std::string& path);

// The data-errors question, offering the repair.
std::string DataErrorsMessage(const TChildParams& slot);

// Row counts of slots a and b differ.
std::string StandsCountMessage(const TChildParams& a, const TChildParams& b);

// Row name at 1-based `position` differs. The hint mentions labelling from
// the second matrix when b is the second slot.
std::string StandsNameMessage(const TChildParams& a, const TChildParams& b, std::size_t position);

// Main column count differs from the traits row count.
std::string TraitsCountMessage(const TChildParams& main, const TChildParams& traits);

// Main column name at 1-based `position` differs from the traits row name.
std::string TraitsNameMessage(const TChildParams& main, const TChildParams& traits, std::size_t position);

// "<slot> Matrix has only <count> <entity>.\rMinimum of <minimum> required."
std::string MatrixMinimumMessage(const TChildParams& slot, int kind, long long count, long long minimum);

// The question before names are cut to 8 characters for the condensed format.
std::string CondensedNamesMessage(const TChildParams& slot);

// "<file> does not have at least 3 axes.\r3 axes are required for 3D ordination graphing."
std::string ThreeAxesMessage(std::string_view fileName);

// 1-based position of the first pair of names that differ (exact, whole
// texts), or 0 when the lists agree over their common length.
std::size_t FirstNameMismatch(const std::vector<std::string>& a, const std::vector<std::string>& b);

// Count of a slot for MatrixMinimum: rows for kind 0, columns for kind 1.
long long SlotSize(const TChildParams& slot, int kind);

// True when some row or column name is longer than 8 bytes.
bool HasLongIdentifiers(const TChildParams& slot);

// The grouping-variable test of one cell. A number passes when it is a
// whole number. A text that reads completely as a number (with the user's
// decimal separator) is judged by its value, so "5E-1" fails and "2,5"
// fails under a comma locale; any other text is skipped (passes).
bool GroupCellNumberPasses(double value);
bool GroupCellTextPasses(std::string_view text, char decimal);

// The third-axis test of a graph file's first point line: its fields are
// taken by the line's layout (12- or 8-character names), as the graph-file
// reader takes them, and the third must hold a score.
bool LineHasThirdAxis(std::string_view line);

enum class ThreeAxesResult { Present, Missing, Unreadable };

// Reads at most three lines of `path` (LF or CRLF) and applies LineHasThirdAxis.
ThreeAxesResult ReadThreeAxes(const std::string& path);

} // namespace tavrel::app
