#include "help/HelpService.h"

#include "platform/Ui.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QShortcut>
#include <QWidget>

namespace help {
namespace {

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
    QUrl url = QUrl::fromLocalFile(pageFile(topic));
    const TopicPage& row = topicPage(topic);
    if (!row.anchor.empty())
        url.setFragment(QString::fromLatin1(row.anchor.data(), static_cast<qsizetype>(row.anchor.size())));
    return url;
}

bool HelpService::show(Topic topic) {
    const QString file = pageFile(topic);
    if (!QFileInfo(file).isFile()) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QStringLiteral("The help page for this topic is missing:\r") +
                                      QDir::toNativeSeparators(file) +
                                      QStringLiteral("\r\rThe help folder is installed beside the program."),
                                  QStringLiteral("Help"));
        return false;
    }
    if (!platform::ui().openDesktop(pageUrl(topic))) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QStringLiteral("The help page could not be opened in the web browser:\r") +
                                      QDir::toNativeSeparators(file),
                                  QStringLiteral("Help"));
        return false;
    }
    return true;
}

std::function<void()> helpFor(Topic topic) {
    return [topic] { HelpService::show(topic); };
}

void connectHelp(QWidget& window, QAbstractButton* button, std::function<Topic()> topic) {
    auto open = [topic = std::move(topic)] { HelpService::show(topic()); };
    if (button)
        QObject::connect(button, &QAbstractButton::clicked, &window, open);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &window);
    f1->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(f1, &QShortcut::activated, &window, open);
}

void connectHelp(QWidget& window, QAbstractButton* button, Topic topic) {
    connectHelp(window, button, [topic] { return topic; });
}

} // namespace help
