// Every message box, input box, file, colour, font and folder dialog, help
// request, beep, clipboard access and desktop open of the program goes through
// this interface. The program installs QtUi; tests install a scripted fake
// that queues answers and records what was shown.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QMimeData;

namespace platform {

enum class MsgKind { Information, Warning, Error, Confirmation };

// Buttons of a message box; several may be combined.
enum MsgButton : unsigned {
    NoButton = 0,
    Ok = 1u << 0,
    Cancel = 1u << 1,
    Yes = 1u << 2,
    No = 1u << 3,
    Abort = 1u << 4,
    Retry = 1u << 5,
    Ignore = 1u << 6,
    YesToAll = 1u << 7,
    NoToAll = 1u << 8,
    Help = 1u << 9,
};

class Ui {
  public:
    virtual ~Ui() = default;

    // Shows a modal message box and returns the button pressed. `help`
    // opens the help page of the message; with it the box has a Help
    // button, which opens the page and leaves the box open.
    virtual MsgButton messageBox(MsgKind kind, const QString& text, const QString& caption = QString(),
                                 unsigned buttons = Ok, MsgButton defaultButton = NoButton,
                                 const std::function<void()>& help = {}) = 0;

    // Asks for one line of text; false when cancelled (value unchanged).
    virtual bool inputBox(const QString& caption, const QString& prompt, QString& value) = 0;

    // File dialogs: an empty result (or list) means cancelled.
    virtual QString openFileName(const QString& caption, const QString& dir, const QString& filter,
                                 QString* selectedFilter = nullptr) = 0;
    virtual QStringList openFileNames(const QString& caption, const QString& dir, const QString& filter) = 0;
    virtual QString saveFileName(const QString& caption, const QString& dir, const QString& filter,
                                 QString* selectedFilter = nullptr) = 0;
    virtual QString folderName(const QString& caption, const QString& dir) = 0;
    // A save dialog for a file that the program adds to, not replaces: an
    // existing file is taken without an overwrite question. The default is
    // the plain save dialog.
    virtual QString appendFileName(const QString& caption, const QString& dir, const QString& filter);

    // Colour and font pickers: false when cancelled (value unchanged).
    virtual bool chooseColor(QColor& color, const QString& caption = QString()) = 0;
    virtual bool chooseFont(QFont& font, const QString& caption = QString()) = 0;

    virtual void beep() = 0;

    virtual void setClipboardText(const QString& text) = 0;
    virtual void setClipboardImage(const QImage& image) = 0;
    virtual QString clipboardText() = 0;
    // Puts several forms of one thing on the clipboard (a picture as bitmap,
    // SVG and PDF); takes ownership of `data`. The default keeps the image.
    virtual void setClipboardData(QMimeData* data);

    // Opens a document, folder or web page with the desktop; false on failure.
    virtual bool openDesktop(const QUrl& url) = 0;
};

// The services in force. QtUi until something else is installed.
Ui& ui();

// Installs `services` (not owned); nullptr restores the Qt implementation.
void setUi(Ui* services);

// Installs a fake for one scope.
class ScopedUi {
  public:
    explicit ScopedUi(Ui& services);
    ~ScopedUi();
    ScopedUi(const ScopedUi&) = delete;
    ScopedUi& operator=(const ScopedUi&) = delete;

  private:
    Ui* previous_;
};

} // namespace platform
