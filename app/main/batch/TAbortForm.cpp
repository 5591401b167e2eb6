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
    MessageLabel = new QLabel(QStringLiteral("Recording"), this);
    AbortButton = new QPushButton(QStringLiteral("Abort"), this);
    AbortButton->setObjectName(QStringLiteral("AbortButton"));
    layout->addWidget(MessageLabel, 1);
    layout->addWidget(AbortButton);
    setFixedSize(188, 24);
    Timer = new QTimer(this);
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, &TAbortForm::TimerTimer);
    // Pressing, not releasing, stops: the strip must answer even while the
    // main window is busy with a module.
    connect(AbortButton, &QPushButton::pressed, this, &QWidget::close);
    setFlashColour(Qt::red);
    Timer->start();
}

void TAbortForm::setFlashColour(const QColor& colour) {
    flash_ = colour;
    flashing_ = true;
    QPalette p = palette();
    p.setColor(QPalette::Window, flash_);
    setPalette(p);
}

void TAbortForm::setMessage(const QString& text) {
    MessageLabel->setText(text);
}

void TAbortForm::TimerTimer() {
    flashing_ = !flashing_;
    QPalette p = palette();
    p.setColor(QPalette::Window, flashing_ ? flash_ : QPalette().color(QPalette::Button));
    setPalette(p);
}

void TAbortForm::closeEvent(QCloseEvent* event) {
    event->accept();
    if (!aborted_ && onAbort) {
        aborted_ = true;
        onAbort();
    }
}
