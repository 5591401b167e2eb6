/*
 * Lets the user choose the overlay variables drawn as hill tops, together with their transparency,
 * border, fit and legend, and shows a small live preview. The constructor binds the controls to
 * TGraphOptions through fields_, which loads them from the graph settings. While the dialog is
 * open, the preview and the colour dialog work on a copy from optionsChosen(), so those settings
 * keep their old values until done() accepts. done() checks the selection and the fit entries
 * first, and only then stores the variables and options.
 */
#include "graphs/ordination/THillTopsForm.h"

#include "base/DialogButtons.h"
#include "base/DialogControls.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/TColorOrderForm.h"
#include "graphs/common/TGrayScaleForm.h"
#include "graphs/common/WeightPickerList.h"
#include "graphs/common/core/ColorTables.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/ordination/HillTopCommands.h"
#include "graphs/ordination/OverlayDialogParts.h"
#include "graphs/ordination/TFlexQueryForm.h"
#include "graphs/ordination/GraphSessionParts.h"
#include "graphs/ordination/TScatterPlot.h"
#include "graphs/ordination/core/OrdinationModel.h"
#include "base/EntryEdits.h"
#include "matrix/SlotRefusals.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

namespace graphs {

namespace app = tavrel::app;

namespace {
// The blend in preview() gives a hill the weight 255 - T, so these limits keep it between 220/255
// and 3/255: neither fully opaque nor fully invisible.
constexpr int kPreviewSize = 60, kMinTransparency = 35, kMaxTransparency = 252;

int graphBackground(const GraphState& state) {
    return checkedBackground(state.graphOptions.GraphColor);
}
} // namespace

THillTopsForm::THillTopsForm(GraphState& state, HillTopCommands& hills, QWidget* parent)
    : QDialog(parent), state_(state), h_(hills) {
    setWindowTitle(QStringLiteral("Hilltops Overlay Q Variable"));
    auto* top = new QHBoxLayout;
    variables_ = AddOverlayVariableList(
        *this, *top, QStringLiteral("Select up to ") + QString::number(HillTopCommands::kMaxVariables),
        QStringLiteral("overlay variables"), "SpeciesListBox");
    // A click toggles one item and leaves the others alone. The list itself sets no upper limit;
    // done() counts the selection.
    variables_->setSelectionMode(QAbstractItemView::MultiSelection);

    auto* right = new QVBoxLayout;
    auto* transparencyBox = new QGroupBox(QStringLiteral("Transparency"), this);
    auto* tl = new QGridLayout(transparencyBox);
    preview_ = NewControl<QLabel>(transparencyBox, "TransparencyImage"); // the 60 x 60 preview
    preview_->setFixedSize(kPreviewSize, kPreviewSize);
    tl->addWidget(preview_, 0, 0, 1, 3, Qt::AlignHCenter);
    tl->addWidget(new QLabel(QStringLiteral("Less"), transparencyBox), 1, 0);
    auto* transparency = NewControl<QSlider>(transparencyBox, "TransparencyTrackBar", Qt::Horizontal);
    transparency->setRange(kMinTransparency, kMaxTransparency);
    transparency->setTickPosition(QSlider::TicksBelow);
    transparency->setTickInterval((kMaxTransparency - kMinTransparency) / 6);
    tl->addWidget(transparency, 1, 1);
    tl->addWidget(new QLabel(QStringLiteral("More"), transparencyBox), 1, 2);
    right->addWidget(transparencyBox);
    auto* percentBox = new QGroupBox(QStringLiteral("Top Percent Of Range"), this);
    auto* pl = new QHBoxLayout(percentBox);
    auto* percent = NewControl<QSpinBox>(percentBox, "EndingColorSpinEdit");
    percent->setRange(1, 99);
    pl->addWidget(percent);
    right->addWidget(percentBox);
    auto* borderBox = new QGroupBox(QStringLiteral("Border"), this);
    auto* bl = new QGridLayout(borderBox);
    auto* borderSample = NewControl<QLabel>(borderBox, "BorderImage"); // a sample of the border weight
    borderSample->setFixedSize(16, 16);
    bl->addWidget(borderSample, 0, 0);
    // "Weight" opens the list of weights.
    auto* weight = NewControl<QPushButton>(borderBox, "BorderWeightButton", QStringLiteral("Weight"));
    // Push buttons in a QDialog are auto-default, so without this the Enter key could press this
    // button in place of OK.
    weight->setAutoDefault(false);
    bl->addWidget(weight, 0, 1);
    auto* border = NewControl<QCheckBox>(borderBox, "BorderCheckBox", QStringLiteral("Include border"));
    bl->addWidget(border, 1, 0, 1, 2);
    auto* borderColor = NewControl<RadioGroup>(
        borderBox, "ColorRadioGroup", QStringLiteral("Color"),
        QStringList{QStringLiteral("Same as hill"), QStringLiteral("Contrast (black or white)")});
    bl->addWidget(borderColor, 0, 2, 2, 1);
    right->addWidget(borderBox);
    // Draws a bar as thick as the border weight, centred in the 16 pixel sample: weight 3 starts
    // at (16 - 3) / 2 = 6 and fills rows 6 to 8. The label pointer is captured by value because
    // the lambda is still called after the constructor has returned.
    auto drawBorderSample = [this, borderSample] {
        QPixmap sample(borderSample->size());
        sample.fill(palette().color(QPalette::Button));
        QPainter p(&sample);
        p.fillRect(QRect(2, (sample.height() - borderWeight_) / 2, sample.width() - 4, borderWeight_),
                   Qt::black);
        borderSample->setPixmap(sample);
    };
    // The weight list floats over the dialog beside the button.
    weights_ = new WeightPickerList(this); // "WeightsListBox"
    // A pick changes only borderWeight_; the binding in fields_ carries it into the options when
    // they are stored.
    weights_->onPicked = [this, drawBorderSample](int picked) {
        borderWeight_ = picked;
        drawBorderSample();
        redrawPreview();
    };

    fit_ = MakeOverlayFitControls(this, 2, false);
    right->addWidget(fit_.flexibility);
    right->addWidget(fit_.fitting);
    auto* showLegend =
        NewControl<QCheckBox>(this, "ShowHillTopLegendCheckBox", QStringLiteral("Show legend"));
    auto* legendFrame =
        NewControl<QCheckBox>(this, "ShowLegendFrameCheckBox", QStringLiteral("Show legend frame"));
    auto* sideBySide =
        NewControl<QCheckBox>(this, "LegendsSideBySideCheckBox", QStringLiteral("Legends side by side"));
    right->addWidget(showLegend);
    right->addWidget(legendFrame);
    right->addWidget(sideBySide);
    auto* colours = new QHBoxLayout;
    auto* colourOrder = NewControl<QPushButton>(this, "GroupsSymbolOrderButton", QStringLiteral("Colors"));
    colourOrder->setAutoDefault(false);
    auto* grayScale = NewControl<QCheckBox>(this, "GrayScaleCheckBox", QStringLiteral("One color shading"));
    auto* shading = NewControl<QPushButton>(this, "GrayScaleButton", QStringLiteral("Color Shading"));
    shading->setAutoDefault(false);
    colours->addWidget(colourOrder);
    colours->addWidget(grayScale);
    colours->addWidget(shading);
    right->addLayout(colours);
    top->addLayout(right);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    const OverlayButtonRow bottom = MakeOverlayButtonRow(*this, helpTopic_);
    all->addLayout(bottom.layout);

    // Each binding pairs a reader, used by load(), with a writer, used by store(). A new control
    // needs both, or its value is lost on one of the two ways. The captures copy the widget
    // pointers, since the local variables end with the constructor.
    fields_.add([=](const TGraphOptions& o) { transparency->setValue(o.HillTransparency); },
                [=](TGraphOptions& o) { o.HillTransparency = transparency->value(); });
    fields_.number(percent, &TGraphOptions::HillPercent);
    fields_.flag(border, &TGraphOptions::HillBorders);
    // The weight has no entry control of its own, so the member takes that place. Clamping on load
    // brings a stored 0 to 1 and a stored 12 to 9.
    fields_.add([this](const TGraphOptions& o) { borderWeight_ = std::clamp<int>(o.HillBorderWeight, 1, 9); },
                [this](TGraphOptions& o) { o.HillBorderWeight = static_cast<std::int16_t>(borderWeight_); });
    fields_.choice(borderColor, &TGraphOptions::HillBorderColor);
    BindOverlayFit(fields_, fit_, &TGraphOptions::HillFlexibility, &TGraphOptions::HillFlexibilityType,
                   &TGraphOptions::HillStdDev);
    fields_.flag(showLegend, &TGraphOptions::HillShowLegend);
    fields_.flag(legendFrame, &TGraphOptions::HillShowLegendFrame);
    fields_.flag(sideBySide, &TGraphOptions::LegendsSideBySide);
    fields_.flag(grayScale, &TGraphOptions::GrayScale);

    // The variables shown now stay chosen.
    mainCount_ = FillOverlayVariables(h_.Parts().table, *variables_, [this](QListWidgetItem& item) {
        for (const HillVariable& v : h_.Variables)
            if (v.name == item.text())
                item.setSelected(true);
    });
    // Loading comes before the connections below, so setting the controls does not yet run their
    // handlers; the calls at the end of the constructor bring the enabling and both pictures up to
    // date once.
    fields_.load(state_.graphOptions);
    pointCount_ = state_.points.sets[0].points.size();
    ShowAutomaticMinimumN(fit_, static_cast<double>(pointCount_));

    // Brings dependent controls in line with their switches: weight and colour follow the border
    // box, the frame and side-by-side boxes follow the legend box, and the shading button follows
    // one-colour shading. It ends with a new preview, as the same switches can change the picture.
    auto contourChange = [=, this] {
        EnableOverlayFitEntries(fit_);
        weight->setEnabled(border->isChecked());
        borderColor->setEnabled(border->isChecked());
        legendFrame->setEnabled(showLegend->isChecked());
        sideBySide->setEnabled(showLegend->isChecked());
        shading->setEnabled(grayScale->isChecked());
        redrawPreview();
    };
    // Only the controls and borderWeight_ are reset here; the graph settings stay as they are
    // until OK. The two calls after the load are needed because the controls signal only real
    // changes, and the border weight has no signal at all.
    connect(bottom.defaults, &QPushButton::clicked, this, [=, this] {
        // The factory choices of the dialog (the variables stay chosen).
        fields_.load(TGraphOptions());
        drawBorderSample();
        contourChange();
    });
    connect(bottom.preferences, &QPushButton::clicked, this, [this] {
        weights_->hide();
        h_.OpenPreferences(0);
        redrawPreview();
    });
    connect(fit_.flexibilityType, &RadioGroup::indexChanged, this, contourChange);
    connect(fit_.sparseDataType, &RadioGroup::indexChanged, this, contourChange);
    for (QCheckBox* box : {border, showLegend, grayScale})
        connect(box, &QCheckBox::toggled, this, contourChange);
    // Transparency and border colour enable or disable nothing, so the preview alone is redrawn.
    connect(transparency, &QSlider::valueChanged, this, [this] { redrawPreview(); });
    connect(borderColor, &RadioGroup::indexChanged, this, [this] { redrawPreview(); });
    connect(weight, &QPushButton::clicked, this,
            [this, weight] { weights_->popUpBeside(*weight, borderWeight_); });
    connect(colourOrder, &QPushButton::clicked, this, [this] { GroupsSymbolOrderButtonClick(); });
    connect(shading, &QPushButton::clicked, this, [this] { GrayScaleButtonClick(); });
    contourChange();
    drawBorderSample();
}

int THillTopsForm::borderWeight() const {
    return borderWeight_;
}

// Works on a copy, so that callers see the unsaved choices while Cancel still leaves
// state_.graphOptions untouched.
TGraphOptions THillTopsForm::optionsChosen() const {
    TGraphOptions o = state_.graphOptions;
    fields_.store(o);
    return o;
}

// Returns the names in list order. Selected items for which OverlayVariableOf() reports no
// variable are passed over, by the same test as in done().
std::vector<QString> THillTopsForm::chosenNames() const {
    std::vector<QString> names;
    for (int k = 0; k < variables_->count(); ++k) {
        const QListWidgetItem* item = variables_->item(k);
        int slot = 0, column = 0;
        if (item->isSelected() && OverlayVariableOf(*item, slot, column))
            names.push_back(item->text());
    }
    return names;
}

// Paints the sample points first, then lays three ellipses over them one after another, each
// blended with the picture so far. A later hill therefore tints the earlier ones where they
// overlap.
QImage THillTopsForm::preview() const {
    const TGraphOptions o = optionsChosen();
    const int background = graphBackground(state_);
    const QColor ground = toQColor(backgroundColor(state_.colorTables, background, false));
    QImage image(kPreviewSize, kPreviewSize, QImage::Format_RGB32);
    image.fill(ground);
    {
        QPainter p(&image);
        GdiCanvas canvas(p);
        const TColor symbol = colorOfIndex(state_.colorTables, o.ColorSymbolsRow, background);
        for (QPoint at : {QPoint(3, 4), QPoint(30, 14), QPoint(13, 40), QPoint(23, 50), QPoint(34, 4),
                          QPoint(54, 49), QPoint(45, 30)})
            DrawPlotSymbol(canvas, at, 7, 0, symbol);
    }
    // With w = h = 60, q is 15. The ellipses span (-15,-15) to (45,45), (15,-15) to (75,45) and
    // (0,15) to (60,75), so each runs over an edge of the picture and they overlap around the
    // middle.
    const int w = kPreviewSize, h = kPreviewSize, q = w / 4;
    const QRect hills[3] = {QRect(QPoint(-q, -q), QPoint(3 * q, h - q)),
                            QRect(QPoint(w - 3 * q, -q), QPoint(w + q, h - q)),
                            QRect(QPoint(0, h - 3 * q), QPoint(w, h + q))};
    const int t = o.HillTransparency;
    const bool border = o.HillBorders;
    const QRgb groundRgb = ground.rgb();
    for (int i = 0; i < 3; ++i) {
        const QColor fill = toQColor(ColumnGroupColorFor(state_, i, o.GrayScale));
        // The contrast colour is the foreground belonging to the graph's background; in the other
        // cases the outline takes the fill colour.
        const QColor outline = border && o.HillBorderColor == 1
                                   ? toQColor(foregroundColor(state_.colorTables, background))
                                   : fill;
        // Each hill gets its own image filled with the background, so that its pixels can be told
        // apart from the surroundings before blending.
        QImage work(w, h, QImage::Format_RGB32);
        work.fill(ground);
        {
            QPainter p(&work);
            // A pen of width 0 still draws a one pixel line in Qt. Without a border, outline
            // equals fill, so that line merges into the hill.
            p.setPen(QPen(outline, border ? o.HillBorderWeight : 0));
            p.setBrush(fill);
            p.drawEllipse(hills[i]);
        }
        // Each hill pixel lies over what is there: (hill x opacity + image x T) / 255.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb a = work.pixel(x, y);
                // A pixel still in the background colour counts as outside the hill. Both values
                // carry full alpha, so they can be compared directly.
                if (a == groundRgb)
                    continue;
                const QRgb b = image.pixel(x, y);
                // With t = 155, a hill value of 200 over 100 gives 200 * 100 / 255 = 78 plus 100 *
                // 155 / 255 = 60, together 138. Both divisions round down and the weights add up
                // to 255, so the sum cannot exceed 255.
                auto mix = [t](int hill, int under) { return (hill * (255 - t)) / 255 + (under * t) / 255; };
                image.setPixel(
                    x, y, qRgb(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b))));
            }
    }
    QPainter p(&image);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    // A one pixel pen draws the right and bottom sides at x + width and y + height, hence the - 1
    // to keep them inside the image.
    p.drawRect(0, 0, w - 1, h - 1);
    return image;
}

void THillTopsForm::redrawPreview() {
    preview_->setPixmap(QPixmap::fromImage(preview()));
}

// Edits the hill colours and legend texts in a separate dialog. Position i in names, in the texts
// handed over and in form.identifier(i) must mean the same variable, so the order may not change
// in between.
void THillTopsForm::GroupsSymbolOrderButtonClick() {
    weights_->hide();
    TColorOrderForm form(state_, this);
    form.setWindowTitle(QStringLiteral("Hill Top Colors"));
    // Passes the shading choice as it stands in this dialog, which may differ from the stored
    // setting.
    form.setColoring(graphBackground(state_), optionsChosen().GrayScale);
    // The chosen variables name the colours; with none chosen, the
    // variables of the hill tops shown.
    std::vector<QString> names = chosenNames();
    if (names.empty() && h_.Surface())
        for (const HillVariable& v : h_.Variables)
            names.push_back(v.name);
    std::vector<QString> texts;
    for (const QString& name : names) {
        // A text given earlier is offered again; otherwise the variable's own name is shown.
        const auto given = h_.LegendNames.find(name);
        texts.push_back(given != h_.LegendNames.end() ? given->second : name);
    }
    form.setHillTops(std::move(texts));
    if (form.exec() != QDialog::Accepted)
        return;
    // An empty text, or one equal to the name, removes the entry, so LegendNames holds only texts
    // that differ. These changes go straight into h_ and remain even if this dialog is cancelled
    // afterwards.
    for (std::size_t i = 0; i < names.size() && i < 32; ++i) {
        const QString text = form.identifier(static_cast<int>(i)).trimmed();
        if (text.isEmpty() || text == names[i])
            h_.LegendNames.erase(names[i]);
        else
            h_.LegendNames[names[i]] = text;
    }
    redrawPreview();
}

void THillTopsForm::GrayScaleButtonClick() {
    weights_->hide();
    TGrayScaleForm form(state_, this);
    form.setHelpTopic(help::HillTops);
    form.shadesForLinesCheckBox()->hide();
    if (form.exec() == QDialog::Accepted)
        redrawPreview();
}

// QDialog sends both accept() and reject() through here. Any other result than Accepted closes at
// once without checks; a failed check returns without calling QDialog::done(), which keeps the
// dialog open for correction.
void THillTopsForm::done(int result) {
    if (result != QDialog::Accepted) {
        QDialog::done(result);
        return;
    }
    std::vector<HillVariable> chosen;
    for (int k = 0; k < variables_->count(); ++k) {
        const QListWidgetItem* item = variables_->item(k);
        int slot = 0, column = 0;
        if (item->isSelected() && OverlayVariableOf(*item, slot, column))
            chosen.push_back({column, item->text(), slot});
    }
    if (chosen.empty()) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QStringLiteral("Nothing selected.  Select one or more items in list."));
        variables_->setFocus();
        return;
    }
    if (chosen.size() > static_cast<std::size_t>(HillTopCommands::kMaxVariables)) {
        // The limit is written out in this text, and GroupsSymbolOrderButtonClick() has a 32 of
        // its own, so a change of kMaxVariables concerns both places.
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QString::number(chosen.size()) + QStringLiteral(" items selected.\r") +
                                      QStringLiteral("32") + QStringLiteral(" maxiumum."));
        variables_->setFocus();
        return;
    }
    if (!CheckOverlayFitEntries(fit_, static_cast<float>(pointCount_)))
        return;
    // One-colour shading with a shade count that does not match the
    // groups: the user may set the shades first (asked once per window).
    TScatterPlot* const surface = h_.Surface();
    // For example, 5 legend entries against 4 shades bring up the question, while an empty legend
    // does not. The flag is set before asking, so either answer settles it, and it sits in the
    // model so that reopening the dialog does not ask again.
    if (surface && optionsChosen().GrayScale && !h_.Model().ShadesQuestionAsked) {
        const int categories = static_cast<int>(surface->LegendEntries.size());
        if (categories > 0 && categories != state_.graphOptionExtras.Shades) {
            h_.Model().ShadesQuestionAsked = true;
            if (app::AskGrayScaleShades(categories))
                GrayScaleButtonClick();
        }
    }
    // Nothing before this point has changed the variables or the bound options, so a refused OK
    // leaves both as they were.
    h_.Variables = std::move(chosen);
    TGraphOptions& o = state_.graphOptions;
    fields_.store(o);
    // This must follow store(), so that the query works on the flexibility just taken from the
    // controls and is not overwritten by it.
    if (o.HillFlexibilityType == 1)
        QueryFlexibility(o.HillFlexibility, this);
    QDialog::done(result);
}

} // namespace graphs
