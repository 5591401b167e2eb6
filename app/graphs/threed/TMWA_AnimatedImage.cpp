/*
 * Plays a list of frames by composing them, one after another, in an off-screen picture that
 * painting copies to the widget. The list reports inserted and deleted frames, loop count changes
 * and loading progress through callbacks, which keep the play position in step with it. NextFrame
 * drives playback: it takes the frame at next_, lets DrawFrame apply the previous frame's disposal
 * and paint the new one, and ScheduleNext then starts the single-shot timer or leaves the frame
 * waiting for a click. ResetPlayback sizes the composed picture and restores the loop count before
 * a run starts.
 */
#include "graphs/threed/TMWA_AnimatedImage.h"

#include "graphs/threed/DibImage.h"
#include "graphs/threed/core/ImagingErrors.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace graphs {

namespace {

// A frame of a list that is still loading and has run out of frames waits
// this long before it looks again.
constexpr int kLoadingWaitMs = 20;
// A frame without delay and without waiting for input.
constexpr int kShortestDelayMs = 5;

// Red sits in the lowest byte, the reverse of QRgb: 0xFF8040 gives red 64, green 128, blue 255.
QColor colourOf(std::uint32_t rgb) {
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>((rgb >> 16) & 0xFF));
}

} // namespace

TMWA_AnimatedImage::TMWA_AnimatedImage(QWidget* parent) : QWidget(parent) {
    resize(50, 50);
    frameTimer_.setSingleShot(true);
    connect(&frameTimer_, &QTimer::timeout, this, [this] { NextFrame(); });
    images_.OnFrameInserted = [this](imaging::TAnimatedImageList&, int index) { FrameInserted(index); };
    images_.OnFrameDeleting = [this](imaging::TAnimatedImageList&, int index) { FrameDeleting(index); };
    images_.OnLoopCountChange = [this](imaging::TAnimatedImageList&) { LoopCountChanged(); };
    images_.OnListProgress = [this](imaging::TAnimatedImageList&) { ListProgress(); };
}

// The callbacks capture this and images_ outlives the destructor's body, so they are cleared here;
// otherwise the list could still call into a half-destroyed widget.
TMWA_AnimatedImage::~TMWA_AnimatedImage() {
    frameTimer_.stop();
    images_.OnFrameInserted = nullptr;
    images_.OnFrameDeleting = nullptr;
    images_.OnLoopCountChange = nullptr;
    images_.OnListProgress = nullptr;
}

QSize TMWA_AnimatedImage::sizeHint() const {
    if (autoSize_ && images_.Width > 0 && images_.Height > 0)
        return QSize(images_.Width, images_.Height);
    return QWidget::sizeHint().isValid() ? QWidget::sizeHint() : QSize(50, 50);
}

// Switching on restarts from the first frame, even if it was on already. Switching off freezes the
// picture; disposal 2 makes the next frame drawn start from a cleared one.
void TMWA_AnimatedImage::SetAutoRun(bool value) {
    autoRun_ = value;
    Stop();
    if (value) {
        ResetPlayback();
        NextFrame();
    } else {
        previousDisposal_ = 2;
        update();
    }
}

void TMWA_AnimatedImage::SetAutoSize(bool value) {
    autoSize_ = value;
    if (autoSize_ && images_.Width > 0 && images_.Height > 0)
        resize(images_.Width, images_.Height);
    UpdateDrawRect();
}

void TMWA_AnimatedImage::SetCenter(bool value) {
    center_ = value;
    UpdateDrawRect();
}

void TMWA_AnimatedImage::SetStretch(bool value) {
    if (value == stretch_)
        return;
    stretch_ = value;
    UpdateDrawRect();
}

void TMWA_AnimatedImage::SetAllowTransparent(bool value) {
    if (value == allowTransparent_)
        return;
    allowTransparent_ = value;
    setAttribute(Qt::WA_OpaquePaintEvent, !value);
    update();
}

void TMWA_AnimatedImage::SetBackgroundColor(const QColor& colour) {
    backgroundColor_ = colour;
    update();
}

// Stretching wins over centring. An animation of 50 x 40 centred in a widget of 200 x 100 lands at
// (75, 30); a larger one gets negative offsets and is cropped evenly. While the list has no size,
// the widget's own is used.
void TMWA_AnimatedImage::UpdateDrawRect() {
    const int w = images_.Width > 0 ? images_.Width : width();
    const int h = images_.Height > 0 ? images_.Height : height();
    if (stretch_)
        drawRect_ = rect();
    else if (center_)
        drawRect_ = QRect((width() - w) / 2, (height() - h) / 2, w, h);
    else
        drawRect_ = QRect(0, 0, w, h);
    update();
}

void TMWA_AnimatedImage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    UpdateDrawRect();
}

void TMWA_AnimatedImage::ResetPlayback() {
    // At least one pixel a side, so that work_ is a picture QPainter can draw on even when the
    // list has no size yet.
    const int w = std::max(1, images_.Width > 0 ? images_.Width : 1);
    const int h = std::max(1, images_.Height > 0 ? images_.Height : 1);
    work_ = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    work_.fill(Qt::transparent);
    saved_ = QImage();
    next_ = 0;
    shown_ = -1;
    previousDisposal_ = 2;
    finished_ = false;
    loopsLeft_ = images_.LoopCount();
    update();
}

void TMWA_AnimatedImage::Stop() {
    frameTimer_.stop();
    waitForInput_ = false;
}

void TMWA_AnimatedImage::FrameInserted(int index) {
    if (images_.Count() == 1) {
        // The first frame sets the stage: size, background, a fresh start.
        Stop();
        if (autoSize_ && images_.Width > 0 && images_.Height > 0)
            resize(images_.Width, images_.Height);
        UpdateDrawRect();
        // The list's own background replaces a colour set earlier through SetBackgroundColor.
        backgroundColor_ = colourOf(images_.BackgroundColor);
        ResetPlayback();
    } else if (index < next_) {
        ++next_;
    }
    // New frames revive an animation that had finished and give it the full number of passes
    // again.
    loopsLeft_ = images_.LoopCount();
    finished_ = false;
    if (shown_ == -1) {
        // The first frame shows at once, playing or not.
        if (autoRun_)
            NextFrame();
        else {
            DrawFrame(0);
            shown_ = 0;
            next_ = 1;
        }
    } else if (autoRun_ && !Playing() && images_.Count() > 1) {
        // A still picture that gained frames starts to move.
        ScheduleNext(std::clamp(shown_, 0, images_.Count() - 1));
    }
}

// Runs while the frame still counts, so a count of 1 means the list is about to be empty.
// Otherwise the indexes shift to keep pointing at the same frames: with next_ at 3, deleting frame
// 1 makes it 2. The mark -2 differs from -1 so that FrameInserted does not take the control for
// one that has shown nothing.
void TMWA_AnimatedImage::FrameDeleting(int index) {
    if (images_.Count() <= 1) {
        Stop();
        work_.fill(Qt::transparent);
        saved_ = QImage();
        next_ = 0;
        shown_ = -1;
        previousDisposal_ = 2;
        update();
        return;
    }
    if (index < next_)
        --next_;
    if (shown_ == index)
        shown_ = -2; // no longer in the list, but the picture stays
    else if (shown_ > index)
        --shown_;
}

void TMWA_AnimatedImage::LoopCountChanged() {
    loopsLeft_ = images_.LoopCount();
}

void TMWA_AnimatedImage::ListProgress() {
    if (OnProgress)
        OnProgress();
    // Frames already read keep playing while the rest loads.
    if (images_.State() == imaging::TAnimatedImageList::Loading)
        QApplication::processEvents();
    else if (images_.Count() <= 1)
        Stop();
}

// Sets how long the frame on screen stays. With both a delay and the input flag, whichever comes
// first, timer or click, moves on.
void TMWA_AnimatedImage::ScheduleNext(int frame) {
    if (images_.Count() == 0) {
        Stop();
        return;
    }
    int delay = images_.FrameDelay(frame);
    waitForInput_ = images_.FrameUserInput(frame);
    if (delay == 0 && !waitForInput_)
        delay = kShortestDelayMs;
    // A frame that waits for input without a delay waits for the click.
    if (delay > 0)
        frameTimer_.start(delay);
}

void TMWA_AnimatedImage::NextFrame() {
    // A click can arrive while the timer is still pending; without the stop, that timeout would
    // cut the next frame short.
    frameTimer_.stop();
    waitForInput_ = false;
    const int count = images_.Count();
    if (count == 0 || finished_)
        return;
    const bool loading = images_.State() == imaging::TAnimatedImageList::Loading;
    if (next_ >= count) {
        if (loading) {
            frameTimer_.start(kLoadingWaitMs);
            return;
        }
        // A pass ended; the last pass leaves its last frame on screen.
        if (loopsLeft_ > 0 && --loopsLeft_ == 0) {
            finished_ = true;
            return;
        }
        // A loop count of 0 skips the countdown and repeats for ever. A count of 2 drops to 1 at
        // the first end and plays again, then to 0 at the second and finishes.
        next_ = 0;
    }
    const int frame = next_;
    if (!DrawFrame(frame))
        return;
    shown_ = frame;
    next_ = frame + 1;
    // A single frame of a complete list is a still picture and needs no timer; while loading, more
    // frames may follow.
    if (count == 1 && !loading)
        return;
    if (autoRun_)
        ScheduleNext(frame);
}

QImage TMWA_AnimatedImage::DecodeFrame(int index) const {
    const std::unique_ptr<imaging::TDeviceIndependentBitmap> dib = images_.FrameAt(index);
    QImage picture = imaging::ToQImage(*dib);
    if (allowTransparent_ && dib->Transparent) {
        // The loop below needs 32 bits a pixel and an alpha channel. The key has full alpha, so
        // only opaque pixels of that colour become transparent.
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        const QRgb key = colourOf(dib->TransparentColor).rgb();
        for (int y = 0; y < picture.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                if (line[x] == key)
                    line[x] = 0;
        }
    }
    return picture;
}

bool TMWA_AnimatedImage::DrawFrame(int index) {
    // A frame that cannot be decoded ends the playing; the picture stays.
    QImage picture;
    // Decoding comes before any change to work_, so a failure leaves the composed picture intact.
    try {
        picture = DecodeFrame(index);
    } catch (const imaging::ImagingError&) {
        Stop();
        finished_ = true;
        return false;
    }
    if (work_.isNull())
        ResetPlayback();
    const bool transparent = allowTransparent_ && images_.FrameTransparent(index);
    // What the previous frame asked to leave behind it.
    switch (previousDisposal_) {
    case 2:
        // The whole picture is cleared, and the incoming frame decides whether to transparent or
        // to the background colour.
        work_.fill(transparent ? QColor(Qt::transparent) : backgroundColor_);
        break;
    case 3:
        if (!saved_.isNull())
            work_ = saved_;
        else
            work_.fill(transparent ? QColor(Qt::transparent) : backgroundColor_);
        break;
    default:
        break;
    }
    const int disposal = images_.FrameMode(index);
    // Saved after the previous disposal and before this frame is painted, so that case 3 can later
    // bring back the picture without it.
    if (disposal == 3)
        saved_ = work_.copy();
    const auto [left, top] = images_.FramePosition(index);
    {
        QPainter painter(&work_);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(QPoint(left, top), picture);
    }
    previousDisposal_ = disposal;
    update(drawRect_);
    return true;
}

void TMWA_AnimatedImage::paintEvent(QPaintEvent* event) {
    if (work_.isNull() || !event->rect().intersects(drawRect_))
        return;
    QPainter painter(this);
    // Stretching happens here, by scaling into drawRect_; the composed picture keeps the
    // animation's size.
    painter.drawImage(drawRect_, work_);
}

void TMWA_AnimatedImage::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (waitForInput_)
        NextFrame();
}

} // namespace graphs
