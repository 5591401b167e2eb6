/*
 * Builds the recorder dialog and, when it is accepted, writes the turning graph to a GIF file. The
 * constructor ties the option controls to TAnimatedGifOptions through fields_, while the two start
 * angles stay outside it and begin at the camera's current angles. done() stores the options
 * before it calls Record(), because Record() reads them from the graph's state and not from the
 * controls. Record() turns the graph's own camera, so the constructor saves both angles and done()
 * puts them back after a success, a stop or an error.
 */
#include "graphs/threed/TAnimationForm.h"

#include "graphs/common/core/GraphState.h"
#include "base/DialogButtons.h"
#include "base/DialogControls.h"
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

// The step governs the arrows only; any whole number within the range can still be typed.
QSpinBox* animationSpin(QWidget* owner, const char* name, int low, int high, int step) {
    auto* s = NewControl<QSpinBox>(owner, name);
    s->setRange(low, high);
    s->setSingleStep(step);
    return s;
}

} // namespace

TAnimationForm::TAnimationForm(TOrdination3DForm& graph) : QDialog(&graph), graph_(graph) {
    setWindowTitle(QStringLiteral("Animated GIF Recorder"));
    // Controls created with a null parent get one when their layout is installed on a group box or
    // on the dialog.
    auto* steps =
        NewControl<RadioGroup>(nullptr, "StepsRadioGroup", QStringLiteral("Rotation Steps"),
                               QStringList{QStringLiteral("18 (smallest file)"), QStringLiteral("24"),
                                           QStringLiteral("36 (recommended)"), QStringLiteral("72"),
                                           QStringLiteral("360 (huge file)")});
    auto* direction = NewControl<RadioGroup>(
        this, "DirectionRadioGroup", QStringLiteral("Rotate"),
        QStringList{QStringLiteral("Horizontally"), QStringLiteral("Vertically"), QStringLiteral("Both")});
    auto* horizontal = NewControl<RadioGroup>(nullptr, "HorizontalRadioGroup", QStringLiteral("Horizontally"),
                                              QStringList{QStringLiteral("Left"), QStringLiteral("Right")});
    auto* vertical = NewControl<RadioGroup>(nullptr, "VerticalRadioGroup", QStringLiteral("Vertically"),
                                            QStringList{QStringLiteral("Up"), QStringLiteral("Down")});
    auto* resolution = NewControl<RadioGroup>(nullptr, "ResolutionRadioGroup", QStringLiteral("Resolution"),
                                              QStringList{QStringLiteral("Low"), QStringLiteral("High")});
    auto* directionBox = new QGroupBox(QStringLiteral("Rotation Direction"));
    auto* directionLayout = new QHBoxLayout(directionBox);
    directionLayout->addWidget(horizontal);
    directionLayout->addWidget(vertical);

    // Hundredths of a second, at least 1, so a frame cannot be given a zero delay here.
    auto* displayTime = animationSpin(nullptr, "FrameDisplayTimeSpinEdit", 1, 32767, 10);
    auto* displaySeconds = NewControl<QLabel>(nullptr, "FrameDisplayLabel");
    auto* timeBox = new QGroupBox(QStringLiteral("Frame Display Time"));
    auto* timeLayout = new QHBoxLayout(timeBox);
    timeLayout->addWidget(new QLabel(QStringLiteral("1/100th seconds:")));
    timeLayout->addWidget(displayTime);
    timeLayout->addWidget(displaySeconds);

    // Not bound to fields_, so these angles are not stored with the options; Record() reads them
    // straight from the boxes.
    horizontalStart_ = animationSpin(nullptr, "YRotationSpinEdit", -360, 360, 5);
    verticalStart_ = animationSpin(nullptr, "XRotationSpinEdit", -360, 360, 5);
    auto* startBox = new QGroupBox(QStringLiteral("Starting Position"));
    auto* startLayout = new QGridLayout(startBox);
    startLayout->addWidget(new QLabel(QStringLiteral("Horizontal degrees:")), 0, 0);
    startLayout->addWidget(horizontalStart_, 0, 1);
    startLayout->addWidget(new QLabel(QStringLiteral("Vertical degrees:")), 1, 0);
    startLayout->addWidget(verticalStart_, 1, 1);
    // The compass: where each start angle puts the view.
    auto* compass = new QGridLayout;
    compass->addWidget(new QLabel(QStringLiteral("90")), 0, 1, Qt::AlignCenter);
    compass->addWidget(new QLabel(QStringLiteral("0")), 1, 0, Qt::AlignCenter);
    compass->addWidget(new QLabel(QStringLiteral("180")), 1, 2, Qt::AlignCenter);
    compass->addWidget(new QLabel(QStringLiteral("-90")), 2, 1, Qt::AlignCenter);
    startLayout->addLayout(compass, 0, 2, 2, 1);

    auto* continuous =
        NewControl<QCheckBox>(nullptr, "ContinuousLoopCheckBox", QStringLiteral("Continuous Loop"));
    auto* transparent = NewControl<QCheckBox>(nullptr, "TransparentBackgroundCheckBox",
                                              QStringLiteral("Transparent background"));
    auto* blackWhite =
        NewControl<QCheckBox>(nullptr, "SaveBWhiteCheckBox", QStringLiteral("Save in black and white"));
    auto* defaults = NewControl<QPushButton>(nullptr, "DefaultsButton", QStringLiteral("Defaults"));

    auto* grid = new QGridLayout;
    grid->addWidget(steps, 0, 0, 2, 1);
    grid->addWidget(direction, 0, 1);
    grid->addWidget(directionBox, 1, 1);
    grid->addWidget(timeBox, 2, 0, 1, 2);
    grid->addWidget(startBox, 3, 0, 1, 2);
    grid->addWidget(resolution, 4, 0);
    auto* boxes = new QVBoxLayout;
    boxes->addWidget(continuous);
    boxes->addWidget(transparent);
    boxes->addWidget(blackWhite);
    boxes->addWidget(defaults);
    grid->addLayout(boxes, 4, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(makeOkCancelHelpRow(*this, helpTopic_).layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Each line pairs a control with one option member. load() and store() work through these
    // pairs, so a new option needs a line here to be shown and kept.
    fields_.choice(direction, &TAnimatedGifOptions::Direction);
    fields_.choice(horizontal, &TAnimatedGifOptions::Horizontal);
    fields_.choice(vertical, &TAnimatedGifOptions::Vertical);
    fields_.choice(resolution, &TAnimatedGifOptions::Resolution);
    fields_.choice(steps, &TAnimatedGifOptions::Steps);
    fields_.number(displayTime, &TAnimatedGifOptions::DisplayTime);
    fields_.flag(continuous, &TAnimatedGifOptions::Continuous);
    fields_.flag(transparent, &TAnimatedGifOptions::Transparent);
    fields_.flag(blackWhite, &TAnimatedGifOptions::SaveBW);

    // The direction enables the senses it turns in.
    auto directionChosen = [=] {
        // Index 0 is horizontal, 1 vertical and 2 both: choosing 1 disables Left/Right and leaves
        // Up/Down usable. The pointers are captured by value because the lambda outlives the
        // constructor's locals.
        const int d = direction->index();
        horizontal->setEnabled(d == 0 || d == 2);
        vertical->setEnabled(d == 1 || d == 2);
    };
    auto showSeconds = [=] {
        // Dividing by 100.0 keeps the fraction: 25 is shown as 0.25 seconds.
        displaySeconds->setText(QString::number(displayTime->value() / 100.0, 'g') +
                                QStringLiteral(" seconds"));
    };
    connect(direction, &RadioGroup::indexChanged, this, directionChosen);
    connect(displayTime, &QSpinBox::valueChanged, this, showSeconds);
    // "Defaults" leaves the black-and-white choice as it is.
    connect(defaults, &QPushButton::clicked, this, [this, directionChosen] {
        // The controls are read into a scratch copy, so the graph's stored options stay untouched
        // until the dialog is accepted.
        TAnimatedGifOptions shown;
        fields_.store(shown);
        TAnimatedGifOptions d = DefaultAnimatedGifOptions();
        d.SaveBW = shown.SaveBW;
        fields_.load(d);
        verticalStart_->setValue(TOrdination3DCamera::DefaultVerticalAngle);
        horizontalStart_->setValue(TOrdination3DCamera::DefaultHorizontalAngle);
        directionChosen();
    });

    // A turning view would move under the recorder: it stops for good.
    graph_.StopContinuousRotation();
    // Taken before anything is recorded: done() restores the view from these two values.
    savedVertical_ = graph_.Model().Camera.VerticalAngle;
    savedHorizontal_ = graph_.Model().Camera.HorizontalAngle;
    verticalStart_->setValue(savedVertical_);
    horizontalStart_->setValue(savedHorizontal_);
    fields_.load(graph_.State().animatedGifOptions);
    // Both are run by hand because a control that already holds the loaded value sends no change
    // signal. A display time of 1 equals the box's initial minimum, for example, and would leave
    // the seconds label empty.
    directionChosen();
    showSeconds();
}

// Return and Enter accept directly when the focused control lets them through, instead of pressing
// the default button as QDialog would.
void TAnimationForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Recording happens before QDialog::done(), so whoever waits for the dialog finds outcome_ settled
// and the view restored.
void TAnimationForm::done(int result) {
    if (result == QDialog::Accepted) {
        fields_.store(graph_.State().animatedGifOptions);
        // Only hidden, not closed: Record() still reads the start angles from the boxes.
        hide();
        // The text is kept and shown later, so the message appears after the graph has been put
        // back.
        QString error;
        try {
            Record();
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        }
        // Whatever happened, the view goes back to where it stood.
        graph_.Model().Camera.VerticalAngle = savedVertical_;
        graph_.Model().Camera.HorizontalAngle = savedHorizontal_;
        // The panel returns according to the option, not according to whether it was visible
        // before. It may be null.
        if (graph_.KnobPanel())
            graph_.KnobPanel()->setVisible(graph_.State().ordination3DOptions.ThreeDDials);
        // The angles must be restored before this redraw, or the graph would keep showing the last
        // recorded position.
        graph_.Ordination3DPaintBoxPaintOrResize();
        graph_.ShowRotation();
        // An error takes precedence over the question about viewing. A recording stopped by the
        // user has outcome_ 1 and no error, so it shows neither message.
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

// Ends in one of three ways: outcome_ 2 with the file renamed into place, outcome_ 1 after a stop,
// or an exception that leaves outcome_ as it was.
void TAnimationForm::Record() {
    namespace fs = std::filesystem;
    const TAnimatedGifOptions& o = graph_.State().animatedGifOptions;
    const AnimationPlan plan = MakeAnimationPlan(o);
    if (graph_.KnobPanel())
        graph_.KnobPanel()->hide();
    graph_.Model().Camera.VerticalAngle = AnimationStartAngle(verticalStart_->value());
    graph_.Model().Camera.HorizontalAngle = AnimationStartAngle(horizontalStart_->value());
    // One size serves the whole recording, for the writer and the capture image alike, so resizing
    // the window meanwhile cannot change the frame size. An empty area is refused before any file
    // is opened.
    const QSize size = graph_.PaintBox()->size();
    if (size.isEmpty())
        throw std::runtime_error("The graph has no area to record.");

    // Written beside the target and renamed at the end: a stopped or failed
    // recording leaves any earlier file untouched.
    const fs::path target = fs::path(o.GIFFileName);
    // The suffix is appended to the whole name: turn.gif becomes turn.gif.part in the same folder,
    // which lets the final rename stay on one volume.
    fs::path temporary = target;
    temporary += ".part";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("Cannot create file " + temporary.string());
    // The stream is closed first because Windows does not delete a file that is open. The
    // error_code form of remove() does not throw on a file error, which in the catch block below
    // would replace the original exception.
    auto discard = [&] {
        out.close();
        std::error_code ignored;
        fs::remove(temporary, ignored);
    };
    try {
        AnimationFrameSettings settings;
        settings.size = size;
        // A continuous loop is passed as 0, which in the GIF loop extension means repeating
        // without end.
        settings.loopCount = o.Continuous ? 0 : 1;
        // Hundredths of a second to milliseconds: 25 becomes 250.
        settings.delayMs = o.DisplayTime * 10;
        // Resolution does not change the pixel size here; any choice but the first, Low, turns
        // dithering on.
        settings.dither = o.Resolution != 0;
        settings.transparent = o.Transparent;
        settings.background =
            Ordination3DBackground(graph_.State().colorTables, graph_.State().ordination3DOptions, o.SaveBW);
        AnimationFrameWriter writer(out, settings);
        // Reset before the loop, whose first step already checks this same state object for an
        // abort.
        graph_.State().graphDrawState.gaugeAbortState = 0;
        // One image is reused for all frames and starts uninitialised, so PaintAndDraw() has to
        // cover the whole of it each time.
        QImage capture(size, QImage::Format_RGB32);
        for (int i = 0; i < plan.Frames; ++i) {
            // Checked before each frame is drawn. A stop returns normally, bypassing the catch
            // block, so it has to discard the temporary file itself.
            if (UserAborted(graph_.State().graphDrawState)) {
                discard();
                outcome_ = 1;
                return;
            }
            graph_.Ordination3DPaintBoxPaintOrResize();
            {
                // The inner block ends the painter before AddFrame() reads the image.
                QPainter painter(&capture);
                graph_.PaintAndDraw(painter, size, o.SaveBW);
            }
            writer.AddFrame(capture);
            // The camera advances after the capture, so the first frame shows the chosen start
            // position and the step after the last frame is never recorded.
            graph_.Model().Camera.VerticalAngle =
                AdvanceAnimationAngle(graph_.Model().Camera.VerticalAngle, plan.Vertical);
            graph_.Model().Camera.HorizontalAngle =
                AdvanceAnimationAngle(graph_.Model().Camera.HorizontalAngle, plan.Horizontal);
        }
        // The writer finishes while the stream is still open. Closing then flushes the buffer, and
        // only the test after it reveals a late write error such as a full disk, since the stream
        // does not throw by itself.
        writer.Finish();
        out.close();
        if (!out)
            throw std::runtime_error("Cannot write file " + target.string());
        // Last of the file steps, so an existing target is replaced only by a fully written file.
        // A failed rename throws and ends in the catch block.
        fs::rename(temporary, target);
    } catch (...) {
        discard();
        throw;
    }
    // Reached only after the rename, so 2 implies that the target exists under its final name.
    graph_.State().graphDrawState.gaugeAbortState = 2;
    outcome_ = 2;
}

} // namespace graphs
