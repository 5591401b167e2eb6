// Find and replace in the result window's text: the search runs from the
// end of the current selection to the end of the text.
#pragma once

#include <QString>

class QPlainTextEdit;

class ResultSearch {
  public:
    enum class Action { Find, Replace, ReplaceAll };

    struct Request {
        QString text;
        QString replacement;
        bool matchCase = false;
        bool wholeWord = false;
        Action action = Action::Find;
    };

    // Set (true) on a view that shows only part of its file: it is searched
    // but never changed.
    static const char* const CutShortProperty;

    // Beep when the text is not found (the user's preference).
    static bool& NotFoundBeep();

    // Runs one Find, Replace or Replace All on `edit`. Returns the number of
    // matches found (replaced, for the replacing actions); 0 after the
    // not-found information was shown.
    static int Run(QPlainTextEdit& edit, const Request& request);
};
