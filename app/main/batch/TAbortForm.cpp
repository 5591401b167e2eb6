#include "main/batch/TAbortForm.h"

#include "base/DialogControls.h"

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
    auto* abort = NewControl<QPushButton>(this, "AbortButton", QStringLiteral("Abort"));
    layout->addWidget(messageLabel_, 1);
    layout->addWidget(abort);
    setFixedSize(188, 24);
    auto* timer = new QTimer(this);
    timer->setInterval(1000);
    connect(timer, &QTimer::timeout, this, &TAbortForm::TimerTimer);
    // Pressing, not releasing, stops: the strip must answer even while the
    // main window is busy with a module.
    connect(abort, &QPushButton::pressed, this, &QWidget::close);
    setFlashColour(Qt::red);
    timer->start();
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
