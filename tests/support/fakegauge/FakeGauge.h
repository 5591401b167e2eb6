// The test gauge in a test: loading it by full path with RTLD_GLOBAL puts
// "progressgauge7.so" into the process, so a calculation library binds it
// exactly as it binds the real gauge. The records of every call are read
// back through the module's control entries.
//
//   testsupport::FakeGauge gauge;          // loaded, records empty
//   gauge.reset(3);                        // cancel from the 3rd call on
//   ... run the library ...
//   EXPECT_EQ(gauge.texts().front(), "Reading matrix");
//
// Only one gauge may be loaded at a time: destroy one before making another.
#pragma once

#include "FakeGaugeApi.h"

#include <dlfcn.h>

#include <string>
#include <vector>
#include "BuildPaths.h"

namespace testsupport {

class FakeGauge {
  public:
    // `path` defaults to the complete test gauge. The variants that lack one
    // entry are at withoutEntryPath("SAVENMS") and the like.
    explicit FakeGauge(std::int32_t cancelAtCall = 0, const std::string& path = TAVREL_FAKE_GAUGE) {
        handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (!handle_) {
            const char* why = dlerror();
            error_ = why ? why : "cannot load " + path;
            return;
        }
        resetFn_ = reinterpret_cast<FakeGaugeResetFn>(dlsym(handle_, "FAKEGAUGE_RESET"));
        callsFn_ = reinterpret_cast<FakeGaugeCallsFn>(dlsym(handle_, "FAKEGAUGE_CALLS"));
        logCountFn_ = reinterpret_cast<FakeGaugeCountFn>(dlsym(handle_, "FAKEGAUGE_LOG_COUNT"));
        logEntryFn_ = reinterpret_cast<FakeGaugeIntAtFn>(dlsym(handle_, "FAKEGAUGE_LOG_ENTRY"));
        textCountFn_ = reinterpret_cast<FakeGaugeCountFn>(dlsym(handle_, "FAKEGAUGE_TEXT_COUNT"));
        textFn_ = reinterpret_cast<FakeGaugeTextFn>(dlsym(handle_, "FAKEGAUGE_TEXT"));
        permilleCountFn_ = reinterpret_cast<FakeGaugeCountFn>(dlsym(handle_, "FAKEGAUGE_PERMILLE_COUNT"));
        permilleFn_ = reinterpret_cast<FakeGaugeIntAtFn>(dlsym(handle_, "FAKEGAUGE_PERMILLE"));
        initCountFn_ = reinterpret_cast<FakeGaugeCountFn>(dlsym(handle_, "FAKEGAUGE_INITNMS_COUNT"));
        initAtFn_ = reinterpret_cast<FakeGaugeInitAtFn>(dlsym(handle_, "FAKEGAUGE_INITNMS_AT"));
        pointCountFn_ = reinterpret_cast<FakeGaugeCountFn>(dlsym(handle_, "FAKEGAUGE_UPDATENMS_COUNT"));
        pointAtFn_ = reinterpret_cast<FakeGaugePointAtFn>(dlsym(handle_, "FAKEGAUGE_UPDATENMS_AT"));
        if (!resetFn_ || !callsFn_ || !logCountFn_ || !logEntryFn_ || !textCountFn_ || !textFn_ ||
            !permilleCountFn_ || !permilleFn_ || !initCountFn_ || !initAtFn_ || !pointCountFn_ ||
            !pointAtFn_) {
            error_ = path + " is not the test gauge";
            dlclose(handle_);
            handle_ = nullptr;
            return;
        }
        reset(cancelAtCall);
    }

    ~FakeGauge() {
        if (handle_)
            dlclose(handle_);
    }
    FakeGauge(const FakeGauge&) = delete;
    FakeGauge& operator=(const FakeGauge&) = delete;

    // The folder that holds the test gauge, ending in '/': tests hand it to
    // the program's gauge loader as if it were the program folder.
    static std::string folder() {
        const std::string path = TAVREL_FAKE_GAUGE;
        return path.substr(0, path.rfind('/') + 1);
    }

    // The test gauge built without one entry ("UPDATE", "GAUGE", "INITNMS",
    // "UPDATENMS", "SAVENMS", "FOCUSTHERM" or "HIDENMS").
    static std::string withoutEntryPath(const std::string& entry) {
        std::string path = TAVREL_FAKE_GAUGE;
        const std::size_t slash = path.rfind('/');
        return path.substr(0, slash + 1) + "without-" + entry + path.substr(slash);
    }

    bool loaded() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }
    void* handle() const { return handle_; }

    // Forgets all records; see FAKEGAUGE_RESET.
    void reset(std::int32_t cancelAtCall = 0, bool writeCharts = false) {
        if (resetFn_)
            resetFn_(cancelAtCall, writeCharts ? 1 : 0);
    }

    int calls(FakeGaugeEntry entry) const { return callsFn_ ? callsFn_(entry) : 0; }

    std::vector<FakeGaugeEntry> callLog() const {
        std::vector<FakeGaugeEntry> out;
        const int n = logCountFn_ ? logCountFn_() : 0;
        for (int i = 0; i < n; ++i)
            out.push_back(static_cast<FakeGaugeEntry>(logEntryFn_(i)));
        return out;
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        const int n = textCountFn_ ? textCountFn_() : 0;
        for (int i = 0; i < n; ++i)
            out.emplace_back(textFn_(i));
        return out;
    }

    std::vector<int> permilles() const {
        std::vector<int> out;
        const int n = permilleCountFn_ ? permilleCountFn_() : 0;
        for (int i = 0; i < n; ++i)
            out.push_back(permilleFn_(i));
        return out;
    }

    std::vector<FakeGaugeNmsInit> nmsInits() const {
        std::vector<FakeGaugeNmsInit> out;
        const int n = initCountFn_ ? initCountFn_() : 0;
        for (int i = 0; i < n; ++i) {
            FakeGaugeNmsInit item{};
            initAtFn_(i, &item);
            out.push_back(item);
        }
        return out;
    }

    std::vector<FakeGaugeNmsPoint> nmsPoints() const {
        std::vector<FakeGaugeNmsPoint> out;
        const int n = pointCountFn_ ? pointCountFn_() : 0;
        for (int i = 0; i < n; ++i) {
            FakeGaugeNmsPoint item{};
            pointAtFn_(i, &item);
            out.push_back(item);
        }
        return out;
    }

  private:
    void* handle_ = nullptr;
    std::string error_;
    FakeGaugeResetFn resetFn_ = nullptr;
    FakeGaugeCallsFn callsFn_ = nullptr;
    FakeGaugeCountFn logCountFn_ = nullptr;
    FakeGaugeIntAtFn logEntryFn_ = nullptr;
    FakeGaugeCountFn textCountFn_ = nullptr;
    FakeGaugeTextFn textFn_ = nullptr;
    FakeGaugeCountFn permilleCountFn_ = nullptr;
    FakeGaugeIntAtFn permilleFn_ = nullptr;
    FakeGaugeCountFn initCountFn_ = nullptr;
    FakeGaugeInitAtFn initAtFn_ = nullptr;
    FakeGaugeCountFn pointCountFn_ = nullptr;
    FakeGaugePointAtFn pointAtFn_ = nullptr;
};

} // namespace testsupport
