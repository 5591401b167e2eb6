#include "main/batch/TAbortForm.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

TAbortForm::TAbortForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("AbortForm"));
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 1, 1, 1);
    messageLabel_ = new QLabel(QStringLiteral("Recording"), this);
    abortButton_ = new QPushButton(QStringLiteral("Abort"), this);
    abortButton_->setObjectName(QStringLiteral("AbortButton"));
    layout->addWidget(messageLabel_, 1);
    layout->addWidget(abortButton_);
    setFixedSize(188, 24);
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &TAbortForm::TimerTimer);
    // Pressing, not releasing, stops: the strip must answer even while the
    // main window is busy with a module.
    connect(abortButton_, &QPushButton::pressed, this, &QWidget::close);
    setFlashColour(Qt::red);
    timer_->start();
}

void TAbortForm::setFlashColour(const QColor& colour) {
    flash_ = colour;
    flashing_ = true;
    QPalette p = palette();
    p.setColor(QPalette::Window, flash_);
    setPalette(p);
}

void TAbortForm::setMessage(const QString& text) {
    messageLabel_->setText(text);
}

QString TAbortForm::message() const {
    return messageLabel_->text();
}

void TAbortForm::TimerTimer() {
    flashing_ = !flashing_;
    QPalette p = palette();
    p.setColor(QPalette::Window, flashing_ ? flash_ : QPalette().color(QPalette::Button));
    setPalette(p);
}

void TAbortForm::closeEvent(QCloseEvent* event) {
    event->accept();
    if (!aborted_ && onAbort_) {
        aborted_ = true;
        onAbort_();
    }
}
