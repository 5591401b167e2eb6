/*
 * Makes a read-only, frameless text box that blends into its window and takes no focus, for
 * showing a message inside a dialog.
 */
#include "main/MessageMemo.h"

#include <QPlainTextEdit>

QPlainTextEdit* NewMessageMemo(QWidget* parent, const QString& text, int lines) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setReadOnly(true);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setBackgroundRole(QPalette::Window);
    memo->viewport()->setAutoFillBackground(false);
    memo->setPlainText(text);
    // The height is fixed from the font: 3 lines at a spacing of 16 pixels give 3 * 16 + 8 = 56.
    memo->setFixedHeight(memo->fontMetrics().lineSpacing() * lines + 8);
    return memo;
}
