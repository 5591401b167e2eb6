#include "graphs/threed/TAnimationForm.h"

#include "graphs/common/core/GraphState.h"
#include "base/DialogButtons.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/core/GraphDrawState.h"
#include "graphs/common/core/TOrdination3DOptions.h"
#include "graphs/threed/AnimationFrameWriter.h"
#include "graphs/threed/TOrdination3DForm.h"
#include "graphs/threed/core/AnimationPlan.h"
#include "graphs/threed/core/Ordination3DColors.h"
#include "options/core/TAnimatedGifOptions.h"
#include "options/RadioGroup.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace graphs {

namespace {

QSpinBox* spin(int low, int high, int step) {
    auto* s = new QSpinBox;
    s->setRange(low, high);
    s->setSingleStep(step);
    return s;
}

} // namespace

TAnimationForm::TAnimationForm(TOrdination3DForm& graph) : QDialog(&graph), graph_(graph) {
    setWindowTitle(QStringLiteral("Animated GIF Recorder"));
    StepsRadioGroup = new RadioGroup(QStringLiteral("Rotation Steps"),
                                     {QStringLiteral("18 (smallest file)"), QStringLiteral("24"),
                                      QStringLiteral("36 (recommended)"), QStringLiteral("72"),
                                      QStringLiteral("360 (huge file)")});
    DirectionRadioGroup =
        new RadioGroup(QStringLiteral("Rotate"), {QStringLiteral("Horizontally"),
                                                  QStringLiteral("Vertically"), QStringLiteral("Both")});
    HorizontalRadioGroup =
        new RadioGroup(QStringLiteral("Horizontally"), {QStringLiteral("Left"), QStringLiteral("Right")});
    VerticalRadioGroup =
        new RadioGroup(QStringLiteral("Vertically"), {QStringLiteral("Up"), QStringLiteral("Down")});
    ResolutionRadioGroup =
        new RadioGroup(QStringLiteral("Resolution"), {QStringLiteral("Low"), QStringLiteral("High")});
    auto* directionBox = new QGroupBox(QStringLiteral("Rotation Direction"));
    auto* directionLayout = new QHBoxLayout(directionBox);
    directionLayout->addWidget(HorizontalRadioGroup);
    directionLayout->addWidget(VerticalRadioGroup);

    FrameDisplayTimeSpinEdit = spin(1, 32767, 10);
    FrameDisplayLabel = new QLabel;
    auto* timeBox = new QGroupBox(QStringLiteral("Frame Display Time"));
    auto* timeLayout = new QHBoxLayout(timeBox);
    timeLayout->addWidget(new QLabel(QStringLiteral("1/100th seconds:")));
    timeLayout->addWidget(FrameDisplayTimeSpinEdit);
    timeLayout->addWidget(FrameDisplayLabel);

    YRotationSpinEdit = spin(-360, 360, 5);
    XRotationSpinEdit = spin(-360, 360, 5);
    auto* startBox = new QGroupBox(QStringLiteral("Starting Position"));
    auto* startLayout = new QGridLayout(startBox);
    startLayout->addWidget(new QLabel(QStringLiteral("Horizontal degrees:")), 0, 0);
    startLayout->addWidget(YRotationSpinEdit, 0, 1);
    startLayout->addWidget(new QLabel(QStringLiteral("Vertical degrees:")), 1, 0);
    startLayout->addWidget(XRotationSpinEdit, 1, 1);
    // The compass: where each start angle puts the view.
    auto* compass = new QGridLayout;
    compass->addWidget(new QLabel(QStringLiteral("90")), 0, 1, Qt::AlignCenter);
    compass->addWidget(new QLabel(QStringLiteral("0")), 1, 0, Qt::AlignCenter);
    compass->addWidget(new QLabel(QStringLiteral("180")), 1, 2, Qt::AlignCenter);
    compass->addWidget(new QLabel(QStringLiteral("-90")), 2, 1, Qt::AlignCenter);
    startLayout->addLayout(compass, 0, 2, 2, 1);

    ContinuousLoopCheckBox = new QCheckBox(QStringLiteral("Continuous Loop"));
    TransparentBackgroundCheckBox = new QCheckBox(QStringLiteral("Transparent background"));
    SaveBWhiteCheckBox = new QCheckBox(QStringLiteral("Save in black and white"));
    auto* defaults = new QPushButton(QStringLiteral("Defaults"));
    defaults->setObjectName(QStringLiteral("DefaultsButton"));

    auto* grid = new QGridLayout;
    grid->addWidget(StepsRadioGroup, 0, 0, 2, 1);
    grid->addWidget(DirectionRadioGroup, 0, 1);
    grid->addWidget(directionBox, 1, 1);
    grid->addWidget(timeBox, 2, 0, 1, 2);
    grid->addWidget(startBox, 3, 0, 1, 2);
    grid->addWidget(ResolutionRadioGroup, 4, 0);
    auto* boxes = new QVBoxLayout;
    boxes->addWidget(ContinuousLoopCheckBox);
    boxes->addWidget(TransparentBackgroundCheckBox);
    boxes->addWidget(SaveBWhiteCheckBox);
    boxes->addWidget(defaults);
    grid->addLayout(boxes, 4, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(makeOkCancelHelpRow(*this, helpTopic_).layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(DirectionRadioGroup, &RadioGroup::indexChanged, this, [this] { DirectionRadioGroupClick(); });
    connect(FrameDisplayTimeSpinEdit, &QSpinBox::valueChanged, this,
            [this] { FrameDisplayTimeSpinEditChange(); });
    connect(defaults, &QPushButton::clicked, this, [this] { DefaultsButtonClick(); });

    // A turning view would move under the recorder: it stops for good.
    graph_.StopContinuousRotation();
    savedVertical_ = graph_.Model().Camera.VerticalAngle;
    savedHorizontal_ = graph_.Model().Camera.HorizontalAngle;
    XRotationSpinEdit->setValue(savedVertical_);
    YRotationSpinEdit->setValue(savedHorizontal_);
    const TAnimatedGifOptions& o = graph_.State().animatedGifOptions;
    StepsRadioGroup->setIndex(o.Steps);
    DirectionRadioGroup->setIndex(o.Direction);
    HorizontalRadioGroup->setIndex(o.Horizontal);
    VerticalRadioGroup->setIndex(o.Vertical);
    ResolutionRadioGroup->setIndex(o.Resolution);
    FrameDisplayTimeSpinEdit->setValue(o.DisplayTime);
    ContinuousLoopCheckBox->setChecked(o.Continuous);
    TransparentBackgroundCheckBox->setChecked(o.Transparent);
    SaveBWhiteCheckBox->setChecked(o.SaveBW);
    DirectionRadioGroupClick();
    FrameDisplayTimeSpinEditChange();
}

void TAnimationForm::DirectionRadioGroupClick() {
    const int d = DirectionRadioGroup->index();
    HorizontalRadioGroup->setEnabled(d == 0 || d == 2);
    VerticalRadioGroup->setEnabled(d == 1 || d == 2);
}

void TAnimationForm::FrameDisplayTimeSpinEditChange() {
    FrameDisplayLabel->setText(QString::number(FrameDisplayTimeSpinEdit->value() / 100.0, 'g') +
                               QStringLiteral(" seconds"));
}

void TAnimationForm::DefaultsButtonClick() {
    const TAnimatedGifOptions& d = DefaultAnimatedGifOptions();
    StepsRadioGroup->setIndex(d.Steps);
    DirectionRadioGroup->setIndex(d.Direction);
    HorizontalRadioGroup->setIndex(d.Horizontal);
    VerticalRadioGroup->setIndex(d.Vertical);
    ResolutionRadioGroup->setIndex(d.Resolution);
    FrameDisplayTimeSpinEdit->setValue(d.DisplayTime);
    ContinuousLoopCheckBox->setChecked(d.Continuous);
    TransparentBackgroundCheckBox->setChecked(d.Transparent);
    XRotationSpinEdit->setValue(TOrdination3DCamera::DefaultVerticalAngle);
    YRotationSpinEdit->setValue(TOrdination3DCamera::DefaultHorizontalAngle);
    DirectionRadioGroupClick();
}

void TAnimationForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TAnimationForm::StoreSettings() {
    TAnimatedGifOptions& o = graph_.State().animatedGifOptions;
    o.Direction = static_cast<std::int16_t>(DirectionRadioGroup->index());
    o.Horizontal = static_cast<std::int16_t>(HorizontalRadioGroup->index());
    o.Vertical = static_cast<std::int16_t>(VerticalRadioGroup->index());
    o.Resolution = static_cast<std::int16_t>(ResolutionRadioGroup->index());
    o.Steps = static_cast<std::int16_t>(StepsRadioGroup->index());
    o.DisplayTime = FrameDisplayTimeSpinEdit->value();
    o.Continuous = ContinuousLoopCheckBox->isChecked();
    o.Transparent = TransparentBackgroundCheckBox->isChecked();
    o.SaveBW = SaveBWhiteCheckBox->isChecked();
}

void TAnimationForm::done(int result) {
    if (result == QDialog::Accepted) {
        StoreSettings();
        hide();
        QString error;
        try {
            Record();
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        }
        // Whatever happened, the view goes back to where it stood.
        graph_.Model().Camera.VerticalAngle = savedVertical_;
        graph_.Model().Camera.HorizontalAngle = savedHorizontal_;
        if (graph_.KnobPanel())
            graph_.KnobPanel()->setVisible(graph_.State().ordination3DOptions.ThreeDDials);
        graph_.Ordination3DPaintBoxPaintOrResize();
        graph_.ShowRotation();
        if (!error.isEmpty())
            platform::ui().messageBox(platform::MsgKind::Error, error, QString(), platform::Ok);
        else if (outcome_ == 2 &&
                 platform::ui().messageBox(
                     platform::MsgKind::Confirmation,
                     QString::fromStdString(graph_.State().animatedGifOptions.GIFFileName) +
                         QStringLiteral(" creation completed.\nDo you wish to view animation?"),
                     QString(), platform::Yes | platform::No) == platform::Yes) {
            graph_.State().graphDrawState.gaugeAbortState = 3;
            outcome_ = 3;
        }
    }
    QDialog::done(result);
}

void TAnimationForm::Record() {
    namespace fs = std::filesystem;
    const TAnimatedGifOptions& o = graph_.State().animatedGifOptions;
    const AnimationPlan plan = MakeAnimationPlan(o);
    if (graph_.KnobPanel())
        graph_.KnobPanel()->hide();
    graph_.Model().Camera.VerticalAngle = AnimationStartAngle(XRotationSpinEdit->value());
    graph_.Model().Camera.HorizontalAngle = AnimationStartAngle(YRotationSpinEdit->value());
    const QSize size = graph_.PaintBox()->size();
    if (size.isEmpty())
        throw std::runtime_error("The graph has no area to record.");

    // Written beside the target and renamed at the end: a stopped or failed
    // recording leaves any earlier file untouched.
    const fs::path target = fs::path(o.GIFFileName);
    fs::path temporary = target;
    temporary += ".part";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("Cannot create file " + temporary.string());
    auto discard = [&] {
        out.close();
        std::error_code ignored;
        fs::remove(temporary, ignored);
    };
    try {
        AnimationFrameSettings settings;
        settings.size = size;
        settings.loopCount = o.Continuous ? 0 : 1;
        settings.delayMs = o.DisplayTime * 10;
        settings.dither = o.Resolution != 0;
        settings.transparent = o.Transparent;
        settings.background =
            Ordination3DBackground(graph_.State().colorTables, graph_.State().ordination3DOptions, o.SaveBW);
        AnimationFrameWriter writer(out, settings);
        graph_.State().graphDrawState.gaugeAbortState = 0;
        QImage capture(size, QImage::Format_RGB32);
        for (int i = 0; i < plan.Frames; ++i) {
            if (UserAborted(graph_.State().graphDrawState)) {
                discard();
                outcome_ = 1;
                return;
            }
            graph_.Ordination3DPaintBoxPaintOrResize();
            {
                QPainter painter(&capture);
                graph_.PaintAndDraw(painter, size, o.SaveBW);
            }
            writer.AddFrame(capture);
            graph_.Model().Camera.VerticalAngle =
                AdvanceAnimationAngle(graph_.Model().Camera.VerticalAngle, plan.Vertical);
            graph_.Model().Camera.HorizontalAngle =
                AdvanceAnimationAngle(graph_.Model().Camera.HorizontalAngle, plan.Horizontal);
        }
        writer.Finish();
        out.close();
        if (!out)
            throw std::runtime_error("Cannot write file " + target.string());
        fs::rename(temporary, target);
    } catch (...) {
        discard();
        throw;
    }
    graph_.State().graphDrawState.gaugeAbortState = 2;
    outcome_ = 2;
}

} // namespace graphs
