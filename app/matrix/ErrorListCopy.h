// "Copy to Results" of the windows that list errors (matrix errors,
// duplicate names): the list goes to the result file as one block, headed
// by the window's caption and the time.
#pragma once

#include "help/core/HelpTopics.h"

#include <functional>
#include <string>
#include <vector>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QString;

// What copying needs of the main window: the check of the Result slot's
// unsaved changes, showing the new result file, and the work folder the
// result file lies in. Either function may be empty (check passes, nothing
// shown).
struct ErrorListCopyServices {
    std::function<bool()> resultCheck;
    std::function<void()> showResult;
    std::string workFolder;
};

// Copies `lines` under `dialog`'s caption into the result file. The dialog
// is out of the way while the result check asks its questions. False when
// the check refused or the file could not be written (said to the user).
bool CopyErrorListToResults(QDialog& dialog, const std::vector<std::string>& lines,
                            const ErrorListCopyServices& services);

// The button row of such a window: "Copy to Results" (named
// "ResultsButton": a click copies the list `lines` gives, and once it is
// copied the button is disabled), then at the right the default button
// (`okName`, `okText`), "Cancel" and "Help" showing `helpTopic`. The window
// connects its OK and Cancel buttons itself.
struct ErrorListButtons {
    QHBoxLayout* layout;
    QPushButton* results;
    QPushButton* ok;
    QPushButton* cancel;
};
ErrorListButtons NewErrorListButtons(QDialog& dialog, const char* okName, const QString& okText,
                                     std::function<std::vector<std::string>()> lines,
                                     ErrorListCopyServices services, help::Topic helpTopic);
