#include "main/commands/MessageMemo.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace {

// The lines `line` takes when laid out `width` pixels wide, wrapped as the
// memo wraps it.
int wrappedLines(const QString& line, const QFont& font, int width) {
    if (line.isEmpty())
        return 1;
    QTextLayout layout(line, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int count = 0;
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(width);
        ++count;
    }
    layout.endLayout();
    return std::max(count, 1);
}

} // namespace

QPlainTextEdit* NewMessageMemo(QWidget* parent, const QString& text, int lines, int wrapWidth) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setReadOnly(true);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setBackgroundRole(QPalette::Window);
    memo->viewport()->setAutoFillBackground(false);
    // The memo is as large as its text: lines are never wrapped into a
    // part the reader would have to scroll to.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setPlainText(text);
    const QFontMetrics metrics = memo->fontMetrics();
    const QStringList textLines = text.split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString& line : textLines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int margins = 2 * (static_cast<int>(memo->document()->documentMargin()) + memo->frameWidth());
    int textHeight = static_cast<int>(textLines.size());
    if (wrapWidth > 0 && widest > wrapWidth) {
        memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        textHeight = 0;
        for (const QString& line : textLines)
            textHeight += wrappedLines(line, memo->font(), wrapWidth);
        widest = wrapWidth;
    }
    const int shown = std::max(lines, textHeight);
    // A few pixels over the text: the cursor's width and rounding.
    memo->setMinimumWidth(widest + margins + 8);
    memo->setFixedHeight(metrics.lineSpacing() * shown + margins + 6);
    return memo;
}
