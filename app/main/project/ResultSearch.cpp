/*
 * Finds text in a plain text view and either selects the match or replaces it through the match's
 * own cursor. Searches run forward from a given position without wrapping, so text before the
 * selection's end stays untouched.
 */
#include "main/project/ResultSearch.h"

#include "platform/Ui.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QTextCursor findFrom(QPlainTextEdit& edit, const ResultSearch::Request& r, int from) {
    QTextDocument::FindFlags flags;
    if (r.matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (r.wholeWord)
        flags |= QTextDocument::FindWholeWords;
    return edit.document()->find(r.text, from, flags);
}

// Selects the match and scrolls its line half-way down the view.
void showMatch(QPlainTextEdit& edit, const QTextCursor& match) {
    edit.setTextCursor(match);
    edit.centerCursor();
}

} // namespace

const char* const ResultSearch::CutShortProperty = "tavrelCutShort";

bool& ResultSearch::NotFoundBeep() {
    static bool beep = false;
    return beep;
}

int ResultSearch::Run(QPlainTextEdit& edit, const Request& request) {
    // The view is read-only for typing; Replace edits the document itself,
    // except in a view cut short, whose text is not the whole file.
    const bool replacing = request.action != Action::Find && !edit.property(CutShortProperty).toBool();
    // Starting at the selection's end lets a repeated Find move past the match it selected last.
    // An empty search text counts as not found.
    QTextCursor match =
        request.text.isEmpty() ? QTextCursor() : findFrom(edit, request, edit.textCursor().selectionEnd());
    if (match.isNull()) {
        if (NotFoundBeep())
            platform::ui().beep();
        platform::ui().messageBox(platform::MsgKind::Information,
                                  QLatin1Char('"') + request.text + QStringLiteral("\" not found"));
        return 0;
    }
    // In a view cut short, even Replace All ends here, with one match selected and 1 returned.
    if (!replacing) {
        showMatch(edit, match);
        return 1;
    }
    int count = 0;
    QTextCursor edit1(edit.document());
    // Groups the replacements into a single undo step.
    edit1.beginEditBlock();
    while (!match.isNull()) {
        match.insertText(request.replacement);
        ++count;
        if (request.action != Action::ReplaceAll) {
            showMatch(edit, match);
            break;
        }
        // The cursor now stands after the inserted text, so replacing "a" with "aa" never matches
        // its own output and the loop ends.
        match = findFrom(edit, request, match.position());
    }
    edit1.endEditBlock();
    if (request.action == Action::ReplaceAll) {
        QTextCursor caret = edit.textCursor();
        caret.clearSelection();
        edit.setTextCursor(caret);
    }
    return count;
}
