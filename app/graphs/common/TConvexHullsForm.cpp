/*
 * Edits the convex hull settings and shows their effect at once in a small picture. Field bindings
 * carry the settings from the graph options to the controls, and back on OK. Each change of a
 * control goes through refresh, which first updates the enabled controls and then redraws the
 * preview from a temporary copy of the options. The one-colour shading switch is kept apart from
 * the bindings because it belongs to the owner window, and it is written back however the dialog
 * closes. Colours are read from the owner again after its preferences have run.
 */
#include "graphs/common/TConvexHullsForm.h"

#include "base/DialogButtons.h"
#include "base/DialogControls.h"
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
// The ends of the slider; its tick marks stand (252 - 35) / 6 = 36 apart.
constexpr int kMinTransparency = 35, kMaxTransparency = 252;
}

// The dialog keeps references to the state, its options and its colour tables, so `state` must
// outlive it.
TConvexHullsForm::TConvexHullsForm(GraphState& state, QWidget* parent, unsigned background,
                                   unsigned foreground)
    : QDialog(parent), state_(state), options_(state.graphOptions), tables_(state.colorTables),
      background_(background), foreground_(foreground) {
    setWindowTitle(QStringLiteral("Convex Hulls"));
    auto* outer = new QHBoxLayout(this);
    auto* controls = new QVBoxLayout;
    outer->addLayout(controls);
    auto* filled = NewControl<QCheckBox>(this, "FilledPolygonsCheckBox", QStringLiteral("Filled polygons"));
    controls->addWidget(filled);
    auto* transparencyBox =
        NewControl<QGroupBox>(this, "TransparencyGroupBox", QStringLiteral("Transparency"));
    auto* t = new QHBoxLayout(transparencyBox);
    auto* transparency = NewControl<QSlider>(transparencyBox, "TransparencyTrackBar", Qt::Horizontal);
    transparency->setRange(kMinTransparency, kMaxTransparency);
    transparency->setTickPosition(QSlider::TicksBelow);
    transparency->setTickInterval((kMaxTransparency - kMinTransparency) / 6);
    t->addWidget(new QLabel(QStringLiteral("Less"), transparencyBox));
    t->addWidget(transparency);
    t->addWidget(new QLabel(QStringLiteral("More"), transparencyBox));
    controls->addWidget(transparencyBox);
    auto* border = NewControl<QCheckBox>(this, "BorderCheckBox", QStringLiteral("Include border"));
    controls->addWidget(border);
    auto* weightRow = new QHBoxLayout;
    auto* borderSample = NewControl<QLabel>(this, "BorderImage"); // a sample of the line weight
    borderSample->setFixedSize(16, 16);
    weightRow->addWidget(borderSample);
    // "Weight": opens the weight list.
    auto* weight = NewControl<QPushButton>(this, "WeightButton", QStringLiteral("Weight"));
    weight->setAutoDefault(false);
    weightRow->addWidget(weight);
    weightRow->addStretch();
    controls->addLayout(weightRow);
    // The list of weights floats over the dialog beside the button.
    weights_ = NewControl<WeightPickerList>(this, "WeightsListBox");
    weights_->onPicked = [this](int picked) {
        weight_ = picked;
        refresh();
    };
    connect(weight, &QPushButton::clicked, this, [this, weight] {
        // The list opens to the right of the button, or to its left where it would stick out. In a
        // dialog 300 wide, a list of 60 beside a button spanning 190 to 250 would end at 312, so
        // it moves to 190 - 60 - 2 = 128. The height is then clamped to keep the list inside the
        // dialog.
        const QRect button(weight->mapTo(this, QPoint(0, 0)), weight->size());
        QPoint at(button.right() + 2, button.top());
        if (at.x() + weights_->width() > width())
            at.setX(std::max(0, button.left() - weights_->width() - 2));
        at.setY(std::clamp(at.y(), 0, std::max(0, height() - weights_->height())));
        weights_->popUp(at, weight_);
    });
    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(new QLabel(QStringLiteral("Color"), this));
    auto* borderColour = NewControl<QComboBox>(this, "ColorComboBox");
    borderColour->addItems({QStringLiteral("Same as hill"), QStringLiteral("Contrast (black or white)")});
    colorRow->addWidget(borderColour);
    controls->addLayout(colorRow);
    auto* shading = new QHBoxLayout;
    auto* colours = NewControl<QPushButton>(this, "GroupsSymbolOrderButton", QStringLiteral("Colors"));
    grayScale_ = NewControl<QCheckBox>(this, "GrayScaleCheckBox", QStringLiteral("One color shading"));
    auto* shades = NewControl<QPushButton>(this, "GrayScaleButton", QStringLiteral("Color Shading"));
    shading->addWidget(colours);
    shading->addWidget(grayScale_);
    shading->addWidget(shades);
    controls->addLayout(shading);
    auto* defaults = new QPushButton(QStringLiteral("&Defaults"), this);
    preferences_ = NewControl<QPushButton>(this, "PreferencesButton", QStringLiteral("Preferences"));
    auto* more = new QHBoxLayout;
    more->addWidget(defaults);
    more->addWidget(preferences_);
    controls->addLayout(more);
    for (QPushButton* b : {colours, shades, defaults, preferences_})
        b->setAutoDefault(false);
    controls->addLayout(makeOkCancelHelpRow(*this, helpTopic_).layout);
    preview_ = NewControl<QLabel>(this, "PreviewImage");
    preview_->setFixedSize(72, 72);
    outer->addWidget(preview_);

    // Each binding pairs a reader, used by load, with a writer, used by store. A new hull setting
    // needs both halves here, or it will be missing from the preview, from Defaults and from OK.
    fields_.flag(filled, &TGraphOptions::ConvexHullsFilled);
    fields_.add([transparency](const TGraphOptions& o) { transparency->setValue(o.HullTransparency); },
                [transparency](TGraphOptions& o) { o.HullTransparency = transparency->value(); });
    // The weight has no input control of its own, so the binding works on weight_. A stored 0 is
    // shown as 1 and a stored 12 as 9, and OK writes the clamped number back.
    fields_.add([this](const TGraphOptions& o) { weight_ = std::clamp<int>(o.WeightConvexHulls, 1, 9); },
                [this](TGraphOptions& o) { o.WeightConvexHulls = static_cast<std::int16_t>(weight_); });
    fields_.flag(border, &TGraphOptions::HullBorders);
    // The list shows "Same as hill" for 0 and "Contrast" for any other colour.
    fields_.add(
        [borderColour](const TGraphOptions& o) {
            borderColour->setCurrentIndex(o.HullBorderColor == 0 ? 0 : 1);
        },
        [borderColour](TGraphOptions& o) { o.HullBorderColor = borderColour->currentIndex(); });
    // Loading comes before the signals are connected. A refresh at this point would call
    // showChoices_ while it is still empty, which throws.
    fields_.load(options_);

    // Transparency, border and its colour serve filled hulls; the weight an
    // outline or a border; the shades one-colour shading.
    showChoices_ = [=, this] {
        const bool isFilled = filled->isChecked();
        transparencyBox->setEnabled(isFilled);
        border->setEnabled(isFilled);
        borderColour->setEnabled(isFilled && border->isChecked());
        weight->setEnabled(border->isChecked() || !isFilled);
        shades->setEnabled(grayScale_->isChecked());
        QPixmap sample(borderSample->size());
        sample.fill(palette().color(QPalette::Button));
        QPainter p(&sample);
        // The bar is as thick as the weight and centred in the 16-pixel sample: weight 3 starts at
        // (16 - 3) / 2 = 6 and fills rows 6 to 8.
        p.fillRect(QRect(2, (sample.height() - weight_) / 2, sample.width() - 4, weight_), Qt::black);
        borderSample->setPixmap(sample);
    };

    connect(defaults, &QPushButton::clicked, this, &TConvexHullsForm::DefaultsButtonClick);
    connect(colours, &QPushButton::clicked, this, &TConvexHullsForm::GroupsSymbolOrderButtonClick);
    connect(shades, &QPushButton::clicked, this, &TConvexHullsForm::GrayScaleButtonClick);
    connect(preferences_, &QPushButton::clicked, this, &TConvexHullsForm::PreferencesButtonClick);
    connect(grayScale_, &QCheckBox::toggled, this, [this] { refresh(); });
    connect(filled, &QCheckBox::toggled, this, [this] { refresh(); });
    connect(border, &QCheckBox::toggled, this, [this] { refresh(); });
    connect(transparency, &QSlider::valueChanged, this, [this] { refresh(); });
    connect(borderColour, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    // An empty owner selects the fallbacks in the graph options and brings about the first
    // refresh, so this must come after showChoices_ is set.
    setOwner({});
}

// Members left empty fall back to the graph options, so the later code can use these three without
// testing them. The grayScale pointer must stay valid until the dialog has closed, since done
// writes through it.
void TConvexHullsForm::setOwner(Owner owner) {
    owner_ = std::move(owner);
    if (!owner_.grayScale)
        owner_.grayScale = &options_.GrayScale;
    if (!owner_.background)
        owner_.background = [this] { return static_cast<int>(options_.GraphColor); };
    if (!owner_.symbolColor)
        owner_.symbolColor = [this] { return static_cast<int>(options_.ColorSymbolsRow); };
    grayScale_->setChecked(*owner_.grayScale);
    // Opening preferences has no fallback, so the button is disabled without a callback.
    preferences_->setEnabled(static_cast<bool>(owner_.preferences));
    takeOwnerColours();
}

// The background setting is fetched first because both the background and the foreground colour
// are looked up from it. The refresh comes last so that the preview uses the complete new set.
void TConvexHullsForm::takeOwnerColours() {
    backgroundSetting_ = checkedBackground(owner_.background());
    background_ = backgroundColor(tables_, backgroundSetting_, false);
    foreground_ = foregroundColor(tables_, backgroundSetting_);
    symbolColor_ = owner_.symbolColor();
    refresh();
}

// Contrast wins over everything else. Otherwise the category is translated through an order array,
// and the result indexes the shades or the group colours, depending on the tick box as it stands
// now rather than on the owner's switch.
TColor TConvexHullsForm::GetHullColor(int category, bool contrast) const {
    if (contrast)
        return foreground_;
    const TGraphOptions& o = options_;
    auto entry = [category](const OrderArray& order) {
        // If position 5 holds 12, category 5 takes colour 12. If it holds a number outside 0 to
        // 31, the category uses its own number, 5. A category outside 0 to 31 gets entry 0, so the
        // array is not read out of bounds.
        const int v = category >= 0 && category < 32 ? order[static_cast<std::size_t>(category)] : 0;
        return v >= 0 && v < 32 ? v : std::clamp(category, 0, 31);
    };
    if (grayScale_->isChecked())
        return tables_.shade[static_cast<std::size_t>(entry(o.LegendOneColorOrder))];
    return colorOfIndex(tables_, entry(o.LegendColorOrder), backgroundSetting_);
}

void TConvexHullsForm::GroupsSymbolOrderButtonClick() {
    TColorOrderForm form(state_, this);
    // The order form gets the shading as ticked here, which may not have reached the owner yet, so
    // both dialogs work on the same set of colours.
    form.setColoring(backgroundSetting_, grayScale_->isChecked());
    form.setCategoryNames(owner_.categoryNames);
    form.exec();
    // Redrawn whatever the form's result, since GetHullColor reads the order arrays from the
    // shared options each time.
    refresh();
}

void TConvexHullsForm::GrayScaleButtonClick() {
    TGrayScaleForm form(state_, this);
    form.setHelpTopic(helpTopic_);
    form.exec();
    refresh();
}

void TConvexHullsForm::PreferencesButtonClick() {
    if (!owner_.preferences)
        return;
    // The preferences show the shading choice made here and may change it.
    *owner_.grayScale = grayScale_->isChecked();
    owner_.preferences();
    // The preferences may have changed the background, the symbol colour
    // or the shading switch.
    grayScale_->setChecked(*owner_.grayScale);
    takeOwnerColours();
}

void TConvexHullsForm::mousePressEvent(QMouseEvent* e) {
    // A click elsewhere on the dialog closes the weight list unpicked.
    weights_->hide();
    QDialog::mousePressEvent(e);
}

// Brings the dialog into line with its controls. Call it after a change that sends no signal, such
// as a new weight_.
void TConvexHullsForm::refresh() {
    showChoices_();
    preview_->setPixmap(QPixmap::fromImage(preview()));
}

QImage TConvexHullsForm::preview() const {
    // The controls are stored into a copy, so the picture shows choices not yet accepted while the
    // real options stay untouched.
    TGraphOptions shown = options_;
    fields_.store(shown);
    const int size = preview_->width();
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(toQColor(background_));
    const bool filled = shown.ConvexHullsFilled;
    const int transparency = shown.HullTransparency;
    const int weight = weight_;
    // For the 72-pixel picture the radius is 18 and the centres are (25, 27), (47, 27) and (36,
    // 47). They lie closer together than two radii, so each pair of hulls overlaps.
    const int r = size / 4;
    const QPoint centres[3] = {{size / 2 - r / 2 - 2, size / 2 - r / 2},
                               {size / 2 + r / 2 + 2, size / 2 - r / 2},
                               {size / 2, size / 2 + r / 2 + 2}};
    {
        // The symbols are drawn first so that translucent hulls let them show through. The block
        // ends this painter before the image's pixels are changed directly below.
        QPainter p(&image);
        GdiCanvas canvas(p);
        const TColor symbol = colorOfIndex(tables_, symbolColor_, backgroundSetting_);
        for (QPoint at : {QPoint(3, 4), QPoint(30, 14), QPoint(13, 40), QPoint(23, 50), QPoint(34, 4),
                          QPoint(54, 49), QPoint(45, 30)})
            DrawPlotSymbol(canvas, at, 7, 0, symbol);
    }
    for (int c = 0; c < 3; ++c) {
        const QColor colour = toQColor(GetHullColor(c, false));
        // Outlines are drawn straight onto the picture and need no blending.
        if (!filled) {
            QPainter p(&image);
            p.setPen(QPen(colour, weight));
            p.drawEllipse(centres[c], r, r);
            continue;
        }
        // Each filled hull is drawn alone on a plain background and then blended into the picture.
        // Blending one hull at a time makes an overlap mix with the hulls already there.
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
                // A pixel still in the background colour counts as outside the hull and keeps what
                // the picture holds. The ellipse is drawn without antialiasing, so there are no
                // half-tone edge pixels to misjudge.
                if (w == bg)
                    continue;
                const QRgb s = image.pixel(x, y);
                image.setPixel(x, y,
                               qRgb(blendHullChannel(qRed(w), qRed(s), transparency),
                                    blendHullChannel(qGreen(w), qGreen(s), transparency),
                                    blendHullChannel(qBlue(w), qBlue(s), transparency)));
            }
        if (shown.HullBorders) {
            QPainter p(&image);
            // The border goes on after the blending and so stays opaque. Testing for 1 is enough
            // here, because the store above has reduced the colour to 0 or 1.
            p.setPen(QPen(shown.HullBorderColor == 1 ? toQColor(foreground_) : colour, weight));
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
    // The factory hulls, with a contrasting border.
    TGraphOptions factory;
    factory.HullBorderColor = 1;
    // Defaults go into the controls and weight_, not into the options, so Cancel still discards
    // them. The shading box is set separately because it is outside the bindings.
    fields_.load(factory);
    grayScale_->setChecked(factory.GrayScale);
    // Needed even if no control changed, because a new weight_ sends no signal.
    refresh();
}

// OK, Cancel and the Escape key all pass through here. The bound hull settings are stored on OK
// alone.
void TConvexHullsForm::done(int result) {
    if (result == QDialog::Accepted)
        fields_.store(options_);
    // The shading choice is the owner's whichever way the dialog closes.
    *owner_.grayScale = grayScale_->isChecked();
    QDialog::done(result);
}

} // namespace graphs
