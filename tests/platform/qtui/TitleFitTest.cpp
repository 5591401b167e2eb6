// Titles shortened for a frame too narrow for them: cut at their end, at a
// word, never below their first two words.
#include "platform/TitleFit.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

const QChar Ellipsis(0x2026);

TEST(TitleFit, TheTitleBarFollowsTheTitleWithTheProgramsName) {
    ASSERT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Tavrel"));
    EXPECT_EQ(platform::titleBarText(QStringLiteral("DCA Setup")), QStringLiteral("DCA Setup \u2014 Tavrel"));
    EXPECT_EQ(platform::titleBarText(QStringLiteral("Tavrel")), QStringLiteral("Tavrel"));
    EXPECT_EQ(platform::titleBarText(QString()), QStringLiteral("Tavrel"));
}

TEST(TitleFit, ShortenedTitlesKeepWholeWordsAndNeverFewerThanTwo) {
    const QString viewer = QStringLiteral("Animation Viewer - turn.gif");
    const QString joint = QStringLiteral("Joint Plot Cutoff And Vector Scaling");
    const struct {
        QString title;
        int width;
        QString shown;
    } cases[] = {
        // Wide enough: whole.
        {joint, platform::titleWidth(joint), joint},
        // One pixel short: the last word goes.
        {joint, platform::titleWidth(joint) - 1, QStringLiteral("Joint Plot Cutoff And Vector") + Ellipsis},
        // Room for three words of the viewer's: the dash that ended them
        // goes too.
        {viewer, platform::titleWidth(QStringLiteral("Animation Viewer -") + Ellipsis),
         QStringLiteral("Animation Viewer") + Ellipsis},
        // No room at all: the first two words stay.
        {joint, 0, QStringLiteral("Joint Plot") + Ellipsis},
        {viewer, 0, QStringLiteral("Animation Viewer") + Ellipsis},
        // Two words or one: nothing to shorten.
        {QStringLiteral("Animation Viewer"), 0, QStringLiteral("Animation Viewer")},
        {QStringLiteral("About"), 0, QStringLiteral("About")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString() + " at " + std::to_string(c.width));
        EXPECT_EQ(platform::titleShortenedFor(c.title, c.width), c.shown);
    }
}

} // namespace
