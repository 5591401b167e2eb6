#include "graphs/ordination/THillTopsForm.h"

#include "base/DialogButtons.h"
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
#include "graphs/ordination/TScatterPlot.h"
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

namespace graphs {

namespace app = tavrel::app;

namespace {
constexpr int kPreviewSize = 60, kMinTransparency = 35, kMaxTransparency = 252;

int graphBackground(const GraphState& state) {
    return checkedBackground(state.graphOptions.GraphColor);
}
} // namespace

THillTopsForm::THillTopsForm(GraphState& state, HillTopCommands& hills, QWidget* parent)
    : QDialog(parent), state_(state), h_(hills) {
    setWindowTitle(QStringLiteral("Hilltops Overlay Q Variable"));
    const TGraphOptions& o = state_.graphOptions;
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(
        new QLabel(QStringLiteral("Select up to ") + QString::number(HillTopCommands::kMaxVariables), this));
    left->addWidget(new QLabel(QStringLiteral("overlay variables"), this));
    SpeciesListBox = new QListWidget(this);
    SpeciesListBox->setSelectionMode(QAbstractItemView::MultiSelection);
    left->addWidget(SpeciesListBox);
    top->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* transparency = new QGroupBox(QStringLiteral("Transparency"), this);
    auto* tl = new QGridLayout(transparency);
    TransparencyImage = new QLabel(transparency);
    TransparencyImage->setFixedSize(kPreviewSize, kPreviewSize);
    tl->addWidget(TransparencyImage, 0, 0, 1, 3, Qt::AlignHCenter);
    tl->addWidget(new QLabel(QStringLiteral("Less"), transparency), 1, 0);
    TransparencyTrackBar = new QSlider(Qt::Horizontal, transparency);
    TransparencyTrackBar->setRange(kMinTransparency, kMaxTransparency);
    TransparencyTrackBar->setTickPosition(QSlider::TicksBelow);
    TransparencyTrackBar->setTickInterval((kMaxTransparency - kMinTransparency) / 6);
    tl->addWidget(TransparencyTrackBar, 1, 1);
    tl->addWidget(new QLabel(QStringLiteral("More"), transparency), 1, 2);
    right->addWidget(transparency);
    auto* percent = new QGroupBox(QStringLiteral("Top Percent Of Range"), this);
    auto* pl = new QHBoxLayout(percent);
    EndingColorSpinEdit = new QSpinBox(percent);
    EndingColorSpinEdit->setRange(1, 99);
    pl->addWidget(EndingColorSpinEdit);
    right->addWidget(percent);
    auto* border = new QGroupBox(QStringLiteral("Border"), this);
    auto* bl = new QGridLayout(border);
    BorderImage = new QLabel(border);
    BorderImage->setFixedSize(16, 16);
    bl->addWidget(BorderImage, 0, 0);
    BorderWeightButton = new QPushButton(QStringLiteral("Weight"), border);
    BorderWeightButton->setAutoDefault(false);
    bl->addWidget(BorderWeightButton, 0, 1);
    BorderCheckBox = new QCheckBox(QStringLiteral("Include border"), border);
    bl->addWidget(BorderCheckBox, 1, 0, 1, 2);
    ColorRadioGroup =
        new RadioGroup(QStringLiteral("Color"),
                       {QStringLiteral("Same as hill"), QStringLiteral("Contrast (black or white)")}, border);
    bl->addWidget(ColorRadioGroup, 0, 2, 2, 1);
    right->addWidget(border);
    // The weight list floats over the dialog beside the button.
    WeightsListBox = new WeightPickerList(this);
    WeightsListBox->onPicked = [this](int weight) {
        BorderWeight = weight;
        drawBorderSample();
        TransparencyTrackBarChange();
    };

    fit_ = MakeOverlayFitControls(this, 2, false);
    const OverlayFitControls& fit = fit_;
    ContourFlexibilityTypeRadioGroup = fit.flexibilityType;
    ContourFlexibilityEdit = fit.flexibilityEdit;
    fit.flexibilityLayout->addWidget(new QLabel(QStringLiteral("for each variable"), fit.flexibility), 1, 1,
                                     1, 2);
    right->addWidget(fit.flexibility);
    ContourSparseDataTypeRadioGroup = fit.sparseDataType;
    ContourMinToPlotEdit = fit.minToPlotEdit;
    MinToPlotLabel = fit.minToPlotLabel;
    ContourStdDevEdit = fit.stdDevEdit;
    right->addWidget(fit.fitting);
    ShowHillTopLegendCheckBox = new QCheckBox(QStringLiteral("Show legend"), this);
    ShowLegendFrameCheckBox = new QCheckBox(QStringLiteral("Show legend frame"), this);
    LegendsSideBySideCheckBox = new QCheckBox(QStringLiteral("Legends side by side"), this);
    right->addWidget(ShowHillTopLegendCheckBox);
    right->addWidget(ShowLegendFrameCheckBox);
    right->addWidget(LegendsSideBySideCheckBox);
    auto* colours = new QHBoxLayout;
    GroupsSymbolOrderButton = new QPushButton(QStringLiteral("Colors"), this);
    GroupsSymbolOrderButton->setAutoDefault(false);
    GrayScaleCheckBox = new QCheckBox(QStringLiteral("One color shading"), this);
    GrayScaleButton = new QPushButton(QStringLiteral("Color Shading"), this);
    GrayScaleButton->setAutoDefault(false);
    colours->addWidget(GroupsSymbolOrderButton);
    colours->addWidget(GrayScaleCheckBox);
    colours->addWidget(GrayScaleButton);
    right->addLayout(colours);
    top->addLayout(right);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    const OverlayButtonRow bottom = MakeOverlayButtonRow(*this, helpTopic_);
    DefaultsButton = bottom.defaults;
    connect(DefaultsButton, &QPushButton::clicked, this, [this] { DefaultsButtonClick(); });
    PreferencesButton = bottom.preferences;
    connect(PreferencesButton, &QPushButton::clicked, this, [this] {
        WeightsListBox->hide();
        h_.OpenPreferences(0);
        TransparencyTrackBarChange();
    });
    all->addLayout(bottom.layout);

    // The variables shown now stay chosen.
    mainCount_ = FillOverlayVariables(h_.Parts().table, *SpeciesListBox, [this](QListWidgetItem& item) {
        for (const HillVariable& v : h_.Variables)
            if (v.name == item.text())
                item.setSelected(true);
    });

    TransparencyTrackBar->setValue(o.HillTransparency);
    EndingColorSpinEdit->setValue(o.HillPercent);
    BorderCheckBox->setChecked(o.HillBorders);
    BorderWeight = std::clamp<int>(o.HillBorderWeight, 1, 9);
    ColorRadioGroup->setIndex(o.HillBorderColor);
    ContourFlexibilityTypeRadioGroup->setIndex(o.HillFlexibilityType);
    ContourFlexibilityEdit->setText(QString::fromStdString(o.HillFlexibility));
    ContourSparseDataTypeRadioGroup->setIndex(o.ContourSparseDataType);
    ContourMinToPlotEdit->setText(QString::fromStdString(o.ContourMinToPlot));
    ContourStdDevEdit->setText(QString::fromStdString(o.HillStdDev));
    ShowHillTopLegendCheckBox->setChecked(o.HillShowLegend);
    ShowLegendFrameCheckBox->setChecked(o.HillShowLegendFrame);
    LegendsSideBySideCheckBox->setChecked(o.LegendsSideBySide);
    GrayScaleCheckBox->setChecked(o.GrayScale);
    pointCount_ = state_.points.sets[0].points.size();
    MinToPlotLabel->setText(QStringLiteral("Minimum N to plot =  ") +
                            QString::number(std::sqrt(static_cast<double>(pointCount_)) / 2, 'f', 2));
    connect(ContourFlexibilityTypeRadioGroup, &RadioGroup::indexChanged, this,
            [this] { ContourChangeClick(); });
    connect(ContourSparseDataTypeRadioGroup, &RadioGroup::indexChanged, this,
            [this] { ContourChangeClick(); });
    connect(BorderCheckBox, &QCheckBox::toggled, this, [this] { ContourChangeClick(); });
    connect(ShowHillTopLegendCheckBox, &QCheckBox::toggled, this, [this] { ContourChangeClick(); });
    connect(TransparencyTrackBar, &QSlider::valueChanged, this, [this] { TransparencyTrackBarChange(); });
    connect(ColorRadioGroup, &RadioGroup::indexChanged, this, [this] { TransparencyTrackBarChange(); });
    connect(GrayScaleCheckBox, &QCheckBox::toggled, this, [this] { ContourChangeClick(); });
    connect(BorderWeightButton, &QPushButton::clicked, this, [this] { WeightButtonClick(); });
    connect(GroupsSymbolOrderButton, &QPushButton::clicked, this, [this] { GroupsSymbolOrderButtonClick(); });
    connect(GrayScaleButton, &QPushButton::clicked, this, [this] { GrayScaleButtonClick(); });
    ContourChangeClick();
    drawBorderSample();
}

std::vector<QString> THillTopsForm::chosenNames() const {
    std::vector<QString> names;
    for (int k = 0; k < SpeciesListBox->count(); ++k) {
        const QListWidgetItem* item = SpeciesListBox->item(k);
        int slot = 0, column = 0;
        if (item->isSelected() && OverlayVariableOf(*item, slot, column))
            names.push_back(item->text());
    }
    return names;
}

QImage THillTopsForm::preview() const {
    const TGraphOptions& o = state_.graphOptions;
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
    const int w = kPreviewSize, h = kPreviewSize, q = w / 4;
    const QRect hills[3] = {QRect(QPoint(-q, -q), QPoint(3 * q, h - q)),
                            QRect(QPoint(w - 3 * q, -q), QPoint(w + q, h - q)),
                            QRect(QPoint(0, h - 3 * q), QPoint(w, h + q))};
    const int t = TransparencyTrackBar->value();
    const bool border = BorderCheckBox->isChecked();
    const QRgb groundRgb = ground.rgb();
    for (int i = 0; i < 3; ++i) {
        const QColor fill = toQColor(ColumnGroupColorFor(state_, i, GrayScaleCheckBox->isChecked()));
        const QColor outline = border && ColorRadioGroup->index() == 1
                                   ? toQColor(foregroundColor(state_.colorTables, background))
                                   : fill;
        QImage work(w, h, QImage::Format_RGB32);
        work.fill(ground);
        {
            QPainter p(&work);
            p.setPen(QPen(outline, border ? BorderWeight : 0));
            p.setBrush(fill);
            p.drawEllipse(hills[i]);
        }
        // Each hill pixel lies over what is there: (hill x opacity + image x T) / 255.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb a = work.pixel(x, y);
                if (a == groundRgb)
                    continue;
                const QRgb b = image.pixel(x, y);
                auto mix = [t](int hill, int under) { return (hill * (255 - t)) / 255 + (under * t) / 255; };
                image.setPixel(
                    x, y, qRgb(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b))));
            }
    }
    QPainter p(&image);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, w - 1, h - 1);
    return image;
}

void THillTopsForm::TransparencyTrackBarChange() {
    TransparencyImage->setPixmap(QPixmap::fromImage(preview()));
}

void THillTopsForm::drawBorderSample() {
    QPixmap sample(BorderImage->size());
    sample.fill(palette().color(QPalette::Button));
    QPainter p(&sample);
    p.fillRect(QRect(2, (sample.height() - BorderWeight) / 2, sample.width() - 4, BorderWeight), Qt::black);
    BorderImage->setPixmap(sample);
}

void THillTopsForm::WeightButtonClick() {
    const QRect button(BorderWeightButton->mapTo(this, QPoint(0, 0)), BorderWeightButton->size());
    QPoint at(button.right() + 2, button.top());
    if (at.x() + WeightsListBox->width() > width())
        at.setX(std::max(0, button.left() - WeightsListBox->width() - 2));
    at.setY(std::clamp(at.y(), 0, std::max(0, height() - WeightsListBox->height())));
    WeightsListBox->popUp(at, BorderWeight);
}

void THillTopsForm::GroupsSymbolOrderButtonClick() {
    WeightsListBox->hide();
    TColorOrderForm form(state_, this);
    form.setWindowTitle(QStringLiteral("Hill Top Colors"));
    form.HillTopsMode = true;
    form.BackgroundSetting = graphBackground(state_);
    form.ShadeMode = GrayScaleCheckBox->isChecked();
    // The chosen variables name the colours; with none chosen, the
    // variables of the hill tops shown.
    std::vector<QString> names = chosenNames();
    if (names.empty() && h_.Surface())
        for (const HillVariable& v : h_.Variables)
            names.push_back(v.name);
    for (const QString& name : names) {
        const auto given = h_.LegendNames.find(name);
        form.IdentifierTexts.push_back(given != h_.LegendNames.end() ? given->second : name);
    }
    if (form.exec() != QDialog::Accepted)
        return;
    for (std::size_t i = 0; i < names.size() && i < 32; ++i) {
        const QString text = form.identifier(static_cast<int>(i)).trimmed();
        if (text.isEmpty() || text == names[i])
            h_.LegendNames.erase(names[i]);
        else
            h_.LegendNames[names[i]] = text;
    }
    TransparencyTrackBarChange();
}

void THillTopsForm::GrayScaleButtonClick() {
    WeightsListBox->hide();
    TGrayScaleForm form(state_, this);
    form.helpTopic = help::HillTops;
    form.shadesForLinesCheckBox()->hide();
    if (form.exec() == QDialog::Accepted)
        TransparencyTrackBarChange();
}

void THillTopsForm::DefaultsButtonClick() {
    ContourMinToPlotEdit->setText(QStringLiteral("3"));
    ContourStdDevEdit->setText(QStringLiteral("0"));
    ContourSparseDataTypeRadioGroup->setIndex(0);
    TransparencyTrackBar->setValue(143);
    BorderCheckBox->setChecked(true);
    EndingColorSpinEdit->setValue(20);
    BorderWeight = 1;
    drawBorderSample();
    ColorRadioGroup->setIndex(1);
    ContourFlexibilityEdit->setText(QStringLiteral("8.2"));
    ContourFlexibilityTypeRadioGroup->setIndex(1);
    ShowHillTopLegendCheckBox->setChecked(true);
    ShowLegendFrameCheckBox->setChecked(true);
    GrayScaleCheckBox->setChecked(TGraphOptions().GrayScale);
    LegendsSideBySideCheckBox->setChecked(false);
    ContourChangeClick();
}

void THillTopsForm::ContourChangeClick() {
    ContourFlexibilityEdit->setEnabled(ContourFlexibilityTypeRadioGroup->index() == 1);
    ContourMinToPlotEdit->setEnabled(ContourSparseDataTypeRadioGroup->index() == 1);
    MinToPlotLabel->setEnabled(ContourSparseDataTypeRadioGroup->index() == 0);
    BorderWeightButton->setEnabled(BorderCheckBox->isChecked());
    ColorRadioGroup->setEnabled(BorderCheckBox->isChecked());
    ShowLegendFrameCheckBox->setEnabled(ShowHillTopLegendCheckBox->isChecked());
    LegendsSideBySideCheckBox->setEnabled(ShowHillTopLegendCheckBox->isChecked());
    GrayScaleButton->setEnabled(GrayScaleCheckBox->isChecked());
    TransparencyTrackBarChange();
}

void THillTopsForm::done(int result) {
    if (result != QDialog::Accepted) {
        QDialog::done(result);
        return;
    }
    std::vector<HillVariable> chosen;
    for (int k = 0; k < SpeciesListBox->count(); ++k) {
        const QListWidgetItem* item = SpeciesListBox->item(k);
        int slot = 0, column = 0;
        if (item->isSelected() && OverlayVariableOf(*item, slot, column))
            chosen.push_back({column, item->text(), slot});
    }
    if (chosen.empty()) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QStringLiteral("Nothing selected.  Select one or more items in list."));
        SpeciesListBox->setFocus();
        return;
    }
    if (chosen.size() > static_cast<std::size_t>(HillTopCommands::kMaxVariables)) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QString::number(chosen.size()) + QStringLiteral(" items selected.\r") +
                                      QStringLiteral("32") + QStringLiteral(" maxiumum."));
        SpeciesListBox->setFocus();
        return;
    }
    if (!CheckOverlayFitEntries(fit_, static_cast<float>(pointCount_)))
        return;
    // One-colour shading with a shade count that does not match the
    // groups: the user may set the shades first (asked once per window).
    TScatterPlot* const surface = h_.Surface();
    if (surface && GrayScaleCheckBox->isChecked() && !h_.Model().ShadesQuestionAsked) {
        const int categories = static_cast<int>(surface->LegendEntries.size());
        if (categories > 0 && categories != state_.graphOptionExtras.Shades) {
            h_.Model().ShadesQuestionAsked = true;
            if (app::AskGrayScaleShades(categories))
                GrayScaleButtonClick();
        }
    }
    h_.Variables = std::move(chosen);
    TGraphOptions& o = state_.graphOptions;
    o.ContourMinToPlot = ContourMinToPlotEdit->text().trimmed().toStdString();
    o.HillStdDev = ContourStdDevEdit->text().trimmed().toStdString();
    o.ContourSparseDataType = static_cast<std::int16_t>(ContourSparseDataTypeRadioGroup->index());
    o.HillTransparency = TransparencyTrackBar->value();
    o.HillBorders = BorderCheckBox->isChecked();
    o.HillPercent = EndingColorSpinEdit->value();
    o.HillBorderWeight = static_cast<std::int16_t>(BorderWeight);
    o.HillBorderColor = ColorRadioGroup->index();
    o.HillFlexibilityType = static_cast<std::int16_t>(ContourFlexibilityTypeRadioGroup->index());
    o.HillFlexibility = ContourFlexibilityEdit->text().trimmed().toStdString();
    o.HillShowLegend = ShowHillTopLegendCheckBox->isChecked();
    o.HillShowLegendFrame = ShowLegendFrameCheckBox->isChecked();
    o.GrayScale = GrayScaleCheckBox->isChecked();
    o.LegendsSideBySide = LegendsSideBySideCheckBox->isChecked();
    if (o.HillFlexibilityType == 1)
        QueryFlexibility(o.HillFlexibility, this);
    QDialog::done(result);
}

} // namespace graphs
