/*
 * Each resize refills seven labels, shows the frame, moves it to the window's corner and restarts
 * a single-shot timer. When the timer runs out, or Finish is called directly, the frame hides and
 * finished is emitted. Texts builds the strings without touching the widget, and labels_ takes
 * them by index, so both must keep the same seven entries in the same order.
 */
#include "graphs/common/GraphSizePanel.h"

#include "graphs/common/GraphOutput.h"
#include "graphs/common/core/OutputTexts.h"
#include "graphs/common/core/TOutputSettings.h"

#include <QLabel>
#include <QVBoxLayout>

namespace graphs {

GraphSizePanel::GraphSizePanel(const TOutputSettings& settings, QWidget* window)
    : QFrame(window), settings_(settings) {
    setObjectName(QStringLiteral("ResizingPanel"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(1);
    auto* caption = new QLabel(QStringLiteral("Graph Screen Size"), this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    layout->addWidget(caption);
    for (int i = 0; i < 7; ++i) {
        labels_[i] = new QLabel(this);
        labels_[i]->setObjectName(QStringLiteral("ResizingLabel%1").arg(i));
        layout->addWidget(labels_[i]);
    }
    // Hidden explicitly, or Qt would show this child together with its window; Resizing brings it
    // up.
    hide();
    timer_.setSingleShot(true);
    timer_.setInterval(400);
    connect(&timer_, &QTimer::timeout, this, &GraphSizePanel::Finish);
}

QStringList GraphSizePanel::Texts(QSize size, int percent, int screenPpi) {
    QStringList out;
    for (int unit = 0; unit < 3; ++unit)
        out << QString::fromStdString(GraphSizeText(size.width(), size.height(), 100, unit, screenPpi))
                   .trimmed();
    out << QStringLiteral("Resolution:") + QString::fromStdString(ResolutionText(percent, screenPpi));
    for (int unit = 0; unit < 3; ++unit)
        out << QString::fromStdString(GraphSizeText(size.width(), size.height(), percent, unit, screenPpi))
                   .trimmed();
    return out;
}

void GraphSizePanel::Resizing(QSize graphSize) {
    const QStringList texts = Texts(graphSize, settings_.GraphResolution, ScreenPpi());
    for (int i = 0; i < 7; ++i)
        labels_[i]->setText(texts[i]);
    if (!isVisible())
        show();
    raise();
    // The new texts can change the panel's size, and place() reads width() and height(), so the
    // size is settled first.
    adjustSize();
    place();
    timer_.start();
}

void GraphSizePanel::Finish() {
    timer_.stop();
    // A call while the panel is not visible emits nothing, so a repeated Finish does not announce
    // the same drag twice.
    if (!isVisible())
        return;
    hide();
    emit finished();
}

void GraphSizePanel::place() {
    // In a window of 800 by 600, a panel of 150 by 120 goes to (646, 476), leaving 4 pixels at
    // each edge.
    if (QWidget* w = parentWidget())
        move(w->width() - width() - 4, w->height() - height() - 4);
}

} // namespace graphs
