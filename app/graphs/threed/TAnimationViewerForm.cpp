#include "graphs/threed/TAnimationViewerForm.h"

#include "base/DialogControls.h"
#include "base/ScreenFit.h"
#include "options/core/TAnimatedGifOptions.h"
#include "graphs/threed/TMWA_AnimatedImage.h"
#include "graphs/threed/core/ImagingErrors.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QFileInfo>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace graphs {

QColor ViewerBackgroundColour(std::int32_t stored) {
    if (stored < 0)
        return QApplication::palette().color(QPalette::Button);
    const auto v = static_cast<std::uint32_t>(stored);
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

std::int32_t StoredViewerBackground(const QColor& colour) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(colour.red()) |
                                     (static_cast<std::uint32_t>(colour.green()) << 8) |
                                     (static_cast<std::uint32_t>(colour.blue()) << 16));
}

TAnimationViewerForm::TAnimationViewerForm(TAnimatedGifOptions& options, const QString& fileName,
                                           QWidget* parent)
    : QDialog(parent), options_(options), fileName_(fileName) {
    setWindowTitle(caption_);
    image_ = NewControl<TMWA_AnimatedImage>(this, "MWA_AnimatedImage");
    image_->SetAutoSize(true);
    image_->SetBackgroundColor(Qt::white);
    auto* background =
        NewControl<QPushButton>(this, "BackgroundColorButton", QStringLiteral("Background Color"));
    background->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(image_, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(background, 0, Qt::AlignLeft);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(background, &QPushButton::clicked, this, [this] { BackgroundColorButtonClick(); });
    // Only a transparent background lets the viewer's colour show through.
    background->setVisible(options_.Transparent);
    colour_ = ViewerBackgroundColour(options_.ViewerBackground);
    applyColour();
}

void TAnimationViewerForm::applyColour() {
    QPalette p = palette();
    p.setColor(QPalette::Window, colour_);
    setPalette(p);
    setAutoFillBackground(true);
}

void TAnimationViewerForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (loaded_)
        return;
    loaded_ = true;
    setWindowTitle(caption_ + QStringLiteral(" - ") + QFileInfo(fileName_).fileName());
    // Loaded once the dialog runs: frames play while the rest loads, and
    // the viewer can be closed meanwhile.
    // The viewer was placed while still empty; at the recording's size it
    // would run off the screen from there, so it is placed again.
    QTimer::singleShot(0, this, [this] {
        LoadAnimation();
        ScreenFit::PlaceInside(*this);
    });
}

void TAnimationViewerForm::LoadAnimation() {
    imaging::TAnimatedImageList& list = image_->Images();
    // A load already running (the colour changed while frames arrive)
    // carries on; it shows the new colour too.
    if (list.State() == imaging::TAnimatedImageList::Loading)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    try {
        list.LoadGifFile(fileName_.toStdString());
    } catch (const imaging::ImagingError& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    QApplication::restoreOverrideCursor();
    if (!error.isEmpty())
        platform::ui().messageBox(platform::MsgKind::Error, error);
    image_->updateGeometry();
    adjustSize();
}

void TAnimationViewerForm::BackgroundColorButtonClick() {
    QColor chosen = colour_;
    if (!platform::ui().chooseColor(chosen))
        return;
    colour_ = chosen;
    colourChosen_ = true;
    applyColour();
    LoadAnimation();
}

void TAnimationViewerForm::done(int result) {
    // An untouched colour stays as stored (the system colour follows the
    // desktop's theme).
    if (colourChosen_)
        options_.ViewerBackground = StoredViewerBackground(colour_);
    QDialog::done(result);
}

} // namespace graphs
