// The small always-on-top strip that shows while a batch command is being
// recorded (red, "Recording") or a batch set plays (lime, "Batching" and
// then the remaining time). Its "Abort" button ends the recording or asks
// the player to stop before the next command.
#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <utility>

class QLabel;

class TAbortForm : public QWidget {
    Q_OBJECT
  public:
    explicit TAbortForm(QWidget* parent = nullptr);

    // Places the strip on `mainWindow` where it hides none of its
    // controls: at the free right end of its menu bar, or else in the lower
    // right corner of its work area.
    void placeOn(const QWidget& mainWindow);
    void setFlashColour(const QColor& colour);
    void setMessage(const QString& text);
    QString message() const;
    // Told once when the user presses "Abort"; empty: nobody is told.
    void setOnAbort(std::function<void()> onAbort) { onAbort_ = std::move(onAbort); }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void TimerTimer();
    QLabel* messageLabel_ = nullptr;
    std::function<void()> onAbort_;
    QColor flash_ = Qt::red;
    bool flashing_ = true;
    bool aborted_ = false;
};
