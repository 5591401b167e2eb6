// Dialog windows at least as wide as their titles, so that a title is not
// clipped ("Ordination G…age") by the window frame. Installed once on the
// application, it widens each dialog as it shows or takes a new title; a
// title too wide for the screen (or for a dialog of fixed width) is
// shortened at its end instead.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace platform {

// The width a window needs to show `title` whole in its frame: the width of
// the title as the title bar shows it (followed by the program's name) in a
// bold form of the application font, with room for the frame's icon and
// buttons.
int titleWidth(const QString& title);

// Widens `window` (a top-level widget) to titleWidth() of its title, as far
// as its maximum width and its screen allow; a title that still does not
// fit is shortened at its end.
void fitTitle(QWidget& window);

class TitleFit : public QObject {
  public:
    // Installs the one filter on the application (again: no effect).
    static void install();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace platform
