// The rotary knob as a user works it: mouse drags, keys, focus and sizing.
#include "graphs/threed/TKnob.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

using graphs::TKnob;

namespace {

// Builds events the way Qt reports them: a move names no button as its cause but lists the held
// one, and a release lists none as held.
void mouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), w.mapToGlobal(QPointF(at)),
                  type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

// sendEvent delivers straight to the widget and returns when it is handled, so the knob needs no
// keyboard focus and the result can be checked at once.
void key(QWidget& w, int k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

struct KnobFixture : ::testing::Test {
    QWidget parent;
    // Owned by the parent widget, which deletes it, so the fixture must not.
    TKnob* knob = new TKnob(&parent);
    int changes = 0;
    void SetUp() override {
        knob->SetMax(360);
        // Connected after the range is set, so setting up the range is not counted as a change.
        knob->OnChange = [this](TKnob&) { ++changes; };
        parent.resize(100, 100);
        parent.show();
    }
};

} // namespace

TEST_F(KnobFixture, DraggingPointsTheKnobWhereTheMouseIs) {
    // The mouse points below are worked out for a centre at (20, 20); with another size they would
    // mean other angles.
    ASSERT_EQ(knob->size(), QSize(40, 40));
    mouse(*knob, QEvent::MouseButtonPress, QPoint(20, 2)); // top
    // With a range of 360, positions are degrees clockwise from the bottom: left is 90, top 180,
    // right 270.
    EXPECT_EQ(knob->Position(), 180);
    EXPECT_TRUE(knob->Dragging());
    mouse(*knob, QEvent::MouseMove, QPoint(38, 20)); // right
    EXPECT_EQ(knob->Position(), 270);
    // The pointer's angle runs the other way, from 0 at the right: 270 - 270 = 0.
    EXPECT_EQ(knob->PointerAngle(), 0);
    mouse(*knob, QEvent::MouseMove, QPoint(21, 38)); // just right of the bottom
    // One pixel right and 18 down is about 3 degrees short of a full turn, so 357 and not a jump
    // back to 0.
    EXPECT_EQ(knob->Position(), 357);
    mouse(*knob, QEvent::MouseButtonRelease, QPoint(21, 38));
    EXPECT_FALSE(knob->Dragging());
    EXPECT_EQ(knob->Position(), 357);

    // Moving without a button only previews the value in the label.
    QLabel label(&parent);
    knob->SetCaption(QStringLiteral("degrees"));
    knob->SetPositionLabel(&label);
    EXPECT_EQ(label.text(), QStringLiteral("357 degrees"));
    // The helper still reports the left button as held. What makes this a preview is that no press
    // on the dial came before it.
    mouse(*knob, QEvent::MouseMove, QPoint(2, 20));
    EXPECT_EQ(knob->Position(), 357);
    EXPECT_EQ(label.text(), QStringLiteral("90 degrees"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(knob, &leave);
    EXPECT_EQ(label.text(), QStringLiteral("357 degrees"));

    // A click in a corner, outside the dial's circle, turns nothing.
    mouse(*knob, QEvent::MouseButtonPress, QPoint(1, 1));
    // (1, 1) is 19 pixels from the centre both ways, about 27 in all, beyond the radius of 20.
    EXPECT_FALSE(knob->Dragging());
    EXPECT_EQ(knob->Position(), 357);
}

TEST_F(KnobFixture, PositionsAreClampedAndEverySetFiresTheChange) {
    knob->SetPosition(400);
    EXPECT_EQ(knob->Position(), 360);
    EXPECT_EQ(changes, 1);
    // Setting the value it already has still calls OnChange, so a handler cannot take a call as
    // proof of a new value.
    knob->SetPosition(360);
    EXPECT_EQ(changes, 2);
    knob->SetPosition(-5);
    EXPECT_EQ(knob->Position(), 0);

    // 355 and 5 lie close enough to the ends for a page step to be stopped there; the arrows move
    // by one.
    struct Case {
        int from, key, want;
    } cases[] = {{355, Qt::Key_PageUp, 360}, {5, Qt::Key_PageDown, 0}, {100, Qt::Key_End, 360},
                 {100, Qt::Key_Home, 0},     {100, Qt::Key_Left, 99},  {100, Qt::Key_Down, 99},
                 {100, Qt::Key_Up, 101},     {360, Qt::Key_Right, 360}};
    for (const Case& c : cases) {
        knob->SetPosition(c.from);
        key(*knob, c.key);
        EXPECT_EQ(knob->Position(), c.want) << c.from << " key " << c.key;
    }
}

TEST_F(KnobFixture, ASpringLoadedKnobReturnsToZero) {
    knob->SetPosition(90);
    // Turning the spring on returns the knob at once, without waiting for a release.
    knob->SetSpringLoaded(true);
    EXPECT_EQ(knob->Position(), 0);
    mouse(*knob, QEvent::MouseButtonPress, QPoint(20, 2));
    EXPECT_EQ(knob->Position(), 180);
    mouse(*knob, QEvent::MouseButtonRelease, QPoint(20, 2));
    EXPECT_EQ(knob->Position(), 0);

    knob->SetPosition(45);
    // Losing focus returns the knob too, even with no drag under way.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(knob, &out);
    EXPECT_EQ(knob->Position(), 0);
}

TEST_F(KnobFixture, ItStaysSquareAndIgnoresAFaceColouredPointer) {
    // Growing to 60 by 50 takes the larger side. The next resize changes only the width, from 60
    // to 30, so the new width decides.
    knob->resize(60, 50);
    EXPECT_EQ(knob->size(), QSize(60, 60));
    knob->resize(30, 60);
    EXPECT_EQ(knob->size(), QSize(30, 30));

    const QColor before = knob->LineColor();
    // A pointer in the face's own colour could not be seen, so the request is ignored and the old
    // colour stays.
    knob->SetLineColor(knob->palette().color(QPalette::Button));
    EXPECT_EQ(knob->LineColor(), before);
    knob->SetLineColor(Qt::red);
    EXPECT_EQ(knob->LineColor(), QColor(Qt::red));
}

TEST_F(KnobFixture, AForgottenLabelIsNotWrittenTo) {
    // Has no parent widget, so the test can destroy it while the knob still refers to it.
    auto label = std::make_unique<QLabel>();
    knob->SetPositionLabel(label.get());
    label.reset();
    knob->SetPosition(10); // would write to a destroyed label
    EXPECT_EQ(knob->Position(), 10);
}
