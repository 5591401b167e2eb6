#include "graphs/common/TJPGCompressionForm.h"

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
    CompressionLabel = new QLabel(this);
    TrackBar = new QSlider(Qt::Horizontal, this);
    TrackBar->setRange(1, 100);
    TrackBar->setValue(std::clamp(quality, 1, 100));
    TwentyPercentButton = new QPushButton(QStringLiteral("20%"), this);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    layout->addWidget(CompressionLabel);
    layout->addWidget(TrackBar);
    layout->addWidget(TwentyPercentButton);
    layout->addWidget(buttons);
    connect(TrackBar, &QSlider::valueChanged, this, [this] { update(); });
    connect(TwentyPercentButton, &QPushButton::clicked, this, [this] { TrackBar->setValue(80); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    help::connectHelp(*this, buttons->button(QDialogButtonBox::Help), help::JpegCompression);
    update();
}

int TJPGCompressionForm::Quality() const {
    return TrackBar->value();
}

void TJPGCompressionForm::update() {
    CompressionLabel->setText(QStringLiteral("Compression = %1%").arg(100 - TrackBar->value()));
    TwentyPercentButton->setEnabled(TrackBar->value() != 80);
}

} // namespace graphs
