#include "graphs/common/TConvexHullsForm.h"

#include "base/DialogButtons.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/TColorOrderForm.h"
#include "graphs/common/TGrayScaleForm.h"
#include "graphs/common/WeightPickerList.h"
#include "graphs/common/core/ConvexHull.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TGraphOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace graphs {

namespace {
constexpr int kMinTransparency = 35, kMaxTransparency = 252;
}

TConvexHullsForm::TConvexHullsForm(GraphState& state, QWidget* parent, unsigned background,
                                   unsigned foreground)
    : QDialog(parent), state_(state), options_(state.graphOptions), tables_(state.colorTables),
      background_(background), foreground_(foreground) {
    setWindowTitle(QStringLiteral("Convex Hulls"));
    auto* outer = new QHBoxLayout(this);
    auto* controls = new QVBoxLayout;
    outer->addLayout(controls);
    FilledPolygonsCheckBox = new QCheckBox(QStringLiteral("Filled polygons"), this);
    controls->addWidget(FilledPolygonsCheckBox);
    TransparencyGroupBox = new QGroupBox(QStringLiteral("Transparency"), this);
    auto* t = new QHBoxLayout(TransparencyGroupBox);
    TransparencyTrackBar = new QSlider(Qt::Horizontal, TransparencyGroupBox);
    TransparencyTrackBar->setRange(kMinTransparency, kMaxTransparency);
    TransparencyTrackBar->setTickPosition(QSlider::TicksBelow);
    TransparencyTrackBar->setTickInterval((kMaxTransparency - kMinTransparency) / 6);
    t->addWidget(new QLabel(QStringLiteral("Less"), TransparencyGroupBox));
    t->addWidget(TransparencyTrackBar);
    t->addWidget(new QLabel(QStringLiteral("More"), TransparencyGroupBox));
    controls->addWidget(TransparencyGroupBox);
    BorderCheckBox = new QCheckBox(QStringLiteral("Include border"), this);
    controls->addWidget(BorderCheckBox);
    auto* weightRow = new QHBoxLayout;
    BorderImage = new QLabel(this);
    BorderImage->setFixedSize(16, 16);
    weightRow->addWidget(BorderImage);
    WeightButton = new QPushButton(QStringLiteral("Weight"), this);
    WeightButton->setAutoDefault(false);
    weightRow->addWidget(WeightButton);
    weightRow->addStretch();
    controls->addLayout(weightRow);
    // The list of weights floats over the dialog beside the button.
    WeightsListBox = new WeightPickerList(this);
    WeightsListBox->onPicked = [this](int weight) {
        Weight = weight;
        refresh();
    };
    connect(WeightButton, &QPushButton::clicked, this, [this] {
        const QRect button(WeightButton->mapTo(this, QPoint(0, 0)), WeightButton->size());
        QPoint at(button.right() + 2, button.top());
        if (at.x() + WeightsListBox->width() > width())
            at.setX(std::max(0, button.left() - WeightsListBox->width() - 2));
        at.setY(std::clamp(at.y(), 0, std::max(0, height() - WeightsListBox->height())));
        WeightsListBox->popUp(at, Weight);
    });
    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(new QLabel(QStringLiteral("Color"), this));
    ColorComboBox = new QComboBox(this);
    ColorComboBox->addItems({QStringLiteral("Same as hill"), QStringLiteral("Contrast (black or white)")});
    colorRow->addWidget(ColorComboBox);
    controls->addLayout(colorRow);
    auto* shading = new QHBoxLayout;
    GroupsSymbolOrderButton = new QPushButton(QStringLiteral("Colors"), this);
    GrayScaleCheckBox = new QCheckBox(QStringLiteral("One color shading"), this);
    GrayScaleButton = new QPushButton(QStringLiteral("Color Shading"), this);
    shading->addWidget(GroupsSymbolOrderButton);
    shading->addWidget(GrayScaleCheckBox);
    shading->addWidget(GrayScaleButton);
    controls->addLayout(shading);
    auto* defaults = new QPushButton(QStringLiteral("&Defaults"), this);
    PreferencesButton = new QPushButton(QStringLiteral("Preferences"), this);
    auto* more = new QHBoxLayout;
    more->addWidget(defaults);
    more->addWidget(PreferencesButton);
    controls->addLayout(more);
    for (QPushButton* b : {GroupsSymbolOrderButton, GrayScaleButton, defaults, PreferencesButton})
        b->setAutoDefault(false);
    controls->addLayout(makeOkCancelHelpRow(*this, helpTopic).layout);
    PreviewImage = new QLabel(this);
    PreviewImage->setFixedSize(72, 72);
    outer->addWidget(PreviewImage);

    const TGraphOptions& o = options_;
    FilledPolygonsCheckBox->setChecked(o.ConvexHullsFilled);
    TransparencyTrackBar->setValue(o.HullTransparency);
    Weight = std::clamp<int>(o.WeightConvexHulls, 1, 9);
    BorderCheckBox->setChecked(o.HullBorders);
    ColorComboBox->setCurrentIndex(o.HullBorderColor == 0 ? 0 : 1);

    connect(defaults, &QPushButton::clicked, this, &TConvexHullsForm::DefaultsButtonClick);
    connect(GroupsSymbolOrderButton, &QPushButton::clicked, this,
            &TConvexHullsForm::GroupsSymbolOrderButtonClick);
    connect(GrayScaleButton, &QPushButton::clicked, this, &TConvexHullsForm::GrayScaleButtonClick);
    connect(PreferencesButton, &QPushButton::clicked, this, &TConvexHullsForm::PreferencesButtonClick);
    connect(GrayScaleCheckBox, &QCheckBox::toggled, this, [this] { refresh(); });
    connect(FilledPolygonsCheckBox, &QCheckBox::toggled, this, [this] { refresh(); });
    connect(BorderCheckBox, &QCheckBox::toggled, this, [this] { refresh(); });
    connect(TransparencyTrackBar, &QSlider::valueChanged, this, [this] { refresh(); });
    connect(ColorComboBox, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    setOwner({});
}

void TConvexHullsForm::setOwner(Owner owner) {
    owner_ = std::move(owner);
    if (!owner_.grayScale)
        owner_.grayScale = &options_.GrayScale;
    if (!owner_.background)
        owner_.background = [this] { return static_cast<int>(options_.GraphColor); };
    if (!owner_.symbolColor)
        owner_.symbolColor = [this] { return static_cast<int>(options_.ColorSymbolsRow); };
    GrayScaleCheckBox->setChecked(*owner_.grayScale);
    PreferencesButton->setEnabled(static_cast<bool>(owner_.preferences));
    takeOwnerColours();
}

void TConvexHullsForm::takeOwnerColours() {
    backgroundSetting_ = checkedBackground(owner_.background());
    background_ = backgroundColor(tables_, backgroundSetting_, false);
    foreground_ = foregroundColor(tables_, backgroundSetting_);
    symbolColor_ = owner_.symbolColor();
    refresh();
}

TColor TConvexHullsForm::GetHullColor(int category, bool contrast) const {
    if (contrast)
        return foreground_;
    const TGraphOptions& o = options_;
    auto entry = [category](const OrderArray& order) {
        const int v = category >= 0 && category < 32 ? order[static_cast<std::size_t>(category)] : 0;
        return v >= 0 && v < 32 ? v : std::clamp(category, 0, 31);
    };
    if (GrayScaleCheckBox->isChecked())
        return tables_.shade[static_cast<std::size_t>(entry(o.LegendOneColorOrder))];
    return colorOfIndex(tables_, entry(o.LegendColorOrder), backgroundSetting_);
}

void TConvexHullsForm::GroupsSymbolOrderButtonClick() {
    TColorOrderForm form(state_, this);
    form.BackgroundSetting = backgroundSetting_;
    form.ShadeMode = GrayScaleCheckBox->isChecked();
    form.CategoryNames = owner_.categoryNames;
    form.exec();
    refresh();
}

void TConvexHullsForm::GrayScaleButtonClick() {
    TGrayScaleForm form(state_, this);
    form.helpTopic = helpTopic;
    form.exec();
    refresh();
}

void TConvexHullsForm::PreferencesButtonClick() {
    if (!owner_.preferences)
        return;
    // The preferences show the shading choice made here and may change it.
    *owner_.grayScale = GrayScaleCheckBox->isChecked();
    owner_.preferences();
    // The preferences may have changed the background, the symbol colour
    // or the shading switch.
    GrayScaleCheckBox->setChecked(*owner_.grayScale);
    takeOwnerColours();
}

void TConvexHullsForm::applyEnabling() {
    const bool filled = FilledPolygonsCheckBox->isChecked();
    TransparencyGroupBox->setEnabled(filled);
    BorderCheckBox->setEnabled(filled);
    ColorComboBox->setEnabled(filled && BorderCheckBox->isChecked());
    WeightButton->setEnabled(BorderCheckBox->isChecked() || !filled);
    GrayScaleButton->setEnabled(GrayScaleCheckBox->isChecked());
}

void TConvexHullsForm::drawBorderSample() {
    QPixmap sample(BorderImage->size());
    sample.fill(palette().color(QPalette::Button));
    QPainter p(&sample);
    p.fillRect(QRect(2, (sample.height() - Weight) / 2, sample.width() - 4, Weight), Qt::black);
    BorderImage->setPixmap(sample);
}

void TConvexHullsForm::mousePressEvent(QMouseEvent* e) {
    // A click elsewhere on the dialog closes the weight list unpicked.
    WeightsListBox->hide();
    QDialog::mousePressEvent(e);
}

void TConvexHullsForm::refresh() {
    applyEnabling();
    drawBorderSample();
    PreviewImage->setPixmap(QPixmap::fromImage(preview()));
}

QImage TConvexHullsForm::preview() const {
    const int size = PreviewImage->width();
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(toQColor(background_));
    const bool filled = FilledPolygonsCheckBox->isChecked();
    const int transparency = TransparencyTrackBar->value();
    const int weight = Weight;
    const int r = size / 4;
    const QPoint centres[3] = {{size / 2 - r / 2 - 2, size / 2 - r / 2},
                               {size / 2 + r / 2 + 2, size / 2 - r / 2},
                               {size / 2, size / 2 + r / 2 + 2}};
    {
        QPainter p(&image);
        GdiCanvas canvas(p);
        const TColor symbol = colorOfIndex(tables_, symbolColor_, backgroundSetting_);
        for (QPoint at : {QPoint(3, 4), QPoint(30, 14), QPoint(13, 40), QPoint(23, 50), QPoint(34, 4),
                          QPoint(54, 49), QPoint(45, 30)})
            DrawPlotSymbol(canvas, at, 7, 0, symbol);
    }
    for (int c = 0; c < 3; ++c) {
        const QColor colour = toQColor(GetHullColor(c, false));
        if (!filled) {
            QPainter p(&image);
            p.setPen(QPen(colour, weight));
            p.drawEllipse(centres[c], r, r);
            continue;
        }
        QImage work(size, size, QImage::Format_RGB32);
        work.fill(toQColor(background_));
        {
            QPainter p(&work);
            p.setPen(colour);
            p.setBrush(colour);
            p.drawEllipse(centres[c], r, r);
        }
        const QRgb bg = toQColor(background_).rgb();
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QRgb w = work.pixel(x, y);
                if (w == bg)
                    continue;
                const QRgb s = image.pixel(x, y);
                image.setPixel(x, y,
                               qRgb(blendHullChannel(qRed(w), qRed(s), transparency),
                                    blendHullChannel(qGreen(w), qGreen(s), transparency),
                                    blendHullChannel(qBlue(w), qBlue(s), transparency)));
            }
        if (BorderCheckBox->isChecked()) {
            QPainter p(&image);
            p.setPen(QPen(ColorComboBox->currentIndex() == 1 ? toQColor(foreground_) : colour, weight));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(centres[c], r, r);
        }
    }
    QPainter p(&image);
    p.setPen(Qt::black);
    p.drawRect(0, 0, size - 1, size - 1);
    return image;
}

void TConvexHullsForm::DefaultsButtonClick() {
    const TGraphOptions factory;
    FilledPolygonsCheckBox->setChecked(factory.ConvexHullsFilled);
    TransparencyTrackBar->setValue(factory.HullTransparency);
    Weight = factory.WeightConvexHulls;
    ColorComboBox->setCurrentIndex(1);
    BorderCheckBox->setChecked(factory.HullBorders);
    GrayScaleCheckBox->setChecked(factory.GrayScale);
    refresh();
}

void TConvexHullsForm::done(int result) {
    if (result == QDialog::Accepted) {
        TGraphOptions& o = options_;
        o.ConvexHullsFilled = FilledPolygonsCheckBox->isChecked();
        o.HullTransparency = TransparencyTrackBar->value();
        o.WeightConvexHulls = static_cast<std::int16_t>(Weight);
        o.HullBorderColor = ColorComboBox->currentIndex();
        o.HullBorders = BorderCheckBox->isChecked();
    }
    // The shading choice is the owner's whichever way the dialog closes.
    *owner_.grayScale = GrayScaleCheckBox->isChecked();
    QDialog::done(result);
}

} // namespace graphs
