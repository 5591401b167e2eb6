// The warning shown when more points would be labelled than a graph labels
// at once (600).
#pragma once

#include <QString>

namespace graphs {

constexpr int kMaxLabelledPoints = 600;

// "<count> points (<kind>) exceeds the maximum number (600) that can be
// labeled." Without `ask` an error box with OK, and false. With `ask` the
// question whether to turn that point set's labelling off (Yes, No); true
// when the user answers No, so the result is the new "label points" value.
bool TooManyLabelsMsg(const QString& kind, int count, bool ask);

} // namespace graphs
