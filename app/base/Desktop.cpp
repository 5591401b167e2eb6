/*
 * Hands documents and web addresses to the desktop through the platform layer, and asks that layer
 * for the free memory; only ExploreWeb reports a failure to the user.
 */
#include "base/Desktop.h"

#include "platform/SystemSeams.h"
#include "platform/Ui.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace tavrel::app {
namespace {

using platform::MsgKind;

} // namespace

void ExploreWeb(QWidget* window, const QString& document) {
    (void)window;
    // A name without a scheme that matches no file still becomes a local path, which lets the
    // missing-file test below recognise it.
    const QUrl url = QUrl::fromUserInput(document, QDir::currentPath(), QUrl::AssumeLocalFile);
    if (platform::ui().openDesktop(url))
        return;
    QString text;
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        text = QStringLiteral("Error: File not found");
    else
        // No program is associated with the document.
        text = QStringLiteral("Error Nr: 31 in ShellExecute");
    platform::ui().messageBox(MsgKind::Error, text, QStringLiteral("Error ExploreWeb"));
}

void ShellOpen(const QString& file) {
    platform::ui().openDesktop(QUrl::fromUserInput(file, QDir::currentPath(), QUrl::AssumeLocalFile));
}

std::uint64_t GetAvailPhysMemory() {
    return platform::systemSeams().availableMemory();
}

} // namespace tavrel::app
