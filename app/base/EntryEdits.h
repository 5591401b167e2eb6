// Checks of what a user typed into an entry box, with the message that
// names the allowed range.
#pragma once

#include <QString>

class QLineEdit;

namespace tavrel::app {

// A box that comes filled from the last time (a remembered name) is
// entered with its whole text selected, by the mouse as by the Tab key (and
// when it held the focus as its dialog opened), so that what the user types
// replaces it; a further click inside places the cursor for editing.
void SelectAllOnEntry(QLineEdit* edit);

// `field`, when given, names the entry first: in a row of like boxes the
// range alone does not say which one is meant.
bool CheckRealEdit(const QString& text, bool blankAllowed, float minimum, float maximum,
                   const QString& field = {});
bool CheckIntegerEdit(const QString& text, long long minimum, long long maximum, bool blankAllowed,
                      const QString& field = {});
// The range message of a refused entry: "<field>: <text>", a blank line and
// the range when the field is named, the range alone otherwise.
QString RangeRefusal(const QString& field, const QString& text, const QString& range);
// Trims `text`; a blank one is refused with "Entry is blank", after the
// field's name when it is given.
bool CheckNotBlank(QString& text, const QString& field = {});

} // namespace tavrel::app
