// "Animation Viewer": plays a recorded animated GIF. Its colour is what
// transparent parts of the frames show; the "Background Color" button,
// shown only for recordings with a transparent background, changes it and
// plays the file again.
#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

#include <cstdint>

namespace graphs {

struct TAnimatedGifOptions;

class TMWA_AnimatedImage;

class TAnimationViewerForm : public QDialog {
    Q_OBJECT
  public:
    // Plays `fileName` once shown; "Background Color" shows when `options`
    // record a transparent background.
    explicit TAnimationViewerForm(TAnimatedGifOptions& options, const QString& fileName,
                                  QWidget* parent = nullptr);

    QColor Colour() const { return colour_; }
    void BackgroundColorButtonClick();
    // Loads the file into the player; a file that cannot be read is
    // reported and the viewer stays empty.
    void LoadAnimation();

    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    TAnimatedGifOptions& options_;
    TMWA_AnimatedImage* image_;
    void applyColour();

    QString fileName_;
    QString caption_ = QStringLiteral("Animation Viewer");
    QColor colour_;
    bool loaded_ = false;
    bool colourChosen_ = false;
};

// The viewer's stored colour: a system colour (negative, as the settings
// file keeps it) becomes the palette's button colour.
QColor ViewerBackgroundColour(std::int32_t stored);
std::int32_t StoredViewerBackground(const QColor& colour);

} // namespace graphs
