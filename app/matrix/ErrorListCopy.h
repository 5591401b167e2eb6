// "Copy to Results" of the windows that list errors (matrix errors,
// duplicate names): the list goes to the result file as one block, headed
// by the window's caption and the time.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QDialog;
class QPushButton;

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

// The "Copy to Results" button of such a window, named "ResultsButton": a
// click copies the list `lines` gives, and once it is copied the button is
// disabled.
QPushButton* NewCopyToResultsButton(QDialog& dialog, std::function<std::vector<std::string>()> lines,
                                    ErrorListCopyServices services);
