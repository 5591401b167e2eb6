// Tall set-up dialogs on a low screen: placed at the top of the work area,
// as high as it, wider by a scroll bar, centred across, and scrolling.
#include "options/SetupDialog.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

// A set-up dialog whose controls need `height` pixels.
class ProbeDialog : public SetupDialog {
  public:
    explicit ProbeDialog(int height)
        : SetupDialog(QStringLiteral("Probe Setup"), help::Contents, DefaultsKind::Single) {
        auto* tall = new QWidget(this);
        tall->setMinimumSize(300, height);
        body()->addWidget(tall);
    }
};

} // namespace

TEST(FitToScreen, GeometryOfADialogTallerThanTheWorkArea) {
    struct Case {
        QSize dialog;
        QRect work;
        int thumb;
        QRect expected; // null: left as it is
    };
    const Case cases[] = {
        {{400, 900}, {0, 0, 1024, 768}, 16, {304, 0, 416, 768}},
        {{400, 900}, {100, 30, 1024, 700}, 17, {403, 30, 417, 700}}, // a work area off the origin
        {{400, 768}, {0, 0, 1024, 768}, 16, {}},                     // exactly as high: fits
        {{400, 300}, {0, 0, 1024, 768}, 16, {}},
        {{1100, 900}, {0, 0, 1024, 768}, 16, {-46, 0, 1116, 768}}, // wider than the screen too
    };
    for (const Case& c : cases)
        EXPECT_EQ(SetupDialog::FittedGeometry(c.dialog, c.work, c.thumb), c.expected)
            << c.dialog.width() << "x" << c.dialog.height();
}

TEST(FitToScreen, ATallDialogScrollsInsideTheWorkArea) {
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    ProbeDialog probe(work.height() + 400);
    probe.adjustSize();
    const int naturalWidth = probe.width();
    ASSERT_TRUE(probe.FitToScreen());
    const int thumb = probe.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &probe);
    const QRect frame = probe.frameGeometry();
    EXPECT_EQ(frame.top(), work.top());
    EXPECT_EQ(frame.height(), work.height());
    EXPECT_EQ(probe.width(), naturalWidth + thumb);
    EXPECT_LE(std::abs(frame.left() - (work.left() + (work.width() - frame.width()) / 2)), 1);
    auto* scroll = probe.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // Shown, it stays where it was put and the controls scroll.
    probe.show();
    QGuiApplication::processEvents();
    EXPECT_EQ(probe.frameGeometry().top(), work.top());
    EXPECT_EQ(probe.frameGeometry().height(), work.height());
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    probe.hide();
}

TEST(FitToScreen, ADialogThatFitsIsLeftAlone) {
    ProbeDialog probe(100);
    EXPECT_FALSE(probe.FitToScreen());
    EXPECT_EQ(probe.findChild<QScrollArea*>(), nullptr);
}
