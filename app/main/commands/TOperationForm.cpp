/*
 * Builds the progress window and holds the one shared pointer to it, which stays null until a
 * caller creates the window.
 */
#include "main/commands/TOperationForm.h"

#include <QLabel>
#include <QVBoxLayout>

TOperationForm::TOperationForm(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xC0, 0xDC, 0xC0)); // money green
    setPalette(p);
    auto* layout = new QVBoxLayout(this);
    messageLabel_ = new QLabel(QStringLiteral("Saving Files"), this);
    messageLabel_->setAlignment(Qt::AlignCenter);
    layout->addWidget(messageLabel_);
}

void TOperationForm::setMessage(const QString& text) {
    messageLabel_->setText(text);
}

QString TOperationForm::message() const {
    return messageLabel_->text();
}

void TOperationForm::showCentred() {
    // The size must be settled before the move, which uses it: with the owner's centre at (500,
    // 400) and a 200 x 60 window, the corner goes to (400, 370).
    adjustSize();
    if (QWidget* owner = parentWidget()) {
        const QPoint centre = owner->geometry().center();
        move(centre.x() - width() / 2, centre.y() - height() / 2);
    }
    show();
    raise();
}

TOperationForm*& OperationForm() {
    static TOperationForm* form = nullptr;
    return form;
}

// Deleting null does nothing; the reset lets callers see that no window is left.
void FreeOperationForm() {
    delete OperationForm();
    OperationForm() = nullptr;
}
