#include "ProgressDialog.h"

#include "NmsChartView.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QShowEvent>
#include <QTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace progressgauge {

ProgressDialog::ProgressDialog(const NmsChartModel& chart, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ProgressDialog"));
    setWindowTitle(QStringLiteral("Progress"));
    setModal(false);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    steady_.start();

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("StatusLabel"));
    status_->setTextFormat(Qt::PlainText);
    status_->setMinimumWidth(status_->fontMetrics().averageCharWidth() * 60);

    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar"));
    bar_->setRange(0, 1000);
    bar_->setValue(0);
    showBarText();

    time_ = new QLabel(this);
    time_->setObjectName(QStringLiteral("TimeLabel"));
    time_->setTextFormat(Qt::PlainText);

    chart_ = new NmsChartView(chart, this);
    chart_->hide();

    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("CancelButton"));
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &ProgressDialog::requestCancel);

    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, &ProgressDialog::updateTime);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(bar_);
    layout->addWidget(time_);
    layout->addWidget(chart_, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ProgressDialog::setStatus(const QString& text) {
    status_->setText(text);
}

namespace {

// 1:05 below an hour, 1:02:05 from an hour on.
QString clockText(qint64 ms) {
    const qint64 seconds = std::max<qint64>(ms, 0) / 1000;
    const qint64 h = seconds / 3600, m = seconds / 60 % 60, sec = seconds % 60;
    if (h > 0)
        return QStringLiteral("%1:%2:%3")
            .arg(h)
            .arg(m, 2, 10, QLatin1Char('0'))
            .arg(sec, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(m).arg(sec, 2, 10, QLatin1Char('0'));
}

// The time left is judged once a stretch of forward moves has lasted this
// long and covered this much of the bar.
constexpr qint64 JudgeAfterMs = 2000;
constexpr int JudgeAfterPermille = 5;

} // namespace

void ProgressDialog::setShare(int from, int to) {
    shareFrom_ = std::clamp(from, 0, 1000);
    shareTo_ = std::clamp(to, shareFrom_, 1000);
}

void ProgressDialog::clearShare() {
    shareTo_ = -1;
}

void ProgressDialog::setClock(QObject* clock) {
    timeSource_ = clock;
    if (shownAt_ >= 0)
        shownAt_ = now();
    stretchAt_ = -1;
    moves_.clear();
    updateTime();
}

qint64 ProgressDialog::now() const {
    qint64 ms = 0;
    if (timeSource_ &&
        QMetaObject::invokeMethod(timeSource_.data(), "now", Qt::DirectConnection, Q_RETURN_ARG(qint64, ms)))
        return ms;
    return steady_.elapsed();
}

void ProgressDialog::setPermille(int permille) {
    int value = std::clamp(permille, 0, 1000);
    if (shareTo_ >= 0) {
        const int whole =
            shareFrom_ + static_cast<int>(std::lround((shareTo_ - shareFrom_) * (value / 1000.0)));
        value = std::max(whole, bar_->value());
    }
    // A bar that goes back is new work: the time left is judged afresh.
    if (value < bar_->value() || stretchAt_ < 0) {
        stretchAt_ = now();
        stretchFrom_ = value;
        moves_.clear();
    }
    if (moves_.empty() || moves_.back().second != value)
        moves_.emplace_back(now() - stretchAt_, value);
    bar_->setValue(value);
    showBarText();
    updateTime();
}

// The bar's text in tenths of a percent: a run of hours moves its bar by a
// thousandth every few minutes, and whole percents would say 0 % for the
// first quarter of an hour.
void ProgressDialog::showBarText() {
    bar_->setFormat(QLocale().toString(bar_->value() / 10.0, 'f', 1) + QLatin1Char('%'));
}

void ProgressDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shownAt_ < 0) {
        shownAt_ = now();
        updateTime();
    }
    clock_->start();
}

void ProgressDialog::hideEvent(QHideEvent* event) {
    // A question about a run that has ended is not left standing.
    if (stopQuestion_)
        stopQuestion_->done(QMessageBox::No);
    clock_->stop();
    QDialog::hideEvent(event);
}

void ProgressDialog::updateTime() {
    if (shownAt_ < 0)
        return;
    const qint64 elapsed = now() - shownAt_;
    QString text = QStringLiteral("Elapsed time: ") + clockText(elapsed);
    if (const qint64 left = timeLeft(); left >= 0)
        text += QStringLiteral("    Time left: about ") + clockText(left);
    if (time_->text() != text)
        time_->setText(text);
}

// The pace is judged from the bar's first move on: until then the work had
// not shown how fast it goes (the program preparing the run, a library
// reading before it can count its steps). The pace since then holds only
// while every part of the run moves the bar as fast as the part before. A
// run whose parts share the bar by their expected work still has parts that
// go faster or slower than expected (a machine busy with other work, data
// that converge quickly), so the pace is taken over the later half of that
// time only: what the bar did long ago says least about what is left. Where
// the bar did not move in that half, the pace since the first move is all
// there is to go by.
qint64 ProgressDialog::timeLeft() const {
    if (stretchAt_ < 0 || moves_.size() < 2)
        return -1;
    const auto [start, startValue] = moves_[1];
    const qint64 now = this->now() - stretchAt_ - start;
    const int value = bar_->value();
    if (now < JudgeAfterMs || value - startValue < JudgeAfterPermille)
        return -1;
    const qint64 from = start + now / 2;
    // The value the bar showed at `from`: the last one that came before.
    int before = startValue;
    for (const auto& [at, shown] : moves_) {
        if (at > from)
            break;
        before = std::max(before, shown);
    }
    double pace = static_cast<double>(value - before) / static_cast<double>(now - now / 2);
    if (value - before <= 0)
        pace = static_cast<double>(value - startValue) / static_cast<double>(now);
    if (!(pace > 0.0))
        return -1;
    return static_cast<qint64>((1000 - value) / pace);
}

void ProgressDialog::setChartVisible(bool visible) {
    chart_->setVisible(visible);
}

bool ProgressDialog::chartVisible() const {
    return !chart_->isHidden();
}

void ProgressDialog::chartChanged() {
    if (!chart_->isHidden())
        chart_->update();
}

void ProgressDialog::reject() {
    askToStop();
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
    askToStop();
}

void ProgressDialog::askToStop() {
    if (cancelRequested_ || stopQuestion_)
        return;
    // Not modal to the run: the work goes on while the question is up, and
    // the question goes with the window when the work ends first.
    auto* box = new QMessageBox(QMessageBox::Question, windowTitle(), QStringLiteral("Stop this run?"),
                                QMessageBox::Yes | QMessageBox::No, this);
    box->setObjectName(QStringLiteral("StopQuestion"));
    box->setDefaultButton(QMessageBox::No);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [this, box](int) {
        if (box->clickedButton() == box->button(QMessageBox::Yes))
            requestCancel();
    });
    stopQuestion_ = box;
    box->open();
}

void ProgressDialog::requestCancel() {
    if (!cancelRequested_)
        emit cancelAsked();
    cancelRequested_ = true;
    cancel_->setEnabled(false);
    cancel_->setText(QStringLiteral("Cancelling"));
}

} // namespace progressgauge
