// Opens the help page of a topic in the desktop's web browser. The pages
// ship in the "help" folder beside the program; the main window names the
// program folder at start-up. A missing page or a browser that does not
// start is reported to the user, never passed over in silence.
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

    // Opens the topic's page; false (after telling the user) when the page
    // is missing or the desktop could not open it.
    static bool show(Topic topic);
};

// A call that opens `topic`, for message boxes with a Help button.
std::function<void()> helpFor(Topic topic);

// Connects `button` (may be null) and F1 in `window` to the topic that
// `topic` names at the moment of the request.
void connectHelp(QWidget& window, QAbstractButton* button, std::function<Topic()> topic);
void connectHelp(QWidget& window, QAbstractButton* button, Topic topic);

} // namespace help
