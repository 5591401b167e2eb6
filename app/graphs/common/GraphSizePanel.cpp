#include "graphs/common/GraphSizePanel.h"

#include "graphs/common/GraphOutput.h"
#include "graphs/common/core/OutputTexts.h"
#include "graphs/common/core/TOutputSettings.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace graphs {

namespace {

QString twoDecimals(double v) {
    return QString::number(v, 'f', 2);
}

void fill(QLabel* inches, QLabel* cm, QLabel* pixels, double w, double h, int ppi) {
    inches->setText(twoDecimals(w / ppi) + QStringLiteral(" x ") + twoDecimals(h / ppi) +
                    QStringLiteral(" inches"));
    cm->setText(twoDecimals(w / ppi / 0.3937) + QStringLiteral(" x ") + twoDecimals(h / ppi / 0.3937) +
                QStringLiteral(" cm"));
    pixels->setText(QString::number(static_cast<long long>(w)) + QStringLiteral(" x ") +
                    QString::number(static_cast<long long>(h)) + QStringLiteral(" pixels"));
}

} // namespace

GraphSizePanel::GraphSizePanel(QWidget* host, std::function<QSize()> graphSize)
    : QFrame(host), graphSize_(std::move(graphSize)) {
    setObjectName(QStringLiteral("ResizingPanel"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(1);
    layout->addWidget(new QLabel(QStringLiteral("Graph Screen Size"), this));
    for (QLabel** l : {&GraphInchesLabel, &GraphCMLabel, &GraphPixelsLabel, &ResolutionLabel,
                       &PrintInchesLabel, &PrintCMLabel, &PrintPixelsLabel}) {
        *l = new QLabel(this);
        layout->addWidget(*l);
    }
    hideTimer_ = new QTimer(this);
    hideTimer_->setSingleShot(true);
    hideTimer_->setInterval(700);
    connect(hideTimer_, &QTimer::timeout, this, [this] {
        hide();
        if (parentWidget())
            parentWidget()->update();
    });
    hide();
}

void GraphSizePanel::HostResized() {
    const QSize g = graphSize_ ? graphSize_() : QSize();
    if (g.isEmpty())
        return;
    const int ppi = std::max(1, ScreenPpi());
    const double w = g.width() + 12, h = g.height() + 12;
    fill(GraphInchesLabel, GraphCMLabel, GraphPixelsLabel, w, h, ppi);
    const int percent = OutputSettings().checked().GraphResolution;
    ResolutionLabel->setText(QStringLiteral("Resolution: ") +
                             QString::fromStdString(ResolutionText(percent, ppi)));
    fill(PrintInchesLabel, PrintCMLabel, PrintPixelsLabel, w * percent / 100.0, h * percent / 100.0, ppi);
    adjustSize();
    if (QWidget* host = parentWidget())
        move(host->width() - width() - 4, host->height() - height() - 4);
    show();
    raise();
    hideTimer_->start();
}

} // namespace graphs
