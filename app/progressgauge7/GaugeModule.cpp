#include "GaugeModule.h"

#include "NmsChartPainter.h"
#include "ProgressDialog.h"

#include "tavrel/BmpWriter.h"
#include "tavrel/Cp1252.h"
#include "tavrel/GaugeApi.h"
#include "tavrel/WorkFiles.h"

#include <QApplication>
#include <QThread>
#include <QtGlobal>

#include <cstring>
#include <optional>
#include <dlfcn.h>

namespace progressgauge {

namespace {

constexpr qint64 PumpIntervalMs = 33;
// How far a library on its own thread may run ahead of what the window
// shows of its chart before it waits for the window.
constexpr qint64 ChartLeadMs = 250;

// The chart picture as the rows of a 24-bit bitmap.
tavrel::BmpImage toBmp(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    tavrel::BmpImage image;
    image.width = rgb.width();
    image.height = rgb.height();
    image.bitsPerPixel = 24;
    // The resolution the picture was drawn at, as its header records it.
    image.dpiX = picture.dotsPerMeterX() * 0.0254;
    image.dpiY = picture.dotsPerMeterY() * 0.0254;
    const std::size_t rowBytes = static_cast<std::size_t>(rgb.width()) * 3;
    image.pixels.resize(rowBytes * static_cast<std::size_t>(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(image.pixels.data() + rowBytes * y, rgb.constScanLine(y), rowBytes);
    return image;
}

void savePicture(const char* file, const QImage& picture) {
    std::string error;
    if (!tavrel::BmpWriter::write(file, toBmp(picture), &error))
        qWarning("progressgauge7: %s", error.c_str());
}

bool onApplicationThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}

// Keeps this module in memory for good. Used once it has made the
// application object itself: Qt cannot be unloaded and loaded again in one
// process, and the window must outlive a host's dlclose.
void pinModule() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&pinModule), &info) && info.dli_fname)
        dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace

GaugeModule& GaugeModule::instance() {
    static GaugeModule module;
    return module;
}

GaugeModule::~GaugeModule() {
    // Runs when the host unloads the module. The window's code goes with
    // the module, so the window goes first. When the module made the
    // application object itself it is pinned and this runs only at exit,
    // after parts of Qt are already gone: leave everything to the process's
    // end. With no application object left (the host has torn Qt down)
    // there is nothing safe to do either.
    if (ownApp_ || !onApplicationThread()) {
        (void)receiver_.release();
        return;
    }
    // Shows still on their way go with it: the code they would run is
    // about to go.
    receiver_.reset();
    delete dialog_.data();
}

bool GaugeModule::ensureApplication() {
    QCoreApplication* existing = QCoreApplication::instance();
    if (existing)
        return qobject_cast<QApplication*>(existing) != nullptr;
    // A host without Qt (a plain C program): make the application object
    // here, off screen when there is no display to show the window on.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "progressgauge7";
    static char* argv[] = {name, nullptr};
    ownApp_ = new QApplication(argc, argv);
    pinModule();
    return true;
}

void GaugeModule::createWindowForHost() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) && onApplicationThread()) {
        receiver_ = std::make_unique<QObject>();
        window(false);
    }
}

ProgressDialog* GaugeModule::window(bool show) {
    if (!dialog_) {
        if (!ensureApplication() || !onApplicationThread())
            return nullptr;
        dialog_ = new ProgressDialog(chart_);
        cancel_ = false;
        QObject::connect(dialog_.data(), &ProgressDialog::cancelAsked, [this] { cancel_ = true; });
        sincePump_.invalidate();
    }
    if (show && !dialog_->isVisible()) {
        dialog_->show();
        dialog_->raise();
        pump(true);
    }
    return dialog_;
}

void GaugeModule::pump(bool force) {
    if (!force && sincePump_.isValid() && sincePump_.elapsed() < PumpIntervalMs)
        return;
    QCoreApplication::processEvents();
    sincePump_.start();
}

void GaugeModule::reportCancel(std::int32_t* cancel) const {
    if (cancel && cancel_.load(std::memory_order_relaxed))
        *cancel = 1;
}

void GaugeModule::leave(const std::function<void(Pending&)>& change, bool wait) {
    {
        const std::lock_guard<std::mutex> lock(pendingLock_);
        change(pending_);
    }
    // A text or a bar value is shown before the library goes on, as when it
    // runs on the window's own thread: a Cancel the user gives on seeing it
    // is the answer of this very call. Chart points come with every
    // iteration, far faster than anyone reads them: they wait for the
    // window's next turn, and the library waits for the window only now and
    // then.
    if (!wait && (!sinceWait_.isValid() || sinceWait_.elapsed() >= ChartLeadMs))
        wait = true;
    if (wait) {
        onApplicationThreadAndWait([] {});
        sinceWait_.start();
        return;
    }
    // One request to show at a time: calls that come faster than the
    // window's thread takes them add to the one already on its way.
    if (showPosted_.exchange(true))
        return;
    if (QObject* receiver = receiverObject())
        QMetaObject::invokeMethod(
            receiver, [this] { showPending(); }, Qt::QueuedConnection);
}

void GaugeModule::leavePermille(Pending& pending, int permille) {
    if (!pending.empty() && pending.back().kind == Report::Kind::Permille)
        pending.back().permille = permille;
    else
        pending.push_back(Report{Report::Kind::Permille, {}, permille});
}

QObject* GaugeModule::receiverObject() const {
    if (receiver_)
        return receiver_.get();
    return QCoreApplication::instance();
}

void GaugeModule::showPending() {
    showPosted_ = false;
    Pending now;
    {
        const std::lock_guard<std::mutex> lock(pendingLock_);
        std::swap(now, pending_);
    }
    if (now.empty())
        return;
    ProgressDialog* dialog = window(true);
    bool chart = false;
    for (const Report& r : now) {
        switch (r.kind) {
        case Report::Kind::Status:
            if (dialog)
                dialog->setStatus(r.status);
            break;
        case Report::Kind::Permille:
            if (dialog)
                dialog->setPermille(r.permille);
            break;
        case Report::Kind::Point:
            chart_.addPoint(r.point.randomized, r.point.stress, r.point.iteration, r.point.dimensions);
            chart = true;
            break;
        }
    }
    if (dialog) {
        dialog->updateTime();
        if (chart)
            dialog->chartChanged();
    }
}

void GaugeModule::onApplicationThreadAndWait(const std::function<void()>& work) {
    QObject* receiver = receiverObject();
    if (!receiver)
        return;
    QMetaObject::invokeMethod(
        receiver,
        [this, &work] {
            showPending();
            work();
        },
        Qt::BlockingQueuedConnection);
}

namespace {

// A library's own thread while the application's thread handles events.
bool fromOtherThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() != QThread::currentThread();
}

QString statusText(const char* text) {
    // The libraries pass a fixed 70-byte buffer: never read beyond it.
    const std::size_t length = text ? strnlen(text, tavrel::gauge::StatusTextCapacity) : 0;
    const std::string utf8 = tavrel::cp1252::toUtf8(std::string_view(text ? text : "", length));
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).trimmed();
}

} // namespace

void GaugeModule::update(const char* text, std::int32_t* cancel) {
    if (fromOtherThread()) {
        QString status = statusText(text);
        leave(
            [&status](Pending& p) {
                Report r{Report::Kind::Status, std::move(status)};
                if (!p.empty() && p.back().kind == Report::Kind::Status)
                    p.back() = std::move(r);
                else
                    p.push_back(std::move(r));
            },
            true);
    } else if (ProgressDialog* dialog = window(true)) {
        dialog->setStatus(statusText(text));
        dialog->updateTime();
        pump(false);
    }
    reportCancel(cancel);
}

void GaugeModule::gauge(const std::int32_t* permille, std::int32_t* cancel) {
    if (fromOtherThread()) {
        if (permille) {
            const int value = *permille;
            leave([value](Pending& p) { leavePermille(p, value); }, true);
        }
    } else if (ProgressDialog* dialog = window(true)) {
        if (permille)
            dialog->setPermille(*permille);
        pump(false);
    }
    reportCancel(cancel);
}

void GaugeModule::focusTherm() {
    if (fromOtherThread()) {
        onApplicationThreadAndWait([this] { focusTherm(); });
        return;
    }
    if (ProgressDialog* dialog = window(true)) {
        dialog->raise();
        dialog->activateWindow();
        pump(true);
    }
}

void GaugeModule::hideNms() {
    if (fromOtherThread()) {
        onApplicationThreadAndWait([this] { hideNms(); });
        return;
    }
    if (dialog_ && dialog_->chartVisible()) {
        dialog_->setChartVisible(false);
        pump(true);
    }
}

void GaugeModule::initNms(std::int32_t maxIterations, std::int32_t realRuns, std::int32_t randomizedRuns) {
    if (fromOtherThread()) {
        onApplicationThreadAndWait([=, this] { initNms(maxIterations, realRuns, randomizedRuns); });
        return;
    }
    chart_.init(maxIterations, realRuns, randomizedRuns);
    if (ProgressDialog* dialog = window(true)) {
        dialog->setChartVisible(true);
        dialog->chartChanged();
        pump(true);
    }
}

void GaugeModule::updateNms(const std::int32_t* permille, std::int32_t* cancel, std::int32_t randomized,
                            float stress, std::int32_t iteration, std::int32_t dimensions) {
    if (fromOtherThread()) {
        const ChartPoint point{randomized != 0, stress, iteration, dimensions};
        const std::optional<int> value = permille ? std::optional<int>(*permille) : std::nullopt;
        leave(
            [&](Pending& p) {
                p.push_back(Report{Report::Kind::Point, {}, 0, point});
                if (value)
                    leavePermille(p, *value);
            },
            false);
        reportCancel(cancel);
        return;
    }
    chart_.addPoint(randomized != 0, stress, iteration, dimensions);
    if (ProgressDialog* dialog = window(true)) {
        if (permille)
            dialog->setPermille(*permille);
        dialog->chartChanged();
        pump(false);
    }
    reportCancel(cancel);
}

void GaugeModule::saveNms() {
    if (fromOtherThread()) {
        onApplicationThreadAndWait([this] { saveNms(); });
        return;
    }
    // Text needs the fonts of a GUI application; a host whose application
    // object is a bare QCoreApplication gets no pictures.
    if (!QCoreApplication::instance())
        ensureApplication();
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        qWarning("progressgauge7: no GUI application; the stress chart cannot be saved");
        return;
    }
    const QSize size = NmsChartPainter::pictureSize();
    savePicture(tavrel::workfiles::NmsChartFile, NmsChartPainter::render(chart_, size, 1));
    savePicture(tavrel::workfiles::NmsChart2File, NmsChartPainter::render(chart_, size, 2));
}

} // namespace progressgauge
