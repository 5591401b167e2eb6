// Help pages and web addresses as the Ui services open them. A help page is
// asked for through Ui::openDesktop with a "qthelp:" address (its section as
// the fragment); the Qt services hand it to the help viewer the program
// installed (its own help window), never to the web browser, so help works
// on a desktop with no browser set up. Tests see the same requests in their
// fake and may pass them on to the real viewer.
#pragma once

#include <QUrl>
#include <functional>

namespace platform {

// The scheme of help pages.
inline constexpr const char* HelpScheme = "qthelp";
bool isHelpPage(const QUrl& url);

// Shows a help page; false on failure.
using HelpViewer = std::function<bool(const QUrl&)>;
// Installs the program's help viewer (none: help pages cannot be shown).
void setHelpViewer(HelpViewer viewer);
// The installed viewer's answer for `page`; false with none installed.
bool showInHelpViewer(const QUrl& page);

// Hands a web page, mail address, document or folder to the desktop's own
// opener (xdg-open where the desktop has one); false when nothing could be
// started for it, so that the caller can say so. An opener that is still
// busy after a moment (a browser it runs in the foreground) counts as
// having started.
bool openWithDesktop(const QUrl& url);

// Opens a web page or mail address with the desktop's browser through the
// Ui services; false (after telling the user, naming the address) when the
// desktop could not.
bool openWebAddress(const QUrl& address);

} // namespace platform
