// Loads the progress gauge module (progressgauge7.so) from the program
// folder for the program's own long operations and around library runs,
// and calls its entries. While it is loaded the calculation libraries find
// it by name and bind it themselves.
#pragma once

#include "tavrel/GaugeApi.h"

#include <QString>

#include <cstdint>

class GaugeLoader {
  public:
    // `programFolder` empty: the folder of the executable.
    explicit GaugeLoader(QString programFolder = QString());
    ~GaugeLoader();
    GaugeLoader(const GaugeLoader&) = delete;
    GaugeLoader& operator=(const GaugeLoader&) = delete;

    // The abort state the program passes to UPDATE and GAUGE: above 0 once
    // the user has asked to stop. LoadGauge sets it to 0.
    std::int32_t GaugeAbortState = 0;
    // Set while a software-update download loads the gauge: its window is
    // then kept above all others.
    bool UpdateDownloadActive = false;

    // Loads the module by its absolute path with RTLD_NOW | RTLD_GLOBAL and
    // binds UPDATE, GAUGE, FOCUSTHERM and HIDENMS. A module that cannot be
    // loaded, or lacks one of them, is reported to the user with the file
    // and the reason; then `busyFlag` (when given) is cleared and the result
    // is false. Loading a gauge that is already loaded only resets the
    // abort state.
    bool LoadGauge(bool* busyFlag = nullptr);
    // Frees the module and forgets its entries.
    void UnloadGauge();

    bool isLoaded() const { return handle_ != nullptr; }
    QString modulePath() const;
    void setProgramFolder(const QString& folder) { programFolder_ = folder; }

    // The entries, each a no-op while the gauge is not loaded. `text` is cut
    // to the 69 bytes the gauge shows.
    void update(const QString& text);
    // Progress in thousandths; false once the user has asked to stop.
    bool gauge(int permille);
    void focusTherm();
    void hideNms();

  private:
    QString programFolder_;
    void* handle_ = nullptr;
    GaugeUpdateFn update_ = nullptr;
    GaugeGaugeFn gauge_ = nullptr;
    GaugeFocusThermFn focusTherm_ = nullptr;
    GaugeHideNmsFn hideNms_ = nullptr;
};
