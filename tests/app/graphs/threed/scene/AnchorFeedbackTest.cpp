/*
 * Feeds hand-made OpenGL feedback buffers to AnchorFeedback::Parse and checks which anchors get a
 * window position. An anchor that was drawn leaves a point token with three coordinates, then a
 * pass-through token with its index; a clipped one leaves only the marker. Parse returns one
 * optional entry for each expected anchor, so a gap never shifts the positions behind it.
 */
#include "graphs/threed/core/AnchorFeedback.h"

#include <gtest/gtest.h>

using graphs::AnchorFeedback;

namespace {
constexpr float P = AnchorFeedback::PointToken;
constexpr float T = AnchorFeedback::PassThroughToken;
} // namespace

TEST(AnchorFeedback, EachAnchorKeepsItsOwnPositionWhenAnotherIsClipped) {
    struct Case {
        const char* name;
        std::vector<float> buffer;
        std::vector<bool> present;
    };
    // In "middle clipped", marker 1 follows marker 0 directly: the point before marker 0 is
    // already used up, so anchor 1 stays empty.
    const std::vector<Case> cases = {
        {"all back", {P, 1, 2, 0.5f, T, 0, P, 3, 4, 0.5f, T, 1}, {true, true}},
        {"middle clipped", {P, 1, 2, 0.5f, T, 0, T, 1, P, 5, 6, 0.2f, T, 2}, {true, false, true}},
        {"first clipped", {T, 0, P, 5, 6, 0.2f, T, 1}, {false, true}},
        {"other tokens between",
         {AnchorFeedback::PolygonToken,
          3,
          0,
          0,
          0,
          1,
          1,
          1,
          2,
          2,
          2,
          AnchorFeedback::LineToken,
          0,
          0,
          0,
          1,
          1,
          1,
          P,
          9,
          9,
          0,
          T,
          0},
         {true}},
        {"marker out of range ignored", {P, 1, 1, 0, T, 7}, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out =
            AnchorFeedback::Parse(c.buffer.data(), static_cast<int>(c.buffer.size()), c.present.size());
        ASSERT_EQ(out.size(), c.present.size());
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ(out[i].has_value(), c.present[i]) << i;
    }
    const std::vector<float> b = {P, 1, 2, 0.5f, T, 0, T, 1, P, 5, 6, 0.25f, T, 2};
    const auto out = AnchorFeedback::Parse(b.data(), static_cast<int>(b.size()), 3);
    EXPECT_EQ(*out[2], (graphs::WindowPosition{5, 6, 0.25f}));
}

TEST(AnchorFeedback, AnOverflowedOrCutBufferGivesNoWrongPositions) {
    const std::vector<float> b = {P, 1, 2, 0.5f, T, 0, P, 3, 4};
    // Overflow: OpenGL returns -1.
    for (auto p : AnchorFeedback::Parse(b.data(), -1, 2))
        EXPECT_FALSE(p.has_value());
    // A buffer cut inside a point, or inside a polygon's vertices.
    auto cut = AnchorFeedback::Parse(b.data(), static_cast<int>(b.size()), 2);
    EXPECT_TRUE(cut[0].has_value());
    EXPECT_FALSE(cut[1].has_value());
    // The polygon claims far more vertices than the buffer holds, so skipping it must stop at the
    // end.
    const std::vector<float> poly = {AnchorFeedback::PolygonToken, 1e9f, 0, 0};
    EXPECT_FALSE(AnchorFeedback::Parse(poly.data(), static_cast<int>(poly.size()), 1)[0].has_value());
    // The length of an unknown token is unknown too, so parsing stops there and the well-formed
    // point behind it is not taken.
    const std::vector<float> junk = {42, P, 1, 1, 1, T, 0};
    EXPECT_FALSE(AnchorFeedback::Parse(junk.data(), static_cast<int>(junk.size()), 1)[0].has_value());
}
