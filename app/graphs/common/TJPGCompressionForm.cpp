/*
 * Lets the user choose a JPEG quality from 1 to 100 while showing it as compression, which is 100
 * minus the quality. The slider is the only store of the value: its changes update the label and
 * the shortcut button, and the caller reads the result through Quality().
 */
#include "graphs/common/TJPGCompressionForm.h"

#include "base/DialogControls.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace graphs {

TJPGCompressionForm::TJPGCompressionForm(int quality, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("JPG Compression Factor"));
    setObjectName(QStringLiteral("JPGCompressionForm"));
    auto* layout = new QVBoxLayout(this);
    auto* compression = NewControl<QLabel>(this, "CompressionLabel");
    quality_ = NewControl<QSlider>(this, "TrackBar", Qt::Horizontal);
    quality_->setRange(1, 100);
    quality_->setValue(std::clamp(quality, 1, 100));
    auto* twentyPercent = NewControl<QPushButton>(this, "TwentyPercentButton", QStringLiteral("20%"));
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    layout->addWidget(compression);
    layout->addWidget(quality_);
    layout->addWidget(twentyPercent);
    layout->addWidget(buttons);
    // The label shows the compression; "20%" is enabled unless chosen.
    auto showCompression = [this, compression, twentyPercent] {
        // Quality 80 reads as "Compression = 20%"; the slider's limits give 99% down to 0%.
        compression->setText(QStringLiteral("Compression = %1%").arg(100 - quality_->value()));
        twentyPercent->setEnabled(quality_->value() != 80);
    };
    connect(quality_, &QSlider::valueChanged, this, showCompression);
    // Only the slider is moved; its valueChanged signal then updates the label and disables this
    // button.
    connect(twentyPercent, &QPushButton::clicked, this, [this] { quality_->setValue(80); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    help::connectHelp(*this, buttons->button(QDialogButtonBox::Help), help::JpegCompression);
    // The slider got its value before the signal was connected, so the label and button need this
    // first call.
    showCompression();
}

// Returns the slider's position whether the dialog was accepted or cancelled, so the caller must
// check the dialog's result first.
int TJPGCompressionForm::Quality() const {
    return quality_->value();
}

} // namespace graphs
