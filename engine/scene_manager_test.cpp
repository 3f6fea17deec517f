// The scene manager's switch step: hooks that run after the old scene's
// last frame, and background loads on the game clock.
#include "engine/scene_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/testing/temp_dir.h"
#include "engine/world.h"

namespace engine {
namespace {

// Notes its first start, to tell whether a scene has begun.
class Starter : public Component {
  ENGINE_COMPONENT(Starter, Component)
 public:
  static inline std::vector<std::string> started;
  static void describe(TypeBuilder<Starter>&) {}

 protected:
  void start() override { started.push_back(object()->name()); }
};
ENGINE_REGISTER_COMPONENT(Starter)

class SceneManagerTest : public ::testing::Test {
 protected:
  SceneManagerTest() {
    for (const char* name : {"first", "second", "third"})
      dir.write(std::string("Scenes/") + name + ".json",
                std::string(R"({"objects": [{"name": ")") + name +
                    R"(", "components": [{"type": "Starter"}]}]})");
    dir.write("Scenes/broken.json", "{ not json");
    EngineConfig c;
    c.assetsDir = dir.path();
    engine = std::make_unique<Engine>(c);
    Starter::started.clear();
  }
  SceneManager& scenes() { return engine->scenes(); }
  void frame() { engine->frame(1 / 60.f); }

  testing::TempDir dir;
  std::unique_ptr<Engine> engine;
};

TEST_F(SceneManagerTest, SwitchHooksRunAfterTheOldScenesLastFrameAndBeforeTheNewOneStarts) {
  ASSERT_TRUE(scenes().loadNow("first"));
  frame();
  std::vector<std::string> seen;
  int id = scenes().addSwitchHook([&](const std::string& from, const std::string& to) {
    seen.push_back(from + ">" + to + (engine->world().find(from) ? " old there" : " old gone") +
                   (Starter::started.back() == from ? ", new not started" : ", new started"));
  });
  scenes().load("second");
  EXPECT_EQ(seen, std::vector<std::string>{}) << "nothing before the switch step";
  frame();
  EXPECT_EQ(seen, std::vector<std::string>{"first>second old there, new not started"});
  EXPECT_EQ(Starter::started.back(), "second");

  scenes().load("broken");
  frame();
  EXPECT_EQ(seen.size(), 1u) << "a load that fails switches nothing";
  EXPECT_EQ(scenes().activeName(), "second");

  scenes().removeSwitchHook(id);
  // A hook that removes a later one before its turn: that one is not called.
  int later = 0;
  int remover = scenes().addSwitchHook([&](const std::string&, const std::string&) {
    scenes().removeSwitchHook(later);
    seen.push_back("removed the later one");
  });
  later = scenes().addSwitchHook(
      [&](const std::string&, const std::string&) { seen.push_back("never"); });
  scenes().load("third");
  frame();
  EXPECT_EQ(scenes().activeName(), "third");
  EXPECT_EQ(seen, (std::vector<std::string>{"first>second old there, new not started",
                                            "removed the later one"}))
      << "the first hook was removed, and the later one before its turn";

  scenes().removeSwitchHook(remover);
  scenes().load("first");
  frame();
  EXPECT_EQ(seen.size(), 2u) << "no hooks left";
}

TEST_F(SceneManagerTest, OnTheGameClockABackgroundLoadSwitchesAtTheNextFrame) {
  struct Case {
    const char* how;
    std::function<void(SceneManager&)> ask;
    const char* winner;
  };
  const Case cases[] = {
      {"loadAsync", [](SceneManager& s) { s.loadAsync("second"); }, "second"},
      {"load after loadAsync", [](SceneManager& s) { s.loadAsync("second"), s.load("third"); },
       "third"},
      {"loadAsync after loadAsync",
       [](SceneManager& s) { s.loadAsync("second"), s.loadAsync("third"); }, "third"},
  };
  scenes().setBackgroundLoadsOnGameClock(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ASSERT_TRUE(scenes().loadNow("first"));
    std::vector<std::string> switches;
    int id = scenes().addSwitchHook(
        [&](const std::string&, const std::string& to) { switches.push_back(to); });
    c.ask(scenes());
    EXPECT_EQ(scenes().activeName(), "first") << "the running scene goes on until the switch step";
    frame();
    EXPECT_EQ(scenes().activeName(), c.winner)
        << "switched in the first frame, however slow the worker";
    EXPECT_FALSE(scenes().loading());
    EXPECT_EQ(switches, std::vector<std::string>{c.winner});
    scenes().removeSwitchHook(id);
  }
}

}  // namespace
}  // namespace engine
