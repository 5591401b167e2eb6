// The seven exported entries of progressgauge7.so, the only symbols the
// module makes visible. Every argument comes by pointer; a null pointer is
// taken as "no value" rather than trusted. Their callers are C entries of
// the calculation libraries, so nothing thrown while showing progress may
// leave an entry: a display that fails leaves the run going.

#include "GaugeModule.h"

#include "tavrel/GaugeApi.h"

#define GAUGE_EXPORT extern "C" __attribute__((visibility("default")))

using progressgauge::GaugeModule;

namespace {

std::int32_t valueOr(const std::int32_t* p, std::int32_t fallback) {
    return p ? *p : fallback;
}

template <typename F> void guarded(F&& f) noexcept {
    try {
        f();
    } catch (...) {
    }
}

// When the host already runs Qt, the window exists as soon as the module is
// loaded, so the program can set how it stays on top before the first call.
__attribute__((constructor)) void makeWindowOnLoad() {
    GaugeModule::instance().createWindowForHost();
}

} // namespace

GAUGE_EXPORT void UPDATE(const char* text, std::int32_t* cancel) {
    guarded([&] { GaugeModule::instance().update(text, cancel); });
}

GAUGE_EXPORT void GAUGE(std::int32_t* permille, std::int32_t* cancel) {
    guarded([&] { GaugeModule::instance().gauge(permille, cancel); });
}

GAUGE_EXPORT void FOCUSTHERM() {
    guarded([&] { GaugeModule::instance().focusTherm(); });
}

GAUGE_EXPORT void HIDENMS() {
    guarded([&] { GaugeModule::instance().hideNms(); });
}

GAUGE_EXPORT void INITNMS(std::int32_t* maxIterations, std::int32_t* realRuns, std::int32_t* randomizedRuns) {
    guarded([&] {
        GaugeModule::instance().initNms(valueOr(maxIterations, 0), valueOr(realRuns, 0),
                                        valueOr(randomizedRuns, 0));
    });
}

GAUGE_EXPORT void UPDATENMS(std::int32_t* permille, std::int32_t* cancel, std::int32_t* run,
                            float* stressTimes100, std::int32_t* iteration, std::int32_t* iterationLimit) {
    guarded([&] {
        if (!stressTimes100 || !iteration)
            return;
        GaugeModule::instance().updateNms(permille, cancel, valueOr(run, 0), *stressTimes100, *iteration,
                                          valueOr(iterationLimit, 0));
    });
}

GAUGE_EXPORT void SAVENMS() {
    guarded([&] { GaugeModule::instance().saveNms(); });
}

// The signatures must stay those the program and the libraries bind.
static_assert(std::is_same_v<decltype(&UPDATE), GaugeUpdateFn>);
static_assert(std::is_same_v<decltype(&GAUGE), GaugeGaugeFn>);
static_assert(std::is_same_v<decltype(&FOCUSTHERM), GaugeFocusThermFn>);
static_assert(std::is_same_v<decltype(&HIDENMS), GaugeHideNmsFn>);
static_assert(std::is_same_v<decltype(&INITNMS), GaugeInitNmsFn>);
static_assert(std::is_same_v<decltype(&UPDATENMS), GaugeUpdateNmsFn>);
static_assert(std::is_same_v<decltype(&SAVENMS), GaugeSaveNmsFn>);
