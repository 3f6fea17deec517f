// The start-up services through the bridge: the splash's end reaches every
// handler on the main thread, and a screen that may turn is held in portrait
// for the splash and given back its orientation afterwards.
#include "platform/lumo_ads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/plugin_stand_in.h"

namespace {

using O = ScreenOrientation;

class Services : public ::testing::Test {
 protected:
  Services() : engine_(config()) {}
  ~Services() override { engine::resetLogOnce(); }
  static engine::EngineConfig config() {
    engine::EngineConfig c;
    c.assetsDir = PLAYROOM_SOURCE_DIR "/assets";
    return c;
  }
  void frame() { engine_.frame(1 / 60.f); }
  // Runs until the splash has ended and its handlers have run.
  void throughTheSplash(const bool& done) {
    for (int i = 0; i < 600 && !done; ++i) frame();
    ASSERT_TRUE(done) << "the splash never ended";
  }
  engine::Engine engine_;
};

TEST_F(Services, EveryHandlerRunsOnceWhenTheSplashEnds) {
  LumoAds& ads = LumoAds::Instance();
  int first = 0, second = 0, added = 0;
  bool done = false;
  ads.onSplashCompleteCallback.push_back([&] { ++first; });
  ads.onSplashCompleteCallback.push_back([&] {
    ++second;
    done = true;
    // Added while the handlers run: for a later splash, not this one.
    LumoAds::Instance().onSplashCompleteCallback.push_back([&] { ++added; });
  });
  ads.Init(true, true, "huawei");
  frame();
  EXPECT_NE(engine_.service<plugin::StandIn>().screen("splash"), nullptr);
  EXPECT_EQ(first + second, 0) << "not before the splash has ended";
  throughTheSplash(done);
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(added, 0);
}

struct TurnCase {
  const char* name;
  O start;
  AutorotatePermissions allowed;
  std::vector<O> steps;  // every orientation set, in order, through the splash
};

class HeldInPortrait : public Services, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(HeldInPortrait, ForTheSplashThenGivenBack) {
  ScreenOrientationState& screen = engine_.service<ScreenOrientationState>();
  screen.setOrientation(GetParam().start);
  screen.autorotate = GetParam().allowed;
  std::vector<O> steps;
  screen.onOrientationSet = [&](O o) { steps.push_back(o); };

  bool done = false;
  LumoAds& ads = LumoAds::Instance();
  ads.onSplashCompleteCallback.push_back([&] {
    done = true;
    EXPECT_EQ(screen.orientation(), GetParam().start) << "given back before the handlers run";
  });
  ads.Init(true, true, "huawei");
  EXPECT_EQ(screen.orientation(), O::Portrait) << "held in portrait for the splash";
  throughTheSplash(done);
  EXPECT_EQ(steps, GetParam().steps);
  EXPECT_EQ(screen.orientation(), GetParam().start);
  EXPECT_EQ(screen.autorotate, GetParam().allowed);
}

constexpr AutorotatePermissions kPortraitOnly{true, false, false, false};
constexpr AutorotatePermissions kAll{true, true, true, true};
constexpr AutorotatePermissions kLandscapeOnly{false, false, true, true};
constexpr AutorotatePermissions kUpsideDownAndLandscape{false, true, true, true};

INSTANTIATE_TEST_SUITE_P(
    Orientations, HeldInPortrait,
    ::testing::Values(
        TurnCase{"portrait", O::Portrait, kPortraitOnly, {}},
        TurnCase{"landscapeLeft", O::LandscapeLeft, kPortraitOnly, {O::Portrait, O::LandscapeLeft}},
        TurnCase{"landscapeRight", O::LandscapeRight, kAll, {O::Portrait, O::LandscapeRight}},
        TurnCase{"autoRotation", O::AutoRotation, kAll, {O::Portrait, O::AutoRotation}},
        // A turning screen that may not be portrait must leave portrait first.
        TurnCase{"autoRotationLandscapeOnly",
                 O::AutoRotation,
                 kLandscapeOnly,
                 {O::Portrait, O::LandscapeLeft, O::AutoRotation}},
        TurnCase{"autoRotationUpsideDown",
                 O::AutoRotation,
                 kUpsideDownAndLandscape,
                 {O::Portrait, O::AutoRotation}},
        TurnCase{"unknown", O::Unknown, kPortraitOnly, {O::Portrait, O::Unknown}}),
    [](const auto& info) { return std::string(info.param.name); });

// A second start while the splash shows (the boot scene loaded again) finds
// the screen already held in portrait; what the splash's end gives back is
// still what the first start found.
TEST_F(Services, ASecondStartDuringTheSplashGivesBackWhatTheFirstFound) {
  ScreenOrientationState& screen = engine_.service<ScreenOrientationState>();
  screen.setOrientation(O::LandscapeRight);
  screen.autorotate = kAll;
  bool done = false;
  LumoAds& ads = LumoAds::Instance();
  ads.onSplashCompleteCallback.push_back([&] { done = true; });
  ads.Init(true, true, "huawei");
  frame();
  ads.Init(true, true, "huawei");
  EXPECT_EQ(screen.orientation(), O::Portrait);
  throughTheSplash(done);
  EXPECT_EQ(screen.orientation(), O::LandscapeRight);
  EXPECT_EQ(screen.autorotate, kAll);
}

TEST_F(Services, AnErrorFromThePluginIsLoggedOnOneLineAndHandedOn) {
  LumoAds& ads = LumoAds::Instance();
  std::vector<std::string> errors;
  ads.onErrorCallback = [&](const std::string& m) { errors.push_back(m); };
  std::vector<std::string> logs;
  engine::ScopedLogSink sink([&](engine::LogLevel, std::string_view t) { logs.emplace_back(t); });
  ads.listener()->OnError("no network\nsecond line");
  EXPECT_TRUE(errors.empty()) << "waits for the main thread's frame";
  frame();
  EXPECT_EQ(errors, std::vector<std::string>{"no network\nsecond line"});
  ASSERT_FALSE(logs.empty());
  EXPECT_EQ(logs.back().find('\n'), std::string::npos) << "one log line";
}

}  // namespace
