// The pointer trail in scene 44: a point a frame while held, the drain
// after the release, the points under the pointer (on what the ray meets,
// and on the play plane where it meets nothing), a cancelled touch, and a
// press on the in-game bar.
#include "games/44/dao_guang.h"

#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/object.h"
#include "framework/game_manager.h"
#include "framework/take_event.h"
#include "games/testing/play_through.h"

namespace {

using engine::DeviceType;
using engine::Vec2;
using engine::Vec3;
using framework_testing::Screen;

class Trail : public games_testing::GameFixture {
 protected:
  void start(Screen s = {1080, 1920, DeviceType::Handheld}) {
    trail = open<DaoGuang>("44", s);
    ASSERT_NE(trail, nullptr);
    ASSERT_NE(trail->line.get(), nullptr);
  }
  size_t points() const { return trail->linepos.size(); }
  DaoGuang* trail = nullptr;
};

TEST_F(Trail, GrowsAPointAFrameWhileHeldAndDrainsAboutATenthOfASecondAfter) {
  start();
  EXPECT_EQ(points(), 0u);
  Vec2 p{300, 900};
  press(p);
  frame();
  EXPECT_TRUE(trail->isclick);
  EXPECT_EQ(points(), 1u);
  // A point a frame until the first ones are a tenth of a second old.
  for (size_t n = 2; n <= 5; ++n) {
    p.x += 20;
    moveTo(p);
    frame();
    EXPECT_EQ(points(), n);
  }
  // Then as many go as come: the trail holds about 0.1 s of frames.
  for (int k = 0; k < 30; ++k) {
    p.x += 10;
    moveTo(p);
    frame();
    EXPECT_GE(points(), 5u) << k;
    EXPECT_LE(points(), 8u) << k;
  }
  // The line shows the trail as this frame's step left it, before the
  // oldest point of the frame went.
  ASSERT_GE(trail->line->positionCount(), static_cast<int>(points()));
  EXPECT_LE(trail->line->positionCount(), static_cast<int>(points()) + 1);
  EXPECT_EQ(trail->line->getPosition(trail->line->positionCount() - 1), trail->linepos.back());
  EXPECT_NEAR(trail->linepos.back().x, p.x - 540, 0.5) << "the newest point is the finger's";
  release(p);
  frame();
  EXPECT_FALSE(trail->isclick);
  const size_t atRelease = points();
  runFor(0.05f);
  EXPECT_GT(points(), 0u);
  EXPECT_LT(points(), atRelease);
  runFor(0.08f);
  EXPECT_EQ(points(), 0u) << "drained";
  EXPECT_EQ(trail->line->positionCount(), 0);
  // Nothing held: nothing is added.
  runFor(1);
  EXPECT_EQ(points(), 0u);
}

TEST_F(Trail, ANewStrokeKeepsItsFirstPointsForATenthOfASecond) {
  start();
  // A stroke held for a while, let go, and drained.
  press({300, 900});
  frame();
  for (int k = 1; k <= 20; ++k) {
    moveTo({300 + k * 10.f, 900});
    frame();
  }
  release({500, 900});
  runFor(0.15f);
  ASSERT_EQ(points(), 0u);
  // The next press a moment later: its point lives its full tenth.
  press({700, 400});
  frame();
  for (int k = 1; k <= 4; ++k) {
    moveTo({700, 400 + k * 10.f});
    frame();
    EXPECT_EQ(points(), static_cast<size_t>(k + 1)) << "frame " << k;
  }
  EXPECT_NEAR(trail->linepos.front().x, 160, 0.5) << "the press's own point is first";
}

TEST_F(Trail, PointsLieNearerTheViewerThanWhatTheRayMeets) {
  start();
  for (Vec2 p : {Vec2{540, 960}, Vec2{100, 200}, Vec2{1000, 1800}}) {
    SCOPED_TRACE(p.x);
    press(p);
    frame();
    ASSERT_FALSE(trail->linepos.empty());
    const Vec3 last = trail->linepos.back();
    EXPECT_NEAR(last.x, p.x - 540, 0.5);
    EXPECT_NEAR(last.y, p.y - 960, 0.5);
    EXPECT_NEAR(trail->hit.point.z, 50, 0.6) << "the night sky's collider";
    EXPECT_NEAR(last.z, trail->hit.point.z - DaoGuang::kLift, 1e-3);
    release(p);
    runFor(0.2f);
  }
}

TEST_F(Trail, WhereTheRayMeetsNothingTheTrailStaysUnderThePointer) {
  start();
  world().find("night")->setActive(false);
  const Vec2 p{900, 300};
  press(p);
  frame();
  ASSERT_EQ(points(), 1u);
  const Vec3 q = trail->linepos.back();
  EXPECT_NEAR(q.x, 360, 0.5) << "not the origin";
  EXPECT_NEAR(q.y, -660, 0.5);
  EXPECT_NEAR(q.z, trail->playPlane - DaoGuang::kLift, 1e-3);
  moveTo({950, 350});
  frame();
  EXPECT_NEAR(trail->linepos.back().x, 410, 0.5);
  EXPECT_NEAR(trail->linepos.back().y, -610, 0.5);
}

TEST_F(Trail, ACancelledTouchEndsTheTrail) {
  start();
  press({400, 800});
  frame();
  moveTo({500, 800});
  frame();
  engine().input().touchCancel(0, {500, 800});
  frame();
  EXPECT_FALSE(trail->isclick);
  runFor(0.2f);
  EXPECT_EQ(points(), 0u) << "no trail left growing on its own";
}

TEST_F(Trail, APressOnTheBarDrawsNothing) {
  start();
  std::optional<engine::Rect> bar = barScreenRect();
  ASSERT_TRUE(bar.has_value());
  const Vec2 p{bar->x + 10, bar->y + bar->h / 2};
  press(p);
  frame();
  EXPECT_FALSE(trail->isclick);
  EXPECT_EQ(points(), 0u);
  release(p);
  frame();
}

}  // namespace
