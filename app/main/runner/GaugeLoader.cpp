/*
 * Loads the progress gauge library on demand, forwards status text and progress to its entry
 * points, and divides the bar among the steps of a chain. The forwarding calls do nothing until
 * LoadGauge has succeeded, and again after the library is unloaded. GaugeAbortState is handed to
 * the library by address and read back to learn whether work should go on. A chain runs from
 * beginChain through one chainStepStarts per step to endChain; while planned steps remain,
 * UnloadGauge leaves the library loaded.
 */
#include "main/runner/GaugeLoader.h"

#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <string>

namespace {

constexpr const char* GaugeFileName = "progressgauge7.so";

// Gives null for a missing entry. Nothing checks that `Fn` matches the library's real signature.
template <typename Fn> Fn lookUp(void* handle, const char* name) {
    return reinterpret_cast<Fn>(dlsym(handle, name));
}

} // namespace

GaugeLoader::GaugeLoader(QString programFolder) : programFolder_(std::move(programFolder)) {}

GaugeLoader::~GaugeLoader() {
    unloadModule();
}

QString GaugeLoader::modulePath() const {
    const QString folder = programFolder_.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder_;
    return QDir(folder).absoluteFilePath(QString::fromLatin1(GaugeFileName));
}

// Succeeds at once when the library is already loaded, but still resets the abort state, so an
// earlier cancel does not stop the next run. `busyFlag` may be null and is cleared only on
// failure.
bool GaugeLoader::LoadGauge(bool* busyFlag) {
    GaugeAbortState = 0;
    if (!handle_) {
        const QString path = modulePath();
        const QByteArray nativePath = QFile::encodeName(path);
        // Clears any older error, so that the text read below belongs to this dlopen.
        dlerror();
        void* handle = dlopen(nativePath.constData(), RTLD_NOW | RTLD_GLOBAL);
        QString reason;
        if (!handle) {
            const char* why = dlerror();
            reason = why ? QString::fromLocal8Bit(why) : QStringLiteral("unknown error");
        } else {
            update_ = lookUp<GaugeUpdateFn>(handle, tavrel::gauge::UpdateEntry);
            gauge_ = lookUp<GaugeGaugeFn>(handle, tavrel::gauge::GaugeEntry);
            focusTherm_ = lookUp<GaugeFocusThermFn>(handle, tavrel::gauge::FocusThermEntry);
            hideNms_ = lookUp<GaugeHideNmsFn>(handle, tavrel::gauge::HideNmsEntry);
            QStringList missing;
            if (!update_)
                missing << QString::fromLatin1(tavrel::gauge::UpdateEntry);
            if (!gauge_)
                missing << QString::fromLatin1(tavrel::gauge::GaugeEntry);
            if (!focusTherm_)
                missing << QString::fromLatin1(tavrel::gauge::FocusThermEntry);
            if (!hideNms_)
                missing << QString::fromLatin1(tavrel::gauge::HideNmsEntry);
            // One missing entry rejects the whole library, and the pointers already found are
            // reset because they would dangle after dlclose. A set `handle_` therefore means that
            // all four entries are usable.
            if (!missing.isEmpty()) {
                reason = QStringLiteral("it has no entry %1").arg(missing.join(QStringLiteral(", ")));
                dlclose(handle);
                handle = nullptr;
                update_ = nullptr;
                gauge_ = nullptr;
                focusTherm_ = nullptr;
                hideNms_ = nullptr;
            }
        }
        if (!handle) {
            if (busyFlag)
                *busyFlag = false;
            platform::ui().messageBox(platform::MsgKind::Error,
                                      QStringLiteral("The progress gauge could not be loaded from\n%1\n\n%2")
                                          .arg(QDir::toNativeSeparators(path), reason),
                                      QStringLiteral("Progress Gauge"));
            return false;
        }
        handle_ = handle;
    }

    // Stay on top only for a download, where the program's own windows may
    // be behind others; otherwise keep the window's place and focus as is.
    if (QWidget* widget = progressWindow()) {
        const bool onTop = widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        if (onTop != UpdateDownloadActive) {
            // Changing a window flag hides a visible widget in Qt, so it must be shown again,
            // without activation so that the focus stays where it was.
            const bool visible = widget->isVisible();
            widget->setWindowFlag(Qt::WindowStaysOnTopHint, UpdateDownloadActive);
            if (visible) {
                const bool quiet = widget->testAttribute(Qt::WA_ShowWithoutActivating);
                widget->setAttribute(Qt::WA_ShowWithoutActivating, true);
                widget->show();
                widget->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
            }
        }
    }
    QCoreApplication::processEvents();
    return true;
}

QWidget* GaugeLoader::progressWindow() {
    // Widgets may be listed only under a QApplication; a plain QCoreApplication or none gives
    // null.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("ProgressDialog"))
            return widget;
    return nullptr;
}

void GaugeLoader::UnloadGauge() {
    if (!chainHoldsGauge())
        unloadModule();
}

bool GaugeLoader::chainHoldsGauge() const {
    // With bounds 0, 250, 1000 (two steps), the gauge is held after the first step starts (1 + 1 <
    // 3) and released once the second has started (2 + 1 = 3).
    return chainOpen_ && chainStarted_ + 1 < chainBounds_.size();
}

bool GaugeLoader::beginChain(std::vector<double> work) {
    // Chains do not nest: a second begin leaves the open chain's plan untouched.
    if (chainOpen_)
        return false;
    chainOpen_ = true;
    chainStarted_ = 0;
    loadedBeforeChain_ = isLoaded();
    chainBounds_.assign(1, 0);
    replanChain(std::move(work));
    return true;
}

void GaugeLoader::replanChain(std::vector<double> work) {
    if (!chainOpen_)
        return;
    // The steps begun keep their shares; the rest of the bar is shared out
    // anew.
    chainBounds_.resize(std::min(chainBounds_.size(), chainStarted_ + 1));
    const int start = chainBounds_.back();
    double total = 0;
    for (double& w : work) {
        w = std::max(w, 0.0);
        total += w;
    }
    double before = 0;
    for (double w : work) {
        before += w;
        // Weights 1 and 3 from 0 give bounds 250 and 1000. Replanned during the first step with 1
        // and 1, the rest becomes 625 and 1000. If all weights are zero, the first remaining step
        // gets the whole rest.
        const double part = total > 0 ? before / total : 1.0;
        chainBounds_.push_back(start + static_cast<int>(std::lround((1000 - start) * part)));
    }
    // No step left after the one that ran: nothing holds the gauge now.
    if (!chainHoldsGauge() && !loadedBeforeChain_ && chainStarted_ > 0)
        unloadModule();
}

void GaugeLoader::chainStepStarts() {
    if (!chainOpen_)
        return;
    ++chainStarted_;
    showShare();
}

void GaugeLoader::showShare() {
    QWidget* window = isLoaded() ? progressWindow() : nullptr;
    if (!window || chainStarted_ == 0)
        return;
    const std::size_t step = chainStarted_ - 1;
    // A step beyond the plan has no end bound, so the share is cleared instead.
    if (step + 1 < chainBounds_.size())
        QMetaObject::invokeMethod(window, "setShare", Q_ARG(int, chainBounds_[step]),
                                  Q_ARG(int, chainBounds_[step + 1]));
    else
        QMetaObject::invokeMethod(window, "clearShare");
}

void GaugeLoader::endChain() {
    if (!chainOpen_)
        return;
    chainOpen_ = false;
    chainBounds_.clear();
    chainStarted_ = 0;
    // A gauge that was loaded before the chain stays loaded and only loses its share.
    if (!loadedBeforeChain_)
        unloadModule();
    else if (QWidget* window = isLoaded() ? progressWindow() : nullptr)
        QMetaObject::invokeMethod(window, "clearShare");
}

void GaugeLoader::unloadModule() {
    if (!handle_)
        return;
    dlclose(handle_);
    handle_ = nullptr;
    update_ = nullptr;
    gauge_ = nullptr;
    focusTherm_ = nullptr;
    hideNms_ = nullptr;
}

void GaugeLoader::update(const QString& text) {
    if (!update_)
        return;
    // One byte less than the capacity leaves room for the terminating zero.
    std::string bytes = platform::toFileText(text, tavrel::gauge::StatusTextCapacity - 1);
    update_(bytes.c_str(), &GaugeAbortState);
}

bool GaugeLoader::gauge(int permille) {
    if (gauge_) {
        std::int32_t value = std::clamp(permille, 0, 1000);
        gauge_(&value, &GaugeAbortState);
    }
    // False once the abort state is positive; without a loaded library the last state still
    // decides.
    return GaugeAbortState <= 0;
}

void GaugeLoader::focusTherm() {
    if (focusTherm_)
        focusTherm_();
}

void GaugeLoader::hideNms() {
    if (hideNms_)
        hideNms_();
}
