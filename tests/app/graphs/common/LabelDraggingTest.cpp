/*
 * Drives LabelDragController through synthetic mouse and key events and checks what they do to
 * labels, legends, contour angles and the draw-state flags. The fixture registers a plain widget
 * as host and hands the controller callbacks that read its axis pair and record an edited label. A
 * test places labels, registers them with the host, sends events and reads the result directly,
 * because events are delivered synchronously. The controller and the session outlive a test, so
 * the fixture resets the draw state on both sides and unregisters the host before destroying it.
 */
#include "graphs/common/LabelDragController.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TMyContourLabel.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/core/GraphDrawState.h"
#include "graphs/common/core/GraphState.h"
#include "session/core/Session.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace graphs;

namespace {

class LabelDragging : public ::testing::Test {
  protected:
    void SetUp() override {
        // The flags here decide whether a press is accepted at all: a leftover orderDialogOpen or
        // labelEditing would make a later test's drag do nothing.
        tavrel::app::Session::current().graphDrawState() = GraphDrawState{};
        host = std::make_unique<QWidget>();
        host->resize(600, 400);
        LabelDragController::HostOptions options;
        options.drawState = &tavrel::app::Session::current().graph().graphDrawState;
        // Reads the member when it is called, not when it is registered, so a test can switch the
        // pair after SetUp by assigning axisPair.
        options.currentAxisPair = [this] { return axisPair; };
        options.labelEdited = [this](TMyLabel* l) { edited = l; };
        LabelDragController::instance().registerHost(host.get(), options);
    }
    void TearDown() override {
        // Must come before host.reset(), after which get() returns null and the controller
        // singleton would still have the old host registered.
        LabelDragController::instance().unregisterHost(host.get());
        host.reset();
        tavrel::app::Session::current().graphDrawState() = GraphDrawState{};
    }

    // `button` is the one that changed and `buttons` the set held during the event, as Qt defines
    // them. A move therefore passes NoButton with the dragging button in `buttons`.
    void mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QMouseEvent e(type, QPointF(p), QPointF(host->mapToGlobal(p)), button, buttons, mods);
        QCoreApplication::sendEvent(host.get(), &e);
    }
    // Press, one or more moves, release.
    void drag(QPoint from, std::initializer_list<QPoint> moves, Qt::MouseButton button = Qt::LeftButton,
              Qt::KeyboardModifiers mods = Qt::NoModifier) {
        mouse(QEvent::MouseButtonPress, from, button, button, mods);
        for (QPoint p : moves)
            mouse(QEvent::MouseMove, p, Qt::NoButton, button, mods);
        // Releases at the last move point, or at the press point when the move list is empty. The
        // held set is already empty in a release event.
        mouse(QEvent::MouseButtonRelease, moves.size() ? *(moves.end() - 1) : from, button, Qt::NoButton,
              mods);
    }
    // Sends the press without a release, straight to the given widget. The edit box tests pass the
    // box itself, since the host is not where its keys go.
    void key(QWidget* target, int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
    }
    TMyLabel* addLabel(TMyLabel* label, int left, int top, const QString& text) {
        label->Left = left;
        label->Top = top;
        label->setText(text);
        label->Visible = true;
        LabelDragController::instance().addLabel(host.get(), label);
        return label;
    }

    std::unique_ptr<QWidget> host;
    int axisPair = 1;
    // Stays null until labelEdited runs, which lets a test tell a cancelled edit from a committed
    // one.
    TMyLabel* edited = nullptr;
};

} // namespace

TEST_F(LabelDragging, LeftDragMovesALabelAndKeepsTheOffsetPerAxisPair) {
    TMyLabel label;
    addLabel(&label, 50, 50, QStringLiteral("Graph title"));
    const QPoint inside(label.Left + 3, label.Top + 3);
    axisPair = 3; // axes 1 and 3 shown
    // Movement counts from the press point, not from the previous move: the label ends at 50 + 30
    // = 80 and 50 + 20 = 70. Adding both moves up would give an offset of (45, 25).
    drag(inside, {inside + QPoint(15, 5), inside + QPoint(30, 20)});
    EXPECT_EQ(label.Left, 80);
    EXPECT_EQ(label.Top, 70);
    EXPECT_EQ(label.Offsets(3), QPoint(30, 20));
    // The offset goes to the pair current during the drag, here 3, and pair 1 keeps zero.
    EXPECT_EQ(label.Offsets(1), QPoint(0, 0));
    EXPECT_TRUE(label.Moved);
    EXPECT_FALSE(tavrel::app::Session::current().graphDrawState().labelDragging);

    axisPair = 1;
    // The label has moved to (80, 70), so the press point is computed again; the old one would no
    // longer be 3 pixels inside its corner.
    const QPoint now(label.Left + 3, label.Top + 3);
    drag(now, {now + QPoint(-40, 0)});
    EXPECT_EQ(label.Offsets(1), QPoint(-40, 0));
    EXPECT_EQ(label.Offsets(3), QPoint(30, 20));
}

TEST_F(LabelDragging, AClickWithoutMovementMovesNothing) {
    TMyLabel label;
    addLabel(&label, 50, 50, QStringLiteral("Axis 1"));
    // A single pixel of movement does not count as a drag, so a slightly shaky click leaves both
    // the position and Moved alone.
    drag(QPoint(53, 53), {QPoint(54, 53)});
    EXPECT_EQ(label.Left, 50);
    EXPECT_FALSE(label.Moved);
}

TEST_F(LabelDragging, CtrlKeepsTheDirectionOfTheFirstMovement) {
    TMyLabel label;
    addLabel(&label, 100, 100, QStringLiteral("Sideways"));
    const QPoint p(103, 103);
    // The first movement (30, 5) is mostly horizontal and fixes the direction. Of the later (60,
    // 45) just the 60 is applied, giving Left 160 and Top 100.
    drag(p, {p + QPoint(30, 5), p + QPoint(60, 45)}, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(label.Left, 160);
    EXPECT_EQ(label.Top, 100);

    TMyLabel other;
    addLabel(&other, 300, 100, QStringLiteral("Upwards"));
    const QPoint q(303, 103);
    // Here (4, 30) is mostly vertical, so the later 50 pixels sideways are dropped and Top becomes
    // 100 + 70 = 170.
    drag(q, {q + QPoint(4, 30), q + QPoint(50, 70)}, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(other.Left, 300);
    EXPECT_EQ(other.Top, 170);
}

TEST_F(LabelDragging, DraggingALegendEntryMovesTheWholeLegend) {
    TLegendPlot legend;
    legend.Left = 400;
    legend.Top = 50;
    legend.Width = 150;
    legend.Height = 100;
    legend.Visible = true;
    TMyLabel title, entryA, entryB;
    // OwnerBox ties the labels to the legend, so pressing one of them drags the legend as a unit
    // instead of that label.
    for (TMyLabel* l : {&title, &entryA, &entryB})
        l->OwnerBox = &legend;
    addLabel(&title, 410, 55, QStringLiteral("Habitat"));
    addLabel(&entryA, 430, 80, QStringLiteral("dry"));
    addLabel(&entryB, 430, 100, QStringLiteral("wet"));
    LabelDragController::LegendRegistration reg;
    reg.legend = &legend;
    // The companion list is fetched through a callback that captures the labels by reference, so
    // it must not be called once they are gone.
    reg.companions = [&] { return std::vector<TMyLabel*>{&title, &entryA, &entryB}; };
    LabelDragController::instance().addLegend(host.get(), reg);

    const QPoint p(entryB.Left + 2, entryB.Top + 2);
    // Legend and companions shift by the same (-100, 40): the legend goes from 400 to 300, the
    // title from 410 to 310, and the top of entryA from 80 to 120.
    drag(p, {p + QPoint(-100, 40)});
    EXPECT_EQ(legend.Left, 300);
    EXPECT_EQ(legend.Top, 90);
    EXPECT_EQ(title.Left, 310);
    EXPECT_EQ(entryA.Top, 120);
    EXPECT_EQ(entryB.Left, 330);
    EXPECT_TRUE(legend.Moved);
    // The move is recorded on the legend alone; the pressed entry gets neither a Moved flag nor an
    // offset, although its position changed.
    EXPECT_FALSE(entryB.Moved);
    EXPECT_EQ(entryB.Offsets(1), QPoint(0, 0));

    // An invisible legend ignores the press.
    legend.Visible = false;
    // The first drag set this flag, so it is cleared to let the last check show that the second
    // drag did nothing. The entries themselves are still visible.
    legend.Moved = false;
    const QPoint q(entryA.Left + 2, entryA.Top + 2);
    drag(q, {q + QPoint(50, 50)});
    EXPECT_EQ(legend.Left, 300);
    EXPECT_EQ(entryA.Left, 330);
    EXPECT_FALSE(legend.Moved);
}

TEST_F(LabelDragging, ThreeDimensionalLabelsUseTheFirstOffset) {
    TMy3DLabel label;
    addLabel(&label, 20, 20, QStringLiteral("Axis 3"));
    axisPair = 2;
    // Pair 2 is current, yet the 20 pixels land in offset 1: a 3D label keeps one offset whatever
    // axes are shown.
    drag(QPoint(22, 22), {QPoint(42, 22)});
    EXPECT_EQ(label.Offsets(1), QPoint(20, 0));
    EXPECT_EQ(label.Offsets(2), QPoint(0, 0));
}

TEST_F(LabelDragging, RightDragTurnsAContourLabel) {
    TMyContourLabel label(tavrel::app::Session::current().graph().graphDrawState);
    label.Angle = 0;
    label.Font = host->font();
    label.setText(QStringLiteral("0.25 units"));
    // Sizes the box for the text at the current angle. It has to run again whenever Angle is set
    // by hand, since the box decides which half a press falls in.
    label.fitAngle(label.Font);
    // A wide box is split into left and right halves and a tall one into upper and lower, so the
    // press below means nothing unless this holds.
    ASSERT_GT(label.Width, label.Height);
    addLabel(&label, 100, 100, QStringLiteral("0.25 units"));
    // A press on the left half of a wide label turns by +5.
    const QPoint left(label.Left + 1, label.Top + 1);
    drag(left, {left + QPoint(3, 0)}, Qt::RightButton);
    EXPECT_EQ(LabelDragController::instance().turnStep(), 5);
    EXPECT_EQ(label.Angle, 5);
    EXPECT_FALSE(tavrel::app::Session::current().graphDrawState().contourLabelTurning);

    label.Angle = 0;
    label.fitAngle(label.Font);
    const QPoint again(label.Left + 1, label.Top + 1);
    // Dragging the other way turns by -5. Angles are tenths of a degree in a circle of 3600, so 0
    // - 5 wraps to 3595.
    drag(again, {again + QPoint(-3, 0)}, Qt::RightButton);
    EXPECT_EQ(label.Angle, 3595);

    // Past 900 the text folds so it never reads upside down.
    label.Angle = 900;
    label.fitAngle(label.Font);
    // At 900 the text stands upright and the box is taller than wide, so the upper and lower
    // halves now choose the direction.
    ASSERT_LT(label.Width, label.Height);
    const QPoint low(label.Left + 1, label.Top + label.Height - 2); // lower half: +5 below 2700
    // 900 + 5 = 905 lies past the fold, and half a turn of 1800 is added: 2705.
    drag(low, {low + QPoint(0, 3)}, Qt::RightButton);
    EXPECT_EQ(label.Angle, 2705);
}

TEST_F(LabelDragging, NoTurningWhileEditingAndNoPressWhileAnOrderDialogShows) {
    TMyContourLabel label(tavrel::app::Session::current().graph().graphDrawState);
    label.Angle = 0;
    addLabel(&label, 100, 100, QStringLiteral("5"));
    label.fitAngle(label.Font);
    tavrel::app::Session::current().graphDrawState().labelEditing = true;
    // Nine pixels would be plenty to turn the label, as three are enough in the turning test, so
    // the unchanged angle is due to labelEditing.
    drag(QPoint(101, 101), {QPoint(110, 101)}, Qt::RightButton);
    EXPECT_EQ(label.Angle, 0);
    tavrel::app::Session::current().graphDrawState().labelEditing = false;

    TMyLabel plain;
    addLabel(&plain, 300, 300, QStringLiteral("Free text"));
    tavrel::app::Session::current().graphDrawState().orderDialogOpen = true;
    drag(QPoint(302, 302), {QPoint(352, 302)});
    EXPECT_EQ(plain.Left, 300);
    tavrel::app::Session::current().graphDrawState().orderDialogOpen = false;
    // The first press after a legend double click is swallowed too.
    tavrel::app::Session::current().graphDrawState().legendEditPending = true;
    // This flag works once: the press is ignored and clears it, unlike orderDialogOpen, which the
    // test has to reset itself.
    drag(QPoint(302, 302), {QPoint(352, 302)});
    EXPECT_EQ(plain.Left, 300);
    EXPECT_FALSE(tavrel::app::Session::current().graphDrawState().legendEditPending);
}

TEST_F(LabelDragging, DoubleClickEditsInPlace) {
    // Owned by the host, which deletes it. Its Ctrl+C shortcut is taken away during an edit, so
    // the keys are free for the edit box, and is put back afterwards.
    auto* copy = new QAction(host.get());
    copy->setObjectName(QStringLiteral("Copy2Clipboard"));
    copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    TMyLabel label;
    addLabel(&label, 60, 40, QStringLiteral("Axis 2"));
    mouse(QEvent::MouseButtonDblClick, QPoint(62, 42), Qt::LeftButton, Qt::LeftButton);
    QLineEdit* edit = LabelDragController::instance().editBox(host.get());
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(tavrel::app::Session::current().graphDrawState().labelEditing);
    EXPECT_EQ(edit->text(), QStringLiteral("Axis 2"));
    // The box starts two pixels left of the label: 60 - 2 = 58.
    EXPECT_EQ(edit->x(), 58);
    EXPECT_TRUE(copy->shortcut().isEmpty());

    // Escape keeps the old text and gives Ctrl+C back.
    edit->setText(QStringLiteral("changed"));
    key(edit, Qt::Key_Escape);
    EXPECT_EQ(label.text(), QStringLiteral("Axis 2"));
    EXPECT_FALSE(tavrel::app::Session::current().graphDrawState().labelEditing);
    EXPECT_EQ(copy->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    EXPECT_EQ(edited, nullptr);

    // Enter commits and tells the window.
    mouse(QEvent::MouseButtonDblClick, QPoint(62, 42), Qt::LeftButton, Qt::LeftButton);
    // Uses the pointer from the first double click, so the host must keep one edit box and reuse
    // it for later edits.
    edit->setText(QStringLiteral("Moisture"));
    key(edit, Qt::Key_Return);
    EXPECT_EQ(label.text(), QStringLiteral("Moisture"));
    // The Escape above left this null, so the value can come from this commit alone.
    EXPECT_EQ(edited, &label);
    EXPECT_FALSE(edit->isVisible());
}

TEST_F(LabelDragging, DoubleClickDuringADragOpensNoEditBox) {
    TMyLabel label;
    addLabel(&label, 60, 40, QStringLiteral("Title"));
    // Set by hand to stand for a drag in progress, without sending the press and moves.
    tavrel::app::Session::current().graphDrawState().labelDragging = true;
    mouse(QEvent::MouseButtonDblClick, QPoint(62, 42), Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(tavrel::app::Session::current().graphDrawState().labelEditing);
    QLineEdit* edit = LabelDragController::instance().editBox(host.get());
    // The box may not exist yet or may exist hidden; both count as not opened.
    EXPECT_TRUE(edit == nullptr || !edit->isVisible());
}

TEST_F(LabelDragging, VerticalLabelEditBoxEndsAtTheLabelsRightEdge) {
    TMyVerticalLabel label;
    label.Left = 100;
    label.Top = 100;
    label.Width = 20;
    label.Height = 60;
    label.TextLength = 60;
    label.setText(QStringLiteral("Axis 2 title"));
    label.Visible = true;
    // Registers directly instead of through the fixture helper, because the box size and text
    // length are fixed by hand for the arithmetic below.
    LabelDragController::instance().addLabel(host.get(), &label);
    mouse(QEvent::MouseButtonDblClick, QPoint(105, 130), Qt::LeftButton, Qt::LeftButton);
    QLineEdit* edit = LabelDragController::instance().editBox(host.get());
    ASSERT_NE(edit, nullptr);
    // The right edge is 100 + 20 = 120, and the box reaches back from it by the text length of 60,
    // so it starts at 60, well left of the label.
    EXPECT_EQ(edit->x(), 100 + 20 - 60);
    // The text length of 60 plus 8 pixels of room.
    EXPECT_EQ(edit->width(), 68);
    key(edit, Qt::Key_Escape);
}

TEST_F(LabelDragging, AHostDragsAndEditsInItsOwnDrawState) {
    GraphDrawState own;
    QWidget other;
    other.resize(300, 200);
    LabelDragController::HostOptions options;
    // Axis pair and edit callbacks are left at their defaults, so a host must work with a draw
    // state alone.
    options.drawState = &own;
    LabelDragController::instance().registerHost(&other, options);
    TMyLabel label;
    label.Left = 40;
    label.Top = 40;
    label.setText(QStringLiteral("Own title"));
    label.Visible = true;
    LabelDragController::instance().addLabel(&other, &label);
    auto send = [&other](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(p), QPointF(other.mapToGlobal(p)), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&other, &e);
    };
    const QPoint inside(43, 43);
    send(QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, inside + QPoint(20, 10), Qt::NoButton, Qt::LeftButton);
    // Checked between move and release, the only time the flag is up. The session's flag must stay
    // down, or dragging in one window would affect another.
    EXPECT_TRUE(own.labelDragging);
    EXPECT_FALSE(tavrel::app::Session::current().graphDrawState().labelDragging);
    send(QEvent::MouseButtonRelease, inside + QPoint(20, 10), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(own.labelDragging);
    EXPECT_EQ(label.Left, 60);

    // The label now sits at (60, 50), so this is again 3 pixels inside its corner.
    const QPoint moved(63, 53);
    send(QEvent::MouseButtonDblClick, moved, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(own.labelEditing);
    EXPECT_FALSE(tavrel::app::Session::current().graphDrawState().labelEditing);
    ASSERT_NE(LabelDragController::instance().editBox(&other), nullptr);
    key(LabelDragController::instance().editBox(&other), Qt::Key_Escape);
    EXPECT_FALSE(own.labelEditing);
    // TearDown unregisters just the fixture's host, so this one has to leave before `other`, `own`
    // and the label go out of scope.
    LabelDragController::instance().unregisterHost(&other);
}
