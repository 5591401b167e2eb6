// The state behind the gauge entries: the progress window, the stress chart
// and, when the host program has none, the application object the window
// needs. One instance for the life of the loaded module.
//
// A library may call the entries on the application's own thread (the
// window is then updated at once and given a moment to repaint and see its
// Cancel button) or on a thread of its own while the application's thread
// keeps handling events (the program runs its libraries so). From another
// thread the entries only leave what they bring for the application's
// thread, which shows it at its next turn; a request to stop is seen at
// once either way.
#pragma once

#include "NmsChartModel.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QApplication;
class QObject;

namespace progressgauge {

class ProgressDialog;

class GaugeModule {
  public:
    static GaugeModule& instance();
    ~GaugeModule();

    void update(const char* text, std::int32_t* cancel);
    void gauge(const std::int32_t* permille, std::int32_t* cancel);
    void focusTherm();
    void hideNms();
    void initNms(std::int32_t maxIterations, std::int32_t realRuns, std::int32_t randomizedRuns);
    void updateNms(const std::int32_t* permille, std::int32_t* cancel, std::int32_t randomized, float stress,
                   std::int32_t iteration, std::int32_t dimensions);
    void saveNms();

    // Makes the window when the host already has an application object, so
    // the host can find it ("ProgressDialog") right after loading us.
    void createWindowForHost();

  private:
    GaugeModule() = default;

    // The progress window, made (and shown) on first need; nullptr when the
    // host's application object cannot carry widgets.
    ProgressDialog* window(bool show);
    bool ensureApplication();
    // Lets the window repaint and see the Cancel button, at most about 30
    // times a second unless `force`.
    void pump(bool force);
    void reportCancel(std::int32_t* cancel) const;

    // What calls from another thread left for the window, in the order
    // they came: a run of bar values with nothing between them is only its
    // last one, but every text keeps the value that came with it and every
    // chart point is kept.
    struct ChartPoint {
        bool randomized;
        float stress;
        std::int32_t iteration, dimensions;
    };
    struct Report {
        enum class Kind { Status, Permille, Point } kind;
        QString status;
        int permille = 0;
        ChartPoint point{};
    };
    using Pending = std::vector<Report>;
    // Leaves `change` in the pending state and makes sure the
    // application's thread will show it; with `wait` (or when the library
    // has not waited for a while) it is shown before this returns.
    void leave(const std::function<void(Pending&)>& change, bool wait);
    static void leavePermille(Pending& pending, int permille);
    // On the application's thread: shows what is pending.
    void showPending();
    // Runs `work` on the application's thread and waits for it (entries
    // that draw or reset the chart, after what is pending is shown).
    void onApplicationThreadAndWait(const std::function<void()>& work);
    // What those requests are addressed to: an object of this module's own
    // where the host had the application object when it loaded us (its
    // requests go with it when the module is unloaded), else the
    // application object.
    QObject* receiverObject() const;

    NmsChartModel chart_;
    QPointer<ProgressDialog> dialog_;
    QApplication* ownApp_ = nullptr;
    QElapsedTimer sincePump_;
    // Since a call from a library's own thread last waited for the window
    // (that thread alone uses it).
    QElapsedTimer sinceWait_;
    std::unique_ptr<QObject> receiver_;
    std::mutex pendingLock_;
    Pending pending_;
    std::atomic<bool> showPosted_{false};
    // Set from the window's Cancel (or its close button) and read on any
    // thread; cleared only when a new window is made.
    std::atomic<bool> cancel_{false};
};

} // namespace progressgauge
