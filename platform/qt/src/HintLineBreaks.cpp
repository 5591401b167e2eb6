#include "platform/HintLineBreaks.h"

#include "platform/ToolkitText.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>

namespace platform {

void HintLineBreaks::install() {
    static HintLineBreaks* filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new HintLineBreaks;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

bool HintLineBreaks::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTipChange:
        // Setting the converted tip sends this event again, then without "\r".
        if (auto* w = qobject_cast<QWidget*>(watched); w && w->toolTip().contains(QLatin1Char('\r')))
            w->setToolTip(plainTextLines(w->toolTip()));
        break;
    case QEvent::Show:
    case QEvent::UpdateRequest:
        // QToolTip::showText sets its label's text and then shows it, or
        // repaints it when it is showing already.
        if (auto* label = qobject_cast<QLabel*>(watched);
            label && label->windowType() == Qt::ToolTip && label->text().contains(QLatin1Char('\r'))) {
            label->setText(plainTextLines(label->text()));
            label->resize(label->sizeHint());
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform
