#include "ProgressDialog.h"

#include "NmsChartView.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace progressgauge {

ProgressDialog::ProgressDialog(const NmsChartModel& chart, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ProgressDialog"));
    setWindowTitle(QStringLiteral("Progress"));
    setModal(false);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("StatusLabel"));
    status_->setTextFormat(Qt::PlainText);
    status_->setMinimumWidth(status_->fontMetrics().averageCharWidth() * 60);

    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar"));
    bar_->setRange(0, 1000);
    bar_->setValue(0);
    bar_->setFormat(QStringLiteral("%p%"));

    chart_ = new NmsChartView(chart, this);
    chart_->hide();

    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("CancelButton"));
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &ProgressDialog::requestCancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(bar_);
    layout->addWidget(chart_, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ProgressDialog::setStatus(const QString& text) {
    status_->setText(text);
}

void ProgressDialog::setPermille(int permille) {
    bar_->setValue(std::clamp(permille, 0, 1000));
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
    requestCancel();
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
    requestCancel();
}

void ProgressDialog::requestCancel() {
    cancelRequested_ = true;
    cancel_->setEnabled(false);
    cancel_->setText(QStringLiteral("Cancelling"));
}

} // namespace progressgauge
