// The state behind the gauge entries: the progress window, the stress chart
// and, when the host program has none, the application object the window
// needs. One instance for the life of the loaded module.
#pragma once

#include "NmsChartModel.h"

#include <QElapsedTimer>
#include <QPointer>

#include <cstdint>

class QApplication;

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

    NmsChartModel chart_;
    QPointer<ProgressDialog> dialog_;
    QApplication* ownApp_ = nullptr;
    QElapsedTimer sincePump_;
};

} // namespace progressgauge
