// Texts on their way into Qt's widgets. Many messages and hints break their
// lines with a bare "\r" (or "\r\n"), and some file dialogs are given their
// filter in the "Name|pattern|Name|pattern" form. Qt's plain-text labels
// and tool tips break lines only at "\n", and its file dialogs read
// "Name (pattern);;Name (pattern)". The user-interface services convert
// where the texts reach the toolkit, so no caller needs to.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// "\r\n" and a lone "\r" become "\n"; everything else is kept.
QString plainTextLines(const QString& text);

// A "|"-separated filter ("Comma-delimited (*.csv)|*.csv|All files
// (*.*)|*.*") in Qt's form ("Comma-delimited (*.csv);;All files (*)"). The
// patterns of a pair (";"-separated) go in the parentheses, "*.*" as "*",
// which is what it means; a name's own parenthesised patterns are replaced
// by them. A filter without "|" is returned as it is.
QString qtFileFilter(const QString& filter);

// The patterns of one filter in Qt's form: "Text (*.txt *.csv)" gives
// "*.txt" and "*.csv".
QStringList filterPatterns(const QString& filter);

// The extension a file dialog adds to a typed name that has none: the one of
// the chosen filter's first pattern ("Qel (*.qel)" gives "qel"), or, when the
// chosen filter names no single extension ("All files (*)"), the one of the
// first filter that does. Empty when no filter names one. The filters are in
// Qt's form.
QString defaultExtension(const QStringList& filters, const QString& chosen);

} // namespace platform
