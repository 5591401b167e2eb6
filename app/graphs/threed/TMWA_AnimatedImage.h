// Plays the animation held in its own frame list with a timer, honouring
// each frame's delay, disposal method, user-input flag and transparency
// and the list's loop count. It starts playing while frames are still
// arriving.
//
// Frames are decoded one at a time, when they are due, and composed in
// one off-screen picture that painting copies to the screen: a long
// animation of large frames costs one decoded frame, the composed picture
// and, for "restore to previous" frames, one saved picture.
#pragma once

#include "graphs/threed/core/TAnimatedImageList.h"

#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace graphs {

class TMWA_AnimatedImage : public QWidget {
    Q_OBJECT
  public:
    explicit TMWA_AnimatedImage(QWidget* parent = nullptr);
    ~TMWA_AnimatedImage() override;

    imaging::TAnimatedImageList& Images() { return images_; }
    // The control's list takes a copy of `list`.
    void SetImages(imaging::TAnimatedImageList& list) { images_.Assign(list); }

    bool AutoRun() const { return autoRun_; }
    void SetAutoRun(bool value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool Center() const { return center_; }
    void SetCenter(bool value);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);
    bool AllowTransparent() const { return allowTransparent_; }
    void SetAllowTransparent(bool value);
    QColor BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const QColor& colour);

    // Where the animation is drawn inside the control.
    QRect DrawRect() const { return drawRect_; }
    // The composed picture on screen (transparent where the control shows
    // what lies behind it), at the animation's own size.
    const QImage& Picture() const { return work_; }
    // The frame last drawn, -1 before any.
    int ShownFrame() const { return shown_; }
    // Passes still to play; 0 plays for ever.
    int LoopsLeft() const { return loopsLeft_; }
    bool Playing() const { return !finished_ && (frameTimer_.isActive() || waitForInput_); }
    bool WaitingForInput() const { return waitForInput_; }
    int TimerInterval() const { return frameTimer_.interval(); }

    // Shows the next frame: what the timer and, for a frame waiting for
    // input, a mouse click do.
    void NextFrame();

    QSize sizeHint() const override;

    std::function<void()> OnProgress;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void FrameInserted(int index);
    void FrameDeleting(int index);
    void LoopCountChanged();
    void ListProgress();
    void ResetPlayback();
    void ScheduleNext(int frame);
    bool DrawFrame(int index);
    void Stop();
    void UpdateDrawRect();
    QImage DecodeFrame(int index) const;

    imaging::TAnimatedImageList images_;
    QTimer frameTimer_;
    bool autoRun_ = true;
    bool autoSize_ = false;
    bool center_ = false;
    bool stretch_ = false;
    bool allowTransparent_ = true;
    QColor backgroundColor_ = Qt::white;
    QRect drawRect_{0, 0, 50, 50};
    QImage work_, saved_;
    int next_ = 0;
    int shown_ = -1;
    int previousDisposal_ = 2;
    int loopsLeft_ = 0;
    bool waitForInput_ = false;
    bool finished_ = false; // the last pass is over
};

} // namespace graphs
