// Dialog windows at least as wide as their titles, so that a title is not
// clipped ("Ordination G…age") by the window frame. Installed once on the
// application, it widens each dialog as it first shows.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace platform {

// The width a window needs to show `title` whole in its frame: the title's
// width in a bold form of the application font, with room for the frame's
// icon and buttons.
int titleWidth(const QString& title);

// Widens `window` (a top-level widget) to titleWidth() of its title.
void fitTitle(QWidget& window);

class TitleFit : public QObject {
  public:
    // Installs the one filter on the application (again: no effect).
    static void install();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace platform
