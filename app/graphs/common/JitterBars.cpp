/*
 * Couples two jitter sliders through a check box and writes their values as percentages. The
 * handlers are installed only on request and capture the widgets, not the JitterBars object. They
 * act while `context` lives; showPercents runs only when called, for example from `moved`.
 */
#include "graphs/common/JitterBars.h"

#include "base/DialogControls.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>

#include <algorithm>

namespace graphs {

JitterBars::JitterBars(QWidget* owner, const char* xLabelName, const char* yLabelName,
                       const QString& equalCaption)
    : x(NewControl<QSlider>(owner, "XTrackBar", Qt::Horizontal)),
      y(NewControl<QSlider>(owner, "YTrackBar", Qt::Horizontal)),
      xLabel(NewControl<QLabel>(owner, xLabelName)), yLabel(NewControl<QLabel>(owner, yLabelName)),
      equal(NewControl<QCheckBox>(owner, "EqualJitteringCheckBox", equalCaption)) {
    // The sliders start at 0, so the range also lifts them to 1.
    for (QSlider* bar : {x, y})
        bar->setRange(1, 20);
}

void JitterBars::showPercents() const {
    xLabel->setText(QStringLiteral("X: %1%").arg(x->value()));
    yLabel->setText(QStringLiteral("Y: %1%").arg(y->value()));
}

void JitterBars::followEqually(QObject* context, std::function<void()> moved) const {
    // The value test ends the echo: with the box ticked, moving X from 5 to 8 sets Y to 8, whose
    // own signal finds X already there. `moved` then runs twice, once for each slider.
    const auto follow = [box = equal, moved](QSlider* other, int v) {
        if (box->isChecked() && other->value() != v)
            other->setValue(v);
        moved();
    };
    QObject::connect(x, &QSlider::valueChanged, context, [follow, other = y](int v) { follow(other, v); });
    QObject::connect(y, &QSlider::valueChanged, context, [follow, other = x](int v) { follow(other, v); });
}

void JitterBars::raiseLowerWhenTicked(QObject* context) const {
    QObject::connect(equal, &QCheckBox::toggled, context, [xBar = x, yBar = y](bool on) {
        if (!on)
            return;
        // Taken before either slider moves: X at 3 and Y at 12 both end at 12. Unticking changes
        // nothing.
        const int high = std::max(xBar->value(), yBar->value());
        xBar->setValue(high);
        yBar->setValue(high);
    });
}

} // namespace graphs
