#include "platform/HelpViewer.h"

#include "platform/Ui.h"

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
