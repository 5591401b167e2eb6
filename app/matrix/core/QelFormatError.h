// One format error found while a matrix file is scanned: where it is and what
// kind. The kinds are numbered as the matrix errors window lists them.
#pragma once

#include <cstdint>

namespace tavrel::app {

enum class QelErrorKind : int {
    ExpectingLabel = 0,
    ExpectingNumber = 1,
    ExpectingType = 2,
    MissingValue = 3,
    InfiniteValue = 4,
    BlankRow = 5,
    // A finite value beyond the single range the calculations hold (1e300).
    BeyondRange = 6,
};

// A run of missing values along a row is one entry: `count` cells from
// `column` on. Every other kind has a count of 1.
struct QelFormatError {
    std::int64_t row = 0;
    std::int64_t column = 0;
    QelErrorKind kind = QelErrorKind::ExpectingLabel;
    std::int64_t count = 1;

    bool operator==(const QelFormatError&) const = default;
};

// The message shown for a kind, e.g. "Missing value".
const char* qelErrorMessage(QelErrorKind kind);

} // namespace tavrel::app
