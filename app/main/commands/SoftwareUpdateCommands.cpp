/*
 * Fetches a short version text from the update server, compares it with the running program's
 * version and, if the user agrees, opens the update page in the browser. The check blocks its
 * caller in a local event loop while a small progress window is shown, and that window is gone
 * before a message appears. One base address, fetched once per check, serves both the version
 * request and the page. The reminder dialog is a second way into the same check and also keeps the
 * user's choice to suppress it.
 */
#include "main/commands/SoftwareUpdateCommands.h"

#include "main/commands/TOperationForm.h"
#include "main/commands/TSoftwareUpdateForm.h"
#include "base/core/FileUtils.h"
#include "base/core/MakerWebSite.h"
#include "main/core/UpdateVersionCheck.h"
#include "base/core/IniFile.h"
#include "tavrel/ProgramVersion.h"
#include "platform/HelpViewer.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "tavrel/WorkFiles.h"
#include "help/HelpService.h"
#include "session/core/Session.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace app = tavrel::app;
using platform::MsgKind;

// The settings file is loaded on each call, so an edited address takes effect at the next check. A
// file that fails to load and an address that fails the test both lead to the built-in site.
QString SoftwareUpdateCommands::ServerAddress() const {
    app::IniFile ini;
    const std::string settings = session_.folders().workFolder + tavrel::workfiles::SettingsFile;
    if (ini.load(settings)) {
        const std::string address = ini.readString("Software Update", "Address");
        if (app::IsUpdateServerAddress(address))
            return QString::fromStdString(address);
    }
    return QString::fromLatin1(app::MakerWebSite);
}

void SoftwareUpdateCommands::CheckForSoftwareUpdatesClick() {
    const QString base = ServerAddress();
    // This is a reference to the shared pointer, so the form created here is the one that
    // FreeOperationForm later disposes of.
    TOperationForm*& operation = OperationForm();
    if (!operation)
        operation = new TOperationForm(windows_.MainWindow());
    operation->setMessage(QStringLiteral("Checking Web For Current Version"));
    operation->showCentred();
    QCoreApplication::processEvents();

    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(base + QLatin1String(app::VersionFilePart)));
    // A cached answer could name an old version, so the cache is neither read nor written for this
    // request.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // After 15 seconds without progress Qt aborts the transfer, which emits finished and so also
    // ends the wait below.
    request.setTransferTimeout(15000);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Tavrel/") + QString::fromLatin1(tavrel::ProgramVersion));
    QNetworkReply* reply = network.get(request);
    QEventLoop wait;
    QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
    // Only the first bytes matter: stop reading once they are in.
    QByteArray bytes;
    // Each read asks only for what is still wanted: with a limit of 20 and 12 bytes in, at most 8
    // more are taken. Reaching the limit ends the wait even though the reply is unfinished.
    QObject::connect(reply, &QNetworkReply::readyRead, &wait, [&] {
        bytes += reply->read(static_cast<qint64>(app::VersionTextLimit) - bytes.size());
        if (bytes.size() >= static_cast<qint64>(app::VersionTextLimit))
            wait.quit();
    });
    // A reply that has already finished will not signal again, so waiting for it would never end.
    // User input is held back during the wait, which keeps the command from being started a second
    // time by a click.
    if (!reply->isFinished())
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    // Takes up bytes that are still buffered in the reply when the loop ends.
    if (bytes.size() < static_cast<qint64>(app::VersionTextLimit))
        bytes += reply->read(static_cast<qint64>(app::VersionTextLimit) - bytes.size());
    // The error and its text are taken before abort, which would itself mark an unfinished reply
    // as cancelled. A reply cut short at the byte limit counts as a success.
    const QNetworkReply::NetworkError error = reply->isFinished() ? reply->error() : QNetworkReply::NoError;
    const QString errorText = reply->errorString();
    reply->abort();
    reply->deleteLater();
    FreeOperationForm();

    const std::string version = app::ServerVersionText(std::string_view(bytes.constData(), bytes.size()));
    if (error != QNetworkReply::NoError || version.empty()) {
        // Code 0 marks an answer that arrived without a usable version text; otherwise Qt's own
        // error number is shown.
        const int code = error != QNetworkReply::NoError ? static_cast<int>(error) : 0;
        const QString description = error != QNetworkReply::NoError
                                        ? errorText
                                        : QStringLiteral("The check for software updates could not be made: "
                                                         "the server did not answer with a version number.");
        platform::ui().messageBox(MsgKind::Error, QStringLiteral("Error ") + QString::number(code) +
                                                      QStringLiteral(" Description ") + description);
        return;
    }
    const QString running = QString::fromLatin1(tavrel::ProgramVersion);
    if (version == running.toStdString()) {
        platform::ui().messageBox(MsgKind::Information, QStringLiteral("Tavrel is up to date."));
        return;
    }
    const platform::MsgButton answer = platform::ui().messageBox(
        MsgKind::Confirmation, platform::fromFileText(app::UpdateQuestion(version, running.toStdString())),
        QString(), platform::Yes | platform::Cancel, platform::Yes, help::helpFor(help::SoftwareUpdate));
    if (answer != platform::Yes)
        return;
    // The user downloads and installs the new version from the maker's
    // page; the program itself runs nothing it did not ship with.
    platform::openWebAddress(QUrl(base + QLatin1String(app::UpdatePagePart)));
}

void SoftwareUpdateCommands::SoftwareUpdateDialog() {
    bool& suppress = program_.settings().options.SuppressSoftwareUpdateMsg;
    TSoftwareUpdateForm dialog(suppress, windows_.MainWindow());
    const int result = windows_.ExecModal(dialog);
    // The choice is stored whichever way the dialog was closed, since it is separate from the
    // decision to check now.
    suppress = dialog.Suppressed();
    if (result == QDialog::Accepted)
        CheckForSoftwareUpdatesClick();
}
