/*
 * Plays the user's part: what a message box or file dialog was asked is noted first, then the
 * answer comes from the front of a queue, or is a fixed default once that queue is empty. Open,
 * save, append and folder dialogs all draw on the one fileAnswers queue, so a test must fill it in
 * the order they appear. When fileDialogs is set and the caption matches, single-file open, save
 * and append requests go there instead and use up no queued answer.
 */
#include "FakeUi.h"

#include "platform/FolderDialogText.h"
#include "platform/HelpViewer.h"

#include <QMimeData>
#include <memory>

namespace testsupport {

using platform::MsgButton;

MsgButton FakeUi::messageBox(platform::MsgKind kind, const QString& text, const QString& caption,
                             unsigned buttons, MsgButton, const std::function<void()>& help) {
    messages.push_back({kind, text, caption, buttons, static_cast<bool>(help)});
    while (!buttonAnswers.empty()) {
        const MsgButton b = buttonAnswers.front();
        buttonAnswers.pop_front();
        // Help leaves the box open, so the loop goes on to the next answer; if Help was the last
        // one queued, the default below closes the box. Where the caller gave no help function,
        // Help is returned like another button.
        if (b == platform::Help && help) {
            help();
            continue;
        }
        return b;
    }
    if (buttons & platform::Ok || buttons == platform::NoButton)
        return platform::Ok;
    // The last case keeps the lowest set bit of the mask: 12 (binary 1100) & -12 gives 4.
    return (buttons & platform::Yes) ? platform::Yes : static_cast<MsgButton>(buttons & -buttons);
}

bool FakeUi::inputBox(const QString&, const QString& prompt, QString& value) {
    inputPrompts << prompt;
    if (inputAnswers.empty())
        return false;
    const QString answer = inputAnswers.front();
    inputAnswers.pop_front();
    // Cancelling uses up the queued answer but leaves the caller's value as it was.
    if (answer == QStringLiteral("\x1b"))
        return false;
    value = answer;
    return true;
}

namespace {
QString take(std::deque<QString>& q) {
    if (q.empty())
        return QString();
    QString s = q.front();
    q.pop_front();
    return s;
}
} // namespace

QString FakeUi::openFileName(const QString& caption, const QString& dir, const QString& filter,
                             QString* selectedFilter) {
    fileCaptions << caption;
    fileProposals << dir;
    if (fileDialogs && (fileDialogCaption.isEmpty() || fileDialogCaption == caption))
        return fileDialogs->openFileName(caption, dir, filter, selectedFilter);
    return take(fileAnswers);
}

QStringList FakeUi::openFileNames(const QString& caption, const QString&, const QString&) {
    fileCaptions << caption;
    if (filesAnswers.empty())
        return {};
    QStringList l = filesAnswers.front();
    filesAnswers.pop_front();
    return l;
}

QString FakeUi::saveFileName(const QString& caption, const QString& dir, const QString& filter,
                             QString* selectedFilter) {
    fileCaptions << caption;
    fileFilters << filter;
    fileStartFilters << (selectedFilter ? *selectedFilter : QString());
    if (fileDialogs && (fileDialogCaption.isEmpty() || fileDialogCaption == caption)) {
        fileProposals << dir;
        return fileDialogs->saveFileName(caption, dir, filter, selectedFilter);
    }
    // A caller that passes selectedFilter uses up one filter answer even if the file answer then
    // cancels; a caller that passes null uses none.
    if (selectedFilter) {
        *selectedFilter = filterAnswers.empty() ? QString() : filterAnswers.front();
        if (!filterAnswers.empty())
            filterAnswers.pop_front();
    }
    fileProposals << dir;
    return take(fileAnswers);
}

QString FakeUi::appendFileName(const QString& caption, const QString& dir, const QString& filter) {
    appendCaptions << caption;
    fileCaptions << caption;
    fileProposals << dir;
    if (fileDialogs && (fileDialogCaption.isEmpty() || fileDialogCaption == caption))
        return fileDialogs->appendFileName(caption, dir, filter);
    return take(fileAnswers);
}

QString FakeUi::folderName(const QString& caption, const QString&) {
    fileCaptions << caption;
    folderExplanations << platform::folderDialogExplanation();
    return take(fileAnswers);
}

bool FakeUi::chooseColor(QColor& color, const QString&) {
    if (colorAnswers.empty())
        return false;
    const QColor c = colorAnswers.front();
    colorAnswers.pop_front();
    if (!c.isValid())
        return false;
    color = c;
    return true;
}

bool FakeUi::chooseFont(QFont& font, const QString&) {
    if (fontAnswers.empty())
        return false;
    font = fontAnswers.front();
    fontAnswers.pop_front();
    return true;
}

void FakeUi::setClipboardData(QMimeData* data) {
    // Takes ownership of data, which is freed on return, so the parts a test looks at are copied
    // out first. A null pointer leaves the earlier records alone.
    const std::unique_ptr<QMimeData> owned(data);
    if (!owned)
        return;
    clipboardFormats = owned->formats();
    clipboardSvg = owned->data(QStringLiteral("image/svg+xml"));
    clipboardPdf = owned->data(QStringLiteral("application/pdf"));
    if (owned->hasImage())
        clipboardImage = qvariant_cast<QImage>(owned->imageData());
}

} // namespace testsupport

namespace testsupport {

bool FakeUi::openDesktop(const QUrl& url) {
    // A help page needs no browser: it goes to the help window.
    if (platform::isHelpPage(url)) {
        // Help pages are recorded here only, so openedUrls stays free of them.
        helpPages << url;
        return realHelpWindow ? platform::showInHelpViewer(url) : showHelpResult;
    }
    openedUrls << url;
    return realDesktop ? platform::openWithDesktop(url) : openDesktopResult;
}

} // namespace testsupport
