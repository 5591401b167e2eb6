// What the Reopen menus ask of the main window: the submenu of a kind of
// file, and the opening of a file picked from it.
#pragma once

#include <QString>

class QMenu;

namespace tavrel::app {

class ReopenMenuHost {
  public:
    virtual ~ReopenMenuHost() = default;
    // The Reopen submenu of `kind` (a slot number, or a negative kind of
    // file); null when that kind has none.
    virtual QMenu* reopenMenu(int kind) = 0;
    // Opens `path`, picked from the Reopen submenu of `kind`.
    virtual void reopenFile(int kind, const QString& path) = 0;
};

// The main window's Reopen menus; null while there is no main window (the
// menus are then neither built nor answered).
ReopenMenuHost*& ReopenHost();

} // namespace tavrel::app
