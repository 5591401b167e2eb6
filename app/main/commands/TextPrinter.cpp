/*
 * Lays text out on printer pages with one painter: a baseline moves down by the line spacing, and
 * a new page starts when a line's descent would pass the bottom edge. The file name and an empty
 * line go through the same routine ahead of the text, so they head the first page only.
 */
#include "main/commands/TextPrinter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

bool TextPrinter::Print(QPrinter& printer, const QString& fileName, const QStringList& lines,
                        const QFont& font, const std::function<bool(int, int)>& step) {
    printer.setDocName(QStringLiteral("Tavrel"));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Rebuilding the font for the print device puts its metrics in printer pixels, the unit of the
    // page height below.
    painter.setFont(QFont(font, painter.device()));
    const QFontMetrics metrics = painter.fontMetrics();
    const int lineHeight = metrics.lineSpacing();
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const int bottom = page.height();
    int y = metrics.ascent();
    const auto writeLine = [&](const QString& text) {
        if (y + metrics.descent() > bottom) {
            printer.newPage();
            y = metrics.ascent();
        }
        painter.drawText(0, y, text);
        y += lineHeight;
    };
    writeLine(fileName);
    writeLine(QString());
    const int total = static_cast<int>(lines.size());
    for (int i = 0; i < total; ++i) {
        if (step && !step(i + 1, total)) {
            printer.abort();
            painter.end();
            return false;
        }
        // Tabs at fixed stops of eight characters, as a text device would.
        QString text = lines[i];
        if (text.contains(QLatin1Char('\t'))) {
            QString expanded;
            for (QChar c : text) {
                // Stops count from the expanded text: in "ab\tc" the tab finds 2 characters and
                // adds 6 spaces, while a tab already on a stop adds 8.
                if (c == QLatin1Char('\t'))
                    expanded += QString(8 - expanded.size() % 8, QLatin1Char(' '));
                else
                    expanded += c;
            }
            text = expanded;
        }
        writeLine(text);
    }
    return painter.end();
}
