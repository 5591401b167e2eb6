// The read-only message text of the small "don't show this again" windows:
// no frame, the window's own background, out of the focus chain.
#pragma once

class QPlainTextEdit;
class QString;
class QWidget;

// A memo showing `text` whole: as wide as its widest line and tall enough
// for all its lines (at least `lines`). With a `wrapWidth` in pixels, lines
// wider than it wrap at word boundaries and the memo is that wide and tall
// enough for every wrapped line, so that no line is ever cut.
QPlainTextEdit* NewMessageMemo(QWidget* parent, const QString& text, int lines = 6, int wrapWidth = 0);
