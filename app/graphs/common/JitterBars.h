// The jittering controls of a preferences dialog: a bar for each axis (1 to
// 20 percent of the axis), a label beside each saying "X: n%" and "Y: n%",
// and a box that makes the two bars move together. Each dialog lays them out
// in its own place.
#pragma once

#include "base/FieldBindings.h"

#include <QSlider>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QObject;
class QWidget;

namespace graphs {

struct JitterBars {
    // Children of `owner`: the bars named "XTrackBar" and "YTrackBar", the
    // labels and the box as given.
    JitterBars(QWidget* owner, const char* xLabelName, const char* yLabelName, const QString& equalCaption);

    // The labels say the bars' percentages.
    void showPercents() const;
    // While the box is ticked a moved bar takes the other along; `moved`
    // runs after every move.
    void followEqually(QObject* context, std::function<void()> moved) const;
    // Ticking the box raises the lower bar to the higher.
    void raiseLowerWhenTicked(QObject* context) const;

    // The bars show and store the record's jitter percentages.
    template <class Record> void bind(FieldBindings<Record>& fields) const {
        const JitterBars bars = *this;
        fields.add(
            [bars](const Record& o) {
                // The bars keep to their range.
                bars.x->setValue(o.XJitteringPercent);
                bars.y->setValue(o.YJitteringPercent);
                bars.showPercents();
            },
            [bars](Record& o) {
                o.XJitteringPercent = bars.x->value();
                o.YJitteringPercent = bars.y->value();
            });
    }

    QSlider* x;
    QSlider* y;
    QLabel* xLabel;
    QLabel* yLabel;
    QCheckBox* equal;
};

} // namespace graphs
