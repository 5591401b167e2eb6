#include "main/runner/GaugeProgressSink.h"

#include "main/runner/GaugeLoader.h"

#include "platform/TextCodec.h"

#include <QStringDecoder>

namespace {

// Texts from the window-free code are file text (Windows-1252), except that
// a file name may arrive as the UTF-8 bytes the file system uses; ASCII
// reads the same either way.
QString statusText(const std::string& text) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    return utf8.hasError() ? platform::fromFileText(text) : decoded;
}

} // namespace

GaugeProgressSink::~GaugeProgressSink() {
    finish();
}

bool GaugeProgressSink::start(const std::string& text) {
    const bool wasLoaded = loader_.isLoaded();
    if (!loader_.LoadGauge())
        return false;
    loadedHere_ = loadedHere_ || !wasLoaded;
    loader_.update(statusText(text));
    return true;
}

bool GaugeProgressSink::step(int permille) {
    return loader_.gauge(permille);
}

void GaugeProgressSink::finish() {
    if (loadedHere_)
        loader_.UnloadGauge();
    loadedHere_ = false;
}
