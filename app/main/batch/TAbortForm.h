// The small always-on-top strip that shows while a batch command is being
// recorded (red, "Recording") or a batch set plays (lime, "Batching" and
// then the remaining time). Its "Abort" button ends the recording or asks
// the player to stop before the next command.
#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;

class TAbortForm : public QWidget {
    Q_OBJECT
  public:
    explicit TAbortForm(QWidget* parent = nullptr);

    QLabel* MessageLabel = nullptr;
    QPushButton* AbortButton = nullptr;
    QTimer* Timer = nullptr;

    void setFlashColour(const QColor& colour);
    void setMessage(const QString& text);
    // Told once when the user presses "Abort".
    std::function<void()> onAbort;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void TimerTimer();
    QColor flash_ = Qt::red;
    bool flashing_ = true;
    bool aborted_ = false;
};
