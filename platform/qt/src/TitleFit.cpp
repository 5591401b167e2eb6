#include "platform/TitleFit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

#include <algorithm>

namespace platform {

namespace {

// The whole title of a window whose title bar shows it shortened, and the
// shortened form it shows: a title the window's own code sets afterwards
// differs from the latter and replaces the former.
constexpr char FullTitleProperty[] = "tavrelFullTitle";
constexpr char ShortTitleProperty[] = "tavrelShortTitle";

// At least this many of a title's first words stay when it is shortened.
constexpr qsizetype LeastWords = 2;

// Set while fitTitle() itself resizes a window or gives it a title.
bool fitting = false;

QFont titleFont() {
    QFont font = QApplication::font();
    font.setBold(true);
    return font;
}

// The first `count` words of `words`, without a dash or colon that ended
// them, followed by an ellipsis.
QString firstWords(const QStringList& words, qsizetype count) {
    QString text = words.first(count).join(QLatin1Char(' '));
    while (!text.isEmpty() && !text.back().isLetterOrNumber() && text.back() != QLatin1Char(')'))
        text.chop(1);
    return text + QChar(0x2026);
}

} // namespace

QString titleBarText(const QString& title) {
    const QString program = QGuiApplication::applicationDisplayName();
    if (program.isEmpty() || title.endsWith(program))
        return title.isEmpty() ? QCoreApplication::applicationName() : title;
    return title.isEmpty() ? program : title + QStringLiteral(" \u2014 ") + program;
}

int titleWidth(const QString& title) {
    return QFontMetrics(titleFont()).horizontalAdvance(titleBarText(title)) + TitleFrameAllowance;
}

QString titleShortenedFor(const QString& title, int width) {
    if (titleWidth(title) <= width)
        return title;
    const QStringList words = title.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() <= LeastWords)
        return title;
    // Whole words go from the end until the rest fits.
    for (qsizetype kept = words.size() - 1; kept > LeastWords; --kept) {
        const QString shorter = firstWords(words, kept);
        if (titleWidth(shorter) <= width)
            return shorter;
    }
    return firstWords(words, LeastWords);
}

QString fullTitle(const QWidget& window) {
    const QString shown = window.windowTitle();
    if (!shown.isEmpty() && window.property(ShortTitleProperty).toString() == shown)
        return window.property(FullTitleProperty).toString();
    return shown;
}

void fitTitle(QWidget& window) {
    if (fitting)
        return;
    fitting = true;
    const QString title = fullTitle(window);
    int room = window.maximumWidth();
    if (const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen())
        room = std::min(room, screen->availableGeometry().width());
    // Widened as far as it can grow; the width it gets counts at once, even
    // where the window system applies it later.
    const int need = std::min(titleWidth(title), room);
    int width = window.width();
    if (window.minimumWidth() < need && window.maximumWidth() >= need)
        window.setMinimumWidth(need);
    if (width < need) {
        window.resize(need, window.height());
        width = need;
    }
    // A title the frame still cannot hold is shortened at its end, so that
    // the window manager does not cut it in the middle.
    const QString shown = titleShortenedFor(title, width);
    if (shown != title) {
        window.setProperty(FullTitleProperty, title);
        window.setProperty(ShortTitleProperty, shown);
    } else {
        window.setProperty(FullTitleProperty, QVariant());
        window.setProperty(ShortTitleProperty, QVariant());
    }
    if (window.windowTitle() != shown)
        window.setWindowTitle(shown);
    fitting = false;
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
    // As a dialog shows, and when a shown dialog takes another title or
    // another size (one that sizes itself to what it loads).
    const QEvent::Type type = event->type();
    if (type == QEvent::Show || type == QEvent::WindowTitleChange || type == QEvent::Resize) {
        if (auto* dialog = qobject_cast<QDialog*>(watched);
            dialog && dialog->isWindow() && (type == QEvent::Show || dialog->isVisible()))
            fitTitle(*dialog);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform
