// The progress window: status text, progress bar, the live stress chart of
// a scaling run (hidden unless one is drawn) and a Cancel button. A cancel
// request stays in force until the window is destroyed, so a batch that
// keeps the gauge loaded stops at its next command too, and so does the
// next library of a command that runs several.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>

#include <deque>
#include <utility>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace progressgauge {

class NmsChartModel;
class NmsChartView;

class ProgressDialog : public QDialog {
    Q_OBJECT
  public:
    explicit ProgressDialog(const NmsChartModel& chart, QWidget* parent = nullptr);

    void setStatus(const QString& text);
    // The bar, and from it the elapsed time and the time left.
    void setPermille(int permille);
    // The time line brought up to the clock.
    void updateTime();
    void setChartVisible(bool visible);
    bool chartVisible() const;
    // Repaints the chart after points were added.
    void chartChanged();

    bool cancelRequested() const { return cancelRequested_; }

    // A command that runs several libraries one after the other keeps the
    // window for all of them and gives each its share of the bar: the
    // program (which has no entry for it) calls these by name. While a
    // share [from, to] (thousandths of the whole bar) is set, each value
    // is the library's own thousandths of that share, shown as the matching
    // point of the whole and never below a value already shown, so the time
    // left is judged over the whole command.
    Q_INVOKABLE void setShare(int from, int to);
    // Values are shown as they come again.
    Q_INVOKABLE void clearShare();
    // Times the window by `clock`, an object whose invokable `qint64 now()`
    // gives milliseconds, instead of the steady clock (nullptr: the steady
    // clock again); the elapsed time counts from this call and the pace is
    // judged afresh. A clock that counts the work done rather than the time
    // passed shows what the estimate makes of the run's parts whatever else
    // the machine is doing.
    Q_INVOKABLE void setClock(QObject* clock);

  signals:
    // The user asked to stop (once).
    void cancelAsked();

  public slots:
    // Escape and the window's close button only ask whether to stop: a long
    // run is not lost to a stray key. The question leaves the run going;
    // Yes cancels as the button does. The window stays until the work has
    // stopped.
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void requestCancel();
    void showBarText();
    void askToStop();
    // The time left at the pace of the recent moves; below 0 while it
    // cannot be judged.
    qint64 timeLeft() const;
    // Milliseconds on the window's clock.
    qint64 now() const;

    QLabel* status_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* time_ = nullptr;
    QElapsedTimer steady_;
    QPointer<QObject> timeSource_;
    // When (on the window's clock) the window first showed, and when the
    // bar last started a stretch of forward moves (at `stretchFrom`); -1
    // before.
    qint64 shownAt_ = -1, stretchAt_ = -1;
    int stretchFrom_ = 0;
    // The bar's values in the stretch with when they came (ms into the
    // stretch); at most one for each thousandth, as they only go forward.
    std::deque<std::pair<qint64, int>> moves_;
    // The share the values map into; none while shareTo_ is below 0.
    int shareFrom_ = 0, shareTo_ = -1;
    NmsChartView* chart_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPointer<QMessageBox> stopQuestion_;
    bool cancelRequested_ = false;
    // Keeps the elapsed time going between the work's own reports.
    QTimer* clock_ = nullptr;
};

} // namespace progressgauge
