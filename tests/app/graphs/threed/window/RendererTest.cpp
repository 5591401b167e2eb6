#include "graphs/threed/TOrdination3DRenderer.h"

#include "graphs/threed/core/TOrdination3DScene.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace graphs;

namespace {

constexpr TColor kRed = 0x0000FF;  // red in the low byte
constexpr TColor kGrey = 0xC0C0C0; // background

} // namespace

TEST(Ordination3DRenderer, ASolidCubeShowsItsColourAtItsProjectedCentreAndTheBackgroundAtTheCorners) {
    TOrdination3DRenderer renderer;
    if (!renderer.Ready())
        GTEST_SKIP() << renderer.Error().toStdString();
    const GlPoint centre{0.1f, 0.0f, -0.2f};
    ASSERT_TRUE(renderer.Compile([&](TSceneSink& sink) {
        sink.Color(kRed);
        DrawSceneSymbol(sink, 1, centre, {0.1f, 0.1f, 0.1f});
        return true;
    }));
    const TOrdination3DCamera camera;
    const QSize size(320, 240);
    const QImage image = renderer.Render(camera, size, kGrey);
    ASSERT_EQ(image.size(), size);
    const auto at = renderer.Project(camera, size, {centre});
    ASSERT_TRUE(at[0].has_value());
    const QPoint p(static_cast<int>(std::lround(at[0]->x())), static_cast<int>(std::lround(at[0]->y())));
    ASSERT_TRUE(image.rect().contains(p));
    EXPECT_EQ(image.pixel(p), qRgb(255, 0, 0));
    for (QPoint corner : {QPoint(0, 0), QPoint(319, 0), QPoint(0, 239), QPoint(319, 239)})
        EXPECT_EQ(image.pixel(corner), qRgb(192, 192, 192)) << corner.x() << "," << corner.y();
    // A second frame from the same list, turned, still shows the cube.
    TOrdination3DCamera turned;
    turned.HorizontalAngle = 135;
    const QImage other = renderer.Render(turned, size, kGrey);
    const auto moved = renderer.Project(turned, size, {centre});
    ASSERT_TRUE(moved[0].has_value());
    EXPECT_EQ(other.pixel(static_cast<int>(std::lround(moved[0]->x())),
                          static_cast<int>(std::lround(moved[0]->y()))),
              qRgb(255, 0, 0));
}

TEST(Ordination3DRenderer, FeedbackGivesNoPositionForAnAnchorBeyondTheFarPlane) {
    TOrdination3DRenderer renderer;
    if (!renderer.Ready())
        GTEST_SKIP() << renderer.Error().toStdString();
    const TOrdination3DCamera camera;
    const QSize size(200, 200);
    // The middle anchor lies far behind the box, beyond the far plane.
    const auto at = renderer.Project(camera, size, {{-0.5f, 0, 0}, {0, 0, -40.0f}, {0.5f, 0, 0}});
    ASSERT_EQ(at.size(), 3u);
    ASSERT_TRUE(at[0].has_value());
    EXPECT_FALSE(at[1].has_value());
    ASSERT_TRUE(at[2].has_value());
    // Each keeps its own place: the left anchor left of the right one.
    EXPECT_LT(at[0]->x(), at[2]->x());
    // Many more anchors than the first buffer holds: it grows, none is lost.
    std::vector<GlPoint> many(5000, GlPoint{0, 0, 0});
    many.back() = {0.5f, 0, 0};
    const auto all = renderer.Project(camera, size, many);
    for (const auto& p : all)
        ASSERT_TRUE(p.has_value());
    EXPECT_DOUBLE_EQ(all.back()->x(), at[2]->x());
}

TEST(Ordination3DRenderer, AnAnchorInsideASolidCubeIsBehindItsFrontFacesButNotBesideIt) {
    TOrdination3DRenderer renderer;
    if (!renderer.Ready())
        GTEST_SKIP() << renderer.Error().toStdString();
    const GlPoint centre{0.0f, 0.0f, 0.0f};
    ASSERT_TRUE(renderer.Compile([&](TSceneSink& sink) {
        sink.Color(kRed);
        DrawSceneSymbol(sink, 1, centre, {0.2f, 0.2f, 0.2f});
        return true;
    }));
    const TOrdination3DCamera camera;
    const QSize size(320, 240);
    (void)renderer.Render(camera, size, kGrey);
    // The centre lies at least the half edge 0.2 behind the nearest face
    // and at most the half diagonal 0.35: hidden for margins below 0.2,
    // shown for margins above 0.35. Beside the cube nothing is drawn.
    const std::vector<GlPoint> anchors = {centre, {0.9f, 0.0f, 0.0f}};
    struct Case {
        float margin;
        bool centreBehind;
    } cases[] = {{0.01f, true}, {0.15f, true}, {0.4f, false}};
    for (const Case& c : cases) {
        const auto behind = renderer.Behind(camera, size, anchors, c.margin);
        ASSERT_EQ(behind.size(), 2u);
        EXPECT_EQ(behind[0], c.centreBehind) << c.margin;
        EXPECT_FALSE(behind[1]) << c.margin;
    }
}
