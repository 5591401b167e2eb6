#include "platform/TitleFit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace platform {

namespace {

// The frame's icon, its minimise, maximise and close buttons and padding.
constexpr int FrameAllowance = 150;

} // namespace

int titleWidth(const QString& title) {
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + FrameAllowance;
}

void fitTitle(QWidget& window) {
    int need = titleWidth(window.windowTitle());
    if (const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen())
        need = std::min(need, screen->availableGeometry().width());
    if (window.minimumWidth() < need && window.maximumWidth() >= need)
        window.setMinimumWidth(need);
    if (window.width() < need)
        window.resize(need, window.height());
}

void TitleFit::install() {
    static TitleFit* filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new TitleFit;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

bool TitleFit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow())
            fitTitle(*dialog);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform
