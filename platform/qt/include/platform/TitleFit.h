// Dialog windows at least as wide as their titles, so that a title is not
// cut in the middle ("Ordination G…age") by the window frame. Installed once
// on the application, it widens each dialog as it shows or takes another
// title, as far as the dialog can grow and the screen allows; the title of a
// dialog that cannot grow enough is shortened at its end instead.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace platform {

// Room a title bar takes besides its text: the frame's icon, its minimise,
// maximise and close buttons and padding.
inline constexpr int TitleFrameAllowance = 150;

// The text a title bar shows for `title`: the title followed by the
// program's display name after a dash, as Qt hands it to the window manager.
QString titleBarText(const QString& title);

// The width a window needs to show `title` whole in its frame: the width of
// titleBarText() in a bold form of the application font, with room for the
// frame's icon and buttons.
int titleWidth(const QString& title);

// `title` shortened at its end with "…" so that its title bar text fits a
// frame `width` pixels wide; whole words go first, and the first two words
// always stay, so a title never shrinks to nothing.
QString titleShortenedFor(const QString& title, int width);

// Widens `window` (a top-level widget) to titleWidth() of its title, as far
// as its maximum width and its screen allow; a title that still does not
// fit is shortened at its end. The whole title comes back when the window
// grows wide enough.
void fitTitle(QWidget& window);

// The title `window` was given, whole, even where its title bar shows it
// shortened.
QString fullTitle(const QWidget& window);

class TitleFit : public QObject {
  public:
    // Installs the one filter on the application (again: no effect).
    static void install();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace platform
