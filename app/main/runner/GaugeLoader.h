// Loads the progress gauge module (progressgauge7.so) from the program
// folder for the program's own long operations and around library runs,
// and calls its entries. While it is loaded the calculation libraries find
// it by name and bind it themselves.
#pragma once

#include "tavrel/GaugeApi.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

class QWidget;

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
    // Frees the module and forgets its entries; while a chain holds the
    // gauge for libraries still to come, it stays loaded.
    void UnloadGauge();

    // The libraries one command runs one after the other share one window
    // and one bar (see GaugeChain): each library, as it starts, takes the
    // next share of the bar, in proportion to `work` (the expected work of
    // each library, in order, in any one unit). The gauge stays loaded from
    // the first library to the end of the last one listed, or to
    // endChain, which frees it unless it was loaded before the chain.
    // False (and nothing changes) when a chain is already open: it goes on.
    bool beginChain(std::vector<double> work);
    void endChain();
    // The next library of the chain starts: its values fill its share.
    // Nothing outside a chain.
    void chainStepStarts();
    // The libraries still to come are now known: the part of the bar after
    // the one running goes to them, in proportion to `work`. None: the
    // chain ends with the library that ran last.
    void replanChain(std::vector<double> work);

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
    // The window the module made, found by its name; nullptr when none.
    static QWidget* progressWindow();
    // The share of the running step given to the window (none before the
    // first step).
    void showShare();
    bool chainHoldsGauge() const;
    void unloadModule();

    QString programFolder_;
    // The chain: the bounds of its shares in thousandths (one more than
    // the steps), the steps started so far, and whether the gauge was
    // loaded before it.
    bool chainOpen_ = false;
    std::vector<int> chainBounds_;
    std::size_t chainStarted_ = 0;
    bool loadedBeforeChain_ = false;
    void* handle_ = nullptr;
    GaugeUpdateFn update_ = nullptr;
    GaugeGaugeFn gauge_ = nullptr;
    GaugeFocusThermFn focusTherm_ = nullptr;
    GaugeHideNmsFn hideNms_ = nullptr;
};

// One command's libraries on one bar: opens a chain on `gauge` (none: no
// gauge, nothing is done) and ends it when the scope ends, whatever way
// the command stops.
class GaugeChain {
  public:
    GaugeChain(GaugeLoader* gauge, std::vector<double> work)
        : gauge_(gauge && gauge->beginChain(std::move(work)) ? gauge : nullptr) {}
    ~GaugeChain() {
        if (gauge_)
            gauge_->endChain();
    }
    GaugeChain(const GaugeChain&) = delete;
    GaugeChain& operator=(const GaugeChain&) = delete;

  private:
    GaugeLoader* gauge_;
};

// The expected work of the libraries a command runs one after another, for
// their shares of the one bar, where the sizes of their work are not
// judged (the fuzzy set ordination judges its own, by the tables at hand).
// A conversion reads and writes one matrix once; an analysis or add-in
// that reads the converted files goes over them again and again (its
// randomizations), so it takes most of the bar.
namespace chainwork {
constexpr double Conversion = 1, Analysis = 30;
} // namespace chainwork
