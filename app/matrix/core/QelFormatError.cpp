/*
 * Maps each error kind to a fixed message with static lifetime, so callers need not copy or free
 * it.
 */
#include "matrix/core/QelFormatError.h"

namespace tavrel::app {

const char* qelErrorMessage(QelErrorKind kind) {
    switch (kind) {
    case QelErrorKind::ExpectingLabel:
        return "Expecting label";
    case QelErrorKind::ExpectingNumber:
        return "Expecting number";
    case QelErrorKind::ExpectingType:
        return "Expecting \"Q\" or \"C\"";
    case QelErrorKind::MissingValue:
        return "Missing value";
    case QelErrorKind::InfiniteValue:
        return "INF (division by zero)";
    case QelErrorKind::BlankRow:
        return "Blank row";
    case QelErrorKind::BeyondRange:
        return "Beyond the range of the calculations";
    }
    // Reached only for a value outside the listed kinds, for instance one cast from an integer;
    // the result is empty, not null.
    return "";
}

} // namespace tavrel::app
