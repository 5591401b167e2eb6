// Opens the help page of a topic in the program's help window. The pages
// ship compiled into the help collection in the "help" folder beside the
// program; the main window names the program folder at start-up. A page
// that cannot be shown is reported to the user, naming it, never passed over
// in silence.
#pragma once

#include "help/core/HelpTopics.h"

#include <QPushButton>
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace help {

class HelpService {
  public:
    // The folder that holds the program (and its "help" folder); empty:
    // the folder of the executable.
    static void setProgramFolder(const QString& folder);
    static QString helpFolder();

    // The page file of a topic, without its anchor.
    static QString pageFile(Topic topic);
    // The file URL of a topic, with the anchor as its fragment.
    static QUrl pageUrl(Topic topic);
    // The topic's page in the help collection ("qthelp:"), with the anchor
    // as its fragment.
    static QUrl helpUrl(Topic topic);

    // Opens the topic's page in the help window; false (after telling the
    // user which page) when it cannot be shown.
    static bool show(Topic topic);
};

// A call that opens `topic`, for message boxes with a Help button.
std::function<void()> helpFor(Topic topic);

// Connects `button` (may be null) and F1 in `window` to the topic that
// `topic` names at the moment of the request.
void connectHelp(QWidget& window, QAbstractButton* button, std::function<Topic()> topic);
void connectHelp(QWidget& window, QAbstractButton* button, Topic topic);

} // namespace help
