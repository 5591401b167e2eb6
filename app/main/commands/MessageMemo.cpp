#include "main/commands/MessageMemo.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <algorithm>

QPlainTextEdit* NewMessageMemo(QWidget* parent, const QString& text, int lines) {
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
    const int shown = std::max(lines, static_cast<int>(textLines.size()));
    // A few pixels over the text: the cursor's width and rounding.
    memo->setMinimumWidth(widest + margins + 8);
    memo->setFixedHeight(metrics.lineSpacing() * shown + margins + 6);
    return memo;
}
