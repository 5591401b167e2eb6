#include "graphs/ordination/THillTopsForm.h"

#include "graphs/common/DialogButtons.h"
#include "graphs/common/core/GraphFileReader.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/ordination/HillTopCommands.h"
#include "graphs/ordination/TFlexQueryForm.h"
#include "main/Utils.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace graphs {

namespace app = tavrel::app;

namespace {
constexpr int kSlotRole = Qt::UserRole, kColumnRole = Qt::UserRole + 1;
}

THillTopsForm::THillTopsForm(HillTopCommands& hills, QWidget* parent) : QDialog(parent), h_(hills) {
    setWindowTitle(QStringLiteral("Hilltops Overlay Q Variable"));
    const TGraphOptions& o = GraphOptions();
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
    auto* tl = new QHBoxLayout(transparency);
    tl->addWidget(new QLabel(QStringLiteral("Less"), transparency));
    TransparencyTrackBar = new QSlider(Qt::Horizontal, transparency);
    TransparencyTrackBar->setRange(35, 252);
    tl->addWidget(TransparencyTrackBar);
    tl->addWidget(new QLabel(QStringLiteral("More"), transparency));
    right->addWidget(transparency);
    auto* percent = new QGroupBox(QStringLiteral("Top Percent Of Range"), this);
    auto* pl = new QHBoxLayout(percent);
    EndingColorSpinEdit = new QSpinBox(percent);
    EndingColorSpinEdit->setRange(1, 99);
    pl->addWidget(EndingColorSpinEdit);
    right->addWidget(percent);
    auto* border = new QGroupBox(QStringLiteral("Border"), this);
    auto* bl = new QGridLayout(border);
    BorderCheckBox = new QCheckBox(QStringLiteral("Include border"), border);
    bl->addWidget(BorderCheckBox, 0, 0);
    bl->addWidget(new QLabel(QStringLiteral("Weight"), border), 1, 0);
    BorderWeightSpinEdit = new QSpinBox(border);
    BorderWeightSpinEdit->setRange(1, 9);
    bl->addWidget(BorderWeightSpinEdit, 1, 1);
    ColorRadioGroup =
        new RadioGroup(QStringLiteral("Color"),
                       {QStringLiteral("Same as hill"), QStringLiteral("Contrast (black or white)")}, border);
    bl->addWidget(ColorRadioGroup, 0, 2, 2, 1);
    right->addWidget(border);

    auto* flex = new QGroupBox(QStringLiteral("Flexibility"), this);
    auto* fl = new QGridLayout(flex);
    ContourFlexibilityTypeRadioGroup = new RadioGroup(
        QStringLiteral("Method"), {QStringLiteral("Optimize"), QStringLiteral("Specify")}, flex);
    fl->addWidget(ContourFlexibilityTypeRadioGroup, 0, 0, 2, 1);
    fl->addWidget(new QLabel(QStringLiteral("Flexibility ="), flex), 0, 1);
    ContourFlexibilityEdit = new QLineEdit(flex);
    fl->addWidget(ContourFlexibilityEdit, 0, 2);
    fl->addWidget(new QLabel(QStringLiteral("for each variable"), flex), 1, 1, 1, 2);
    right->addWidget(flex);

    auto* fit = new QGroupBox(QStringLiteral("Contour Fitting"), this);
    auto* gl = new QGridLayout(fit);
    ContourSparseDataTypeRadioGroup = new RadioGroup(
        QStringLiteral("Missing Values"), {QStringLiteral("Auto"), QStringLiteral("Specify")}, fit);
    gl->addWidget(ContourSparseDataTypeRadioGroup, 0, 0, 3, 1);
    gl->addWidget(new QLabel(QStringLiteral("Minimum N to plot ="), fit), 0, 1);
    ContourMinToPlotEdit = new QLineEdit(fit);
    gl->addWidget(ContourMinToPlotEdit, 0, 2);
    MinToPlotLabel = new QLabel(fit);
    gl->addWidget(MinToPlotLabel, 1, 1, 1, 2);
    gl->addWidget(new QLabel(QStringLiteral("Standard deviation ="), fit), 2, 1);
    ContourStdDevEdit = new QLineEdit(fit);
    gl->addWidget(ContourStdDevEdit, 2, 2);
    right->addWidget(fit);
    ShowHillTopLegendCheckBox = new QCheckBox(QStringLiteral("Show legend"), this);
    ShowLegendFrameCheckBox = new QCheckBox(QStringLiteral("Show legend frame"), this);
    right->addWidget(ShowHillTopLegendCheckBox);
    right->addWidget(ShowLegendFrameCheckBox);
    top->addLayout(right);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    auto* bottom = new QHBoxLayout;
    DefaultsButton = new QPushButton(QStringLiteral("&Defaults"), this);
    DefaultsButton->setToolTip(QStringLiteral("Set graph defaults on this tab"));
    connect(DefaultsButton, &QPushButton::clicked, this, [this] { DefaultsButtonClick(); });
    bottom->addWidget(DefaultsButton);
    PreferencesButton = new QPushButton(QStringLiteral("Preferences"), this);
    connect(PreferencesButton, &QPushButton::clicked, this, [this] { h_.OpenPreferences(0); });
    bottom->addWidget(PreferencesButton);
    bottom->addLayout(makeOkCancelHelpRow(*this, helpTopic_).layout);
    all->addLayout(bottom);

    // The list: main Q columns, a separator, second Q columns.
    for (int slot : {int(app::MainSlot), int(app::SecondSlot)}) {
        const auto& r = app::SlotRecord(slot);
        if (r.fileName.empty())
            continue;
        bool separated = slot == app::MainSlot || SpeciesListBox->count() == 0;
        for (std::size_t k = 0; k < r.columnTypes.size() && k < r.columnNames.size(); ++k) {
            if (r.columnTypes[k] != "Q")
                continue;
            if (!separated) {
                auto* sep = new QListWidgetItem(QString(12, QChar(0x2014)), SpeciesListBox);
                sep->setData(kSlotRole, -1);
                separated = true;
            }
            auto* item = new QListWidgetItem(platform::fromFileText(r.columnNames[k]), SpeciesListBox);
            item->setData(kSlotRole, slot == app::MainSlot ? 0 : 1);
            item->setData(kColumnRole, static_cast<int>(k));
            for (const HillVariable& v : h_.Variables)
                if (v.name == item->text())
                    item->setSelected(true);
        }
        if (slot == app::MainSlot)
            mainCount_ = SpeciesListBox->count();
    }

    TransparencyTrackBar->setValue(o.HillTransparency);
    EndingColorSpinEdit->setValue(o.HillPercent);
    BorderCheckBox->setChecked(o.HillBorders);
    BorderWeightSpinEdit->setValue(o.HillBorderWeight);
    ColorRadioGroup->setIndex(o.HillBorderColor);
    ContourFlexibilityTypeRadioGroup->setIndex(o.HillFlexibilityType);
    ContourFlexibilityEdit->setText(QString::fromStdString(o.HillFlexibility));
    ContourSparseDataTypeRadioGroup->setIndex(o.ContourSparseDataType);
    ContourMinToPlotEdit->setText(QString::fromStdString(o.ContourMinToPlot));
    ContourStdDevEdit->setText(QString::fromStdString(o.HillStdDev));
    ShowHillTopLegendCheckBox->setChecked(o.HillShowLegend);
    ShowLegendFrameCheckBox->setChecked(o.HillShowLegendFrame);
    pointCount_ = graphPoints().sets[0].points.size();
    MinToPlotLabel->setText(QStringLiteral("Minimum N to plot =  ") +
                            QString::number(std::sqrt(static_cast<double>(pointCount_)) / 2, 'f', 2));
    connect(ContourFlexibilityTypeRadioGroup, &RadioGroup::indexChanged, this,
            [this] { ContourChangeClick(); });
    connect(ContourSparseDataTypeRadioGroup, &RadioGroup::indexChanged, this,
            [this] { ContourChangeClick(); });
    connect(BorderCheckBox, &QCheckBox::toggled, this, [this] { ContourChangeClick(); });
    connect(ShowHillTopLegendCheckBox, &QCheckBox::toggled, this, [this] { ContourChangeClick(); });
    ContourChangeClick();
}

void THillTopsForm::DefaultsButtonClick() {
    ContourMinToPlotEdit->setText(QStringLiteral("3"));
    ContourStdDevEdit->setText(QStringLiteral("0"));
    ContourSparseDataTypeRadioGroup->setIndex(0);
    TransparencyTrackBar->setValue(143);
    BorderCheckBox->setChecked(true);
    EndingColorSpinEdit->setValue(20);
    BorderWeightSpinEdit->setValue(1);
    ColorRadioGroup->setIndex(1);
    ContourFlexibilityEdit->setText(QStringLiteral("8.2"));
    ContourFlexibilityTypeRadioGroup->setIndex(1);
    ShowHillTopLegendCheckBox->setChecked(true);
    ShowLegendFrameCheckBox->setChecked(true);
    ContourChangeClick();
}

void THillTopsForm::ContourChangeClick() {
    ContourFlexibilityEdit->setEnabled(ContourFlexibilityTypeRadioGroup->index() == 1);
    ContourMinToPlotEdit->setEnabled(ContourSparseDataTypeRadioGroup->index() == 1);
    MinToPlotLabel->setEnabled(ContourSparseDataTypeRadioGroup->index() == 0);
    BorderWeightSpinEdit->setEnabled(BorderCheckBox->isChecked());
    ColorRadioGroup->setEnabled(BorderCheckBox->isChecked());
    ShowLegendFrameCheckBox->setEnabled(ShowHillTopLegendCheckBox->isChecked());
}

void THillTopsForm::done(int result) {
    if (result != QDialog::Accepted) {
        QDialog::done(result);
        return;
    }
    std::vector<HillVariable> chosen;
    for (int k = 0; k < SpeciesListBox->count(); ++k) {
        const QListWidgetItem* item = SpeciesListBox->item(k);
        if (item->isSelected() && item->data(kSlotRole).toInt() >= 0)
            chosen.push_back({item->data(kColumnRole).toInt(), item->text(), item->data(kSlotRole).toInt()});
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
    if (!app::CheckRealEdit(ContourStdDevEdit->text(), false, 0, 3)) {
        ContourStdDevEdit->setFocus();
        return;
    }
    if (ContourSparseDataTypeRadioGroup->index() == 1 &&
        !app::CheckRealEdit(ContourMinToPlotEdit->text(), false, 0, static_cast<float>(pointCount_) / 2)) {
        ContourMinToPlotEdit->setFocus();
        return;
    }
    if (ContourFlexibilityTypeRadioGroup->index() == 1 &&
        !app::CheckRealEdit(ContourFlexibilityEdit->text(), false, 0.5f, 10)) {
        ContourFlexibilityEdit->setFocus();
        return;
    }
    h_.Variables = std::move(chosen);
    TGraphOptions& o = GraphOptions();
    o.ContourMinToPlot = ContourMinToPlotEdit->text().trimmed().toStdString();
    o.HillStdDev = ContourStdDevEdit->text().trimmed().toStdString();
    o.ContourSparseDataType = static_cast<std::int16_t>(ContourSparseDataTypeRadioGroup->index());
    o.HillTransparency = TransparencyTrackBar->value();
    o.HillBorders = BorderCheckBox->isChecked();
    o.HillPercent = EndingColorSpinEdit->value();
    o.HillBorderWeight = static_cast<std::int16_t>(BorderWeightSpinEdit->value());
    o.HillBorderColor = ColorRadioGroup->index();
    o.HillFlexibilityType = static_cast<std::int16_t>(ContourFlexibilityTypeRadioGroup->index());
    o.HillFlexibility = ContourFlexibilityEdit->text().trimmed().toStdString();
    o.HillShowLegend = ShowHillTopLegendCheckBox->isChecked();
    o.HillShowLegendFrame = ShowLegendFrameCheckBox->isChecked();
    if (o.HillFlexibilityType == 1)
        QueryFlexibility(o.HillFlexibility, this);
    QDialog::done(result);
}

} // namespace graphs
