// A scripted stand-in for the Ui services: answers come from queues filled by
// the test (a default when a queue is empty) and everything shown is recorded.
#pragma once

#include "platform/Ui.h"

#include <QList>
#include <deque>

namespace testsupport {

struct ShownMessage {
    platform::MsgKind kind;
    QString text;
    QString caption;
    unsigned buttons;
    bool hasHelp = false; // the box offered a Help button
};

class FakeUi final : public platform::Ui {
  public:
    // Answers, consumed front first.
    // Help presses the box's Help button (its page opens) and the next answer
    // closes the box.
    std::deque<platform::MsgButton> buttonAnswers; // default: Ok, or Yes when there is no Ok
    std::deque<QString> inputAnswers;              // "\x1b" means cancel; default: cancel
    std::deque<QString> fileAnswers;               // open/save/folder; default: "" (cancel)
    std::deque<QStringList> filesAnswers;
    // The filter a save dialog reports as chosen; with none queued it
    // reports none, and the caller goes by the typed extension.
    std::deque<QString> filterAnswers;
    std::deque<QColor> colorAnswers; // invalid colour means cancel; default: cancel
    std::deque<QFont> fontAnswers;   // default: cancel

    // What was shown or done.
    QList<ShownMessage> messages;
    QStringList inputPrompts;
    QStringList fileCaptions;
    QStringList appendCaptions;     // the save dialogs that ask no overwrite question
    QStringList folderExplanations; // the text each folder dialog showed
    QStringList fileProposals;      // the file or folder each open or save dialog proposed
    QStringList fileFilters;        // the filter list each save dialog offered
    QStringList fileStartFilters;   // the filter each save dialog started on
    int beeps = 0;
    QString clipboard;
    QImage clipboardImage;
    // The forms of the last multi-form clipboard write, by MIME type.
    QStringList clipboardFormats;
    QByteArray clipboardSvg, clipboardPdf;
    QList<QUrl> openedUrls;        // desktop opens of web pages, mail and folders
    bool openDesktopResult = true; // false: no browser on this desktop
    // True: web pages, documents and folders go to the desktop's real
    // opener (recorded as well), and its answer is returned.
    bool realDesktop = false;
    QList<QUrl> helpPages; // help pages ("qthelp:") asked for
    // True: help pages open in the real help window (the installed viewer);
    // false: they are only recorded and answered with showHelpResult.
    bool realHelpWindow = false;
    bool showHelpResult = true;
    // When set, open and save dialogs are this one's (recorded here as
    // well) while everything else stays scripted: see RealFileDialog.
    platform::Ui* fileDialogs = nullptr;
    // When set, only the open or save dialog of this caption is
    // fileDialogs'; the ones before it stay scripted.
    QString fileDialogCaption;

    QString lastMessage() const { return messages.isEmpty() ? QString() : messages.back().text; }

    platform::MsgButton messageBox(platform::MsgKind kind, const QString& text, const QString& caption,
                                   unsigned buttons, platform::MsgButton defaultButton,
                                   const std::function<void()>& help) override;
    bool inputBox(const QString& caption, const QString& prompt, QString& value) override;
    QString openFileName(const QString& caption, const QString& dir, const QString& filter,
                         QString* selectedFilter) override;
    QStringList openFileNames(const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& dir, const QString& filter,
                         QString* selectedFilter) override;
    QString folderName(const QString& caption, const QString& dir) override;
    QString appendFileName(const QString& caption, const QString& dir, const QString& filter) override;
    bool chooseColor(QColor& color, const QString& caption) override;
    bool chooseFont(QFont& font, const QString& caption) override;
    void beep() override { ++beeps; }
    void setClipboardText(const QString& text) override { clipboard = text; }
    void setClipboardImage(const QImage& image) override { clipboardImage = image; }
    void setClipboardData(QMimeData* data) override;
    QString clipboardText() override { return clipboard; }
    bool openDesktop(const QUrl& url) override;
};

} // namespace testsupport
