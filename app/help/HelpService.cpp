/*
 * Turns a topic into the address of its help page and has that page shown, with a message box when
 * this fails. A request reaches show(), which installs HelpWindow as the platform's viewer the
 * first time, builds the qthelp address and passes it to openDesktop. Buttons, F1 and message
 * boxes get there through the callbacks made by connectHelp and helpFor. The program folder is the
 * one setting kept here.
 */
#include "help/HelpService.h"

#include "help/HelpWindow.h"
#include "help/core/HelpProject.h"
#include "platform/HelpViewer.h"
#include "platform/Ui.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QShortcut>
#include <QWidget>

namespace help {
namespace {

// A static inside the function is built on first use, so it does not depend on the order in which
// globals are initialised.
QString& programFolder() {
    static QString folder;
    return folder;
}

} // namespace

void HelpService::setProgramFolder(const QString& folder) {
    programFolder() = folder;
}

QString HelpService::helpFolder() {
    const QString base = programFolder().isEmpty() ? QCoreApplication::applicationDirPath() : programFolder();
    return QDir(base).filePath(QStringLiteral("help"));
}

QString HelpService::pageFile(Topic topic) {
    const TopicPage& row = topicPage(topic);
    return QDir(helpFolder())
        .filePath(QString::fromLatin1(row.page.data(), static_cast<qsizetype>(row.page.size())));
}

QUrl HelpService::pageUrl(Topic topic) {
    // The anchor is set apart from the path because fromLocalFile takes a "#" as part of the file
    // name.
    QUrl url = QUrl::fromLocalFile(pageFile(topic));
    const TopicPage& row = topicPage(topic);
    if (!row.anchor.empty())
        url.setFragment(QString::fromLatin1(row.anchor.data(), static_cast<qsizetype>(row.anchor.size())));
    return url;
}

QUrl HelpService::helpUrl(Topic topic) {
    const TopicPage& row = topicPage(topic);
    QUrl url;
    url.setScheme(QStringLiteral("qthelp"));
    url.setHost(QString::fromLatin1(HelpNamespace.data(), static_cast<qsizetype>(HelpNamespace.size())));
    url.setPath(
        QLatin1Char('/') +
        QString::fromLatin1(HelpVirtualFolder.data(), static_cast<qsizetype>(HelpVirtualFolder.size())) +
        QLatin1Char('/') + QString::fromLatin1(row.page.data(), static_cast<qsizetype>(row.page.size())));
    if (!row.anchor.empty())
        url.setFragment(QString::fromLatin1(row.anchor.data(), static_cast<qsizetype>(row.anchor.size())));
    return url;
}

bool HelpService::show(Topic topic) {
    // The help window is the program's help viewer; installed on first use,
    // so that every way in (F1, Help buttons, the Help menu) reaches it.
    static const bool viewerInstalled = [] {
        platform::setHelpViewer([](const QUrl& page) {
            // The folder is worked out at each request, so a later setProgramFolder still takes
            // effect.
            return HelpWindow::showPage(page, HelpWindow::collectionFile(helpFolder()));
        });
        return true;
    }();
    (void)viewerInstalled;
    const QUrl url = helpUrl(topic);
    // Clears the text of an earlier failure, which the message below would otherwise show as the
    // reason for this one.
    HelpWindow::clearLastError();
    if (platform::ui().openDesktop(url))
        return true;
    QString text =
        QStringLiteral("The help page could not be opened in the help window:\r") + HelpWindow::pageName(url);
    if (!HelpWindow::lastError().isEmpty())
        text += QStringLiteral("\r\r") + HelpWindow::lastError();
    platform::ui().messageBox(platform::MsgKind::Error, text, QStringLiteral("Help"));
    return false;
}

std::function<void()> helpFor(Topic topic) {
    return [topic] { HelpService::show(topic); };
}

// The topic function is called at each click or key press and must not be empty, as calling an
// empty std::function throws.
void connectHelp(QWidget& window, QAbstractButton* button, std::function<Topic()> topic) {
    auto open = [topic = std::move(topic)] { HelpService::show(topic()); };
    if (button)
        QObject::connect(button, &QAbstractButton::clicked, &window, open);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &window);
    // F1 answers only while the focus is in this window or its children, so each window can have
    // its own F1.
    f1->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(f1, &QShortcut::activated, &window, open);
}

void connectHelp(QWidget& window, QAbstractButton* button, Topic topic) {
    connectHelp(window, button, [topic] { return topic; });
}

} // namespace help
