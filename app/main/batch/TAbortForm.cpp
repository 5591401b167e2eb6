#include "main/batch/TAbortForm.h"

#include "base/DialogControls.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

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

void TAbortForm::placeOn(const QWidget& mainWindow) {
    // The right end of the menu bar holds no menu when the bar has room
    // beside its last menu; the strip sits there, on the last row of menus.
    const auto* window = qobject_cast<const QMainWindow*>(&mainWindow);
    const QMenuBar* bar = window ? window->menuBar() : nullptr;
    if (bar && bar->isVisible()) {
        QRect last;
        bool overflow = false; // menus moved behind the bar's extension button
        for (QAction* menu : bar->actions())
            if (menu->isVisible()) {
                const QRect item = bar->actionGeometry(menu);
                overflow = overflow || item.isEmpty();
                if (!item.isEmpty() && (last.isNull() || item.top() > last.top() ||
                                        (item.top() == last.top() && item.right() > last.right())))
                    last = item;
            }
        const int gap = 8;
        const int right = bar->width() - gap;
        if (!overflow && right - width() >= last.right() + gap) {
            const int top = last.isNull() ? 0 : last.top() + std::max(0, (last.height() - height()) / 2);
            move(bar->mapToGlobal(QPoint(right - width(), top)));
            return;
        }
    }
    // Else the lower right corner of the work area, above the status bar.
    const QWidget* area = window && window->centralWidget() ? window->centralWidget() : &mainWindow;
    move(area->mapToGlobal(
        QPoint(std::max(0, area->width() - width() - 20), std::max(0, area->height() - height() - 20))));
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
