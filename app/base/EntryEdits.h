// Checks of what a user typed into an entry box, with the message that
// names the allowed range.
#pragma once

#include <QString>

namespace tavrel::app {

// `field`, when given, names the entry first: in a row of like boxes the
// range alone does not say which one is meant.
bool CheckRealEdit(const QString& text, bool blankAllowed, float minimum, float maximum,
                   const QString& field = {});
bool CheckIntegerEdit(const QString& text, long long minimum, long long maximum, bool blankAllowed);
bool CheckNotBlank(QString& text);

} // namespace tavrel::app
