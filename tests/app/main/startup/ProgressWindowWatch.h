// Sees the real progress window shown and hidden while a command runs,
// whatever object it is, and hands each new window to `onShown` (to watch
// its bar from its first value on).
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <functional>
#include <set>
#include <utility>

class ProgressWindowWatch : public QObject {
  public:
    explicit ProgressWindowWatch(std::function<void(QWidget*)> onShown) : onShown_(std::move(onShown)) {
        qApp->installEventFilter(this);
    }
    ~ProgressWindowWatch() override { qApp->removeEventFilter(this); }

    // Show and hide events, and the window objects seen.
    int shows = 0, hides = 0, windows = 0;

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        const bool show = event->type() == QEvent::Show, hide = event->type() == QEvent::Hide;
        if ((show || hide) && object->isWidgetType() &&
            object->objectName() == QLatin1String("ProgressDialog")) {
            if (hide) {
                ++hides;
            } else {
                ++shows;
                // A window made after another was destroyed may take its
                // address: one seen is forgotten when it goes.
                if (live_.insert(object).second) {
                    ++windows;
                    connect(object, &QObject::destroyed, this, [this, object] { live_.erase(object); });
                    onShown_(static_cast<QWidget*>(object));
                }
            }
        }
        return false;
    }

  private:
    std::function<void(QWidget*)> onShown_;
    std::set<const QObject*> live_;
};
