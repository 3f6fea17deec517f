// Closing the window: the boot and the title quit at once, a game or the
// menu asks the grown-ups' gate first, and in kiosk mode everything does;
// only a passed gate quits.
#include "navigation/close_request.h"

#include <gtest/gtest.h>

#include "framework/grown_up_gate.h"
#include "framework/testing/gate_steps.h"
#include "navigation/testing/nav_fixture.h"

namespace {

using nav_testing::NavFixture;

struct NeedsCase {
  const char* scene;
  bool kiosk;
  bool gate;
};

TEST(CloseNeedsGate, AGameOrTheMenuAsksAndAKioskAlwaysAsks) {
  const NeedsCase cases[] = {
      {"Boot", false, false},   {"Start", false, false}, {"MenuGame", false, true},
      {"10", false, true},      {"Boot", true, true},    {"Start", true, true},
      {"MenuGame", true, true}, {"47", true, true},
  };
  for (const NeedsCase& c : cases)
    EXPECT_EQ(closeNeedsGate(c.scene, c.kiosk), c.gate) << c.scene << (c.kiosk ? " kiosk" : "");
}

using CloseTest = NavFixture;

TEST_F(CloseTest, OnTheTitleTheWindowClosesAtOnce) {
  start();
  enter("Start");
  EXPECT_EQ(requestClose(/*kiosk=*/false), CloseAnswer::Quit);
  EXPECT_TRUE(engine().quitRequested());
  EXPECT_EQ(GrownUpGate::Showing(), nullptr);
}

struct GateCase {
  const char* name;
  const char* scene;
  bool kiosk;
  engine::DeviceType device;
};

class CloseThroughGate : public NavFixture, public ::testing::WithParamInterface<GateCase> {};

TEST_P(CloseThroughGate, OnlyAGrownUpPassingTheGateQuits) {
  start({.device = GetParam().device});
  enter(GetParam().scene);
  EXPECT_EQ(requestClose(GetParam().kiosk), CloseAnswer::Gate);
  frame();
  EXPECT_FALSE(engine().quitRequested());
  framework_testing::GateSteps steps(engine());
  ASSERT_NE(steps.gate(), nullptr);
  // A child's tap on the backdrop closes the gate; the app goes on.
  steps.tap(steps.backdropPoint());
  EXPECT_EQ(steps.gate(), nullptr);
  frames(30);
  EXPECT_FALSE(engine().quitRequested());
  EXPECT_EQ(engine().scenes().activeName(), GetParam().scene);
  // Asked again, the grown-up passes it and the app quits.
  EXPECT_EQ(requestClose(GetParam().kiosk), CloseAnswer::Gate);
  frame();
  EXPECT_TRUE(steps.pass());
  EXPECT_TRUE(engine().quitRequested());
}

INSTANTIATE_TEST_SUITE_P(
    Close, CloseThroughGate,
    ::testing::Values(GateCase{"Menu", "MenuGame", false, engine::DeviceType::Desktop},
                      GateCase{"MenuHandheld", "MenuGame", false, engine::DeviceType::Handheld},
                      GateCase{"KioskTitle", "Start", true, engine::DeviceType::Desktop},
                      GateCase{"KioskMenu", "MenuGame", true, engine::DeviceType::Handheld}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloseTest, AClosePressedAgainWhileTheGateShowsKeepsOneGate) {
  start();
  enter("MenuGame");
  requestClose(false);
  requestClose(false);
  frame();
  int gates = 0;
  for (auto& r : world().keptRoots()) gates += r->name() == "GrownUpGate" && !r->destroyed();
  EXPECT_EQ(gates, 1);
  EXPECT_FALSE(engine().quitRequested());
}

}  // namespace
