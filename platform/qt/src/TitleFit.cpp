#include "platform/TitleFit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>

namespace platform {

namespace {

// The frame's icon, its minimise, maximise and close buttons and padding.
constexpr int FrameAllowance = 150;

QFont titleFont() {
    QFont font = QApplication::font();
    font.setBold(true);
    return font;
}

// What the window system's title bar follows a title with: the program's
// name after a dash, as Qt writes the title for the window manager.
QString titleSuffix(const QString& title) {
    const QString program = QGuiApplication::applicationDisplayName();
    if (program.isEmpty() || title.isEmpty() || title.endsWith(program))
        return {};
    return QStringLiteral(" \u2014 ") + program;
}

// Set while the filter shortens a title itself.
bool shortening = false;

} // namespace

int titleWidth(const QString& title) {
    return QFontMetrics(titleFont()).horizontalAdvance(title + titleSuffix(title)) + FrameAllowance;
}

void fitTitle(QWidget& window) {
    const QString title = window.windowTitle();
    int room = window.maximumWidth();
    if (const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen())
        room = std::min(room, screen->availableGeometry().width());
    // A title wider than the window can grow is shortened at its end, so
    // that the frame does not cut it in the middle.
    if (titleWidth(title) > room) {
        const QFontMetrics metrics(titleFont());
        const int textRoom = room - FrameAllowance - metrics.horizontalAdvance(titleSuffix(title));
        const QString shortened = metrics.elidedText(title, Qt::ElideRight, std::max(0, textRoom));
        if (shortened != title) {
            shortening = true;
            window.setWindowTitle(shortened);
            shortening = false;
        }
    }
    const int need = std::min(titleWidth(window.windowTitle()), room);
    if (window.minimumWidth() < need)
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
    // As a dialog shows, and when a shown dialog takes another title. A
    // message box sizes itself to its title.
    const QEvent::Type type = event->type();
    if (type == QEvent::Show || (type == QEvent::WindowTitleChange && !shortening)) {
        if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow() &&
                                                            !qobject_cast<QMessageBox*>(dialog) &&
                                                            (type == QEvent::Show || dialog->isVisible()))
            fitTitle(*dialog);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform
