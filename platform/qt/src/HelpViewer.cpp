#include "platform/HelpViewer.h"

#include "platform/Ui.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

namespace {

HelpViewer& installed() {
    static HelpViewer viewer;
    return viewer;
}

} // namespace

bool isHelpPage(const QUrl& url) {
    return url.scheme() == QLatin1String(HelpScheme);
}

void setHelpViewer(HelpViewer viewer) {
    installed() = std::move(viewer);
}

bool showInHelpViewer(const QUrl& page) {
    return installed() && installed()(page);
}

bool openWithDesktop(const QUrl& url) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // Without the desktop's opener the toolkit looks for a browser itself
    // and says whether it found one.
    if (opener.isEmpty())
        return QDesktopServices::openUrl(url);
    // The toolkit would start the opener and count that as success, though
    // the opener then finds no program and ends with an error: its exit
    // code is waited for here, a moment at most.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted(5000)) {
        delete process;
        return false;
    }
    if (process->waitForFinished(2000)) {
        const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        delete process;
        return opened;
    }
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return true;
}

bool openWebAddress(const QUrl& address) {
    if (ui().openDesktop(address))
        return true;
    ui().messageBox(MsgKind::Error,
                    QStringLiteral("The address could not be opened in the web browser:\r") +
                        address.toString() +
                        QStringLiteral("\r\rNo web browser may be set up on this desktop."),
                    QStringLiteral("Help"));
    return false;
}

} // namespace platform
