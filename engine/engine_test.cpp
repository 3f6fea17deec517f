// The engine context's shutdown: every object is released while the world,
// the scene manager and every service can still be reached.
#include "engine/engine.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A module state that counts how often it is made, and what reached it.
struct Tally {
  explicit Tally(Engine&) { ++made; }
  static inline int made = 0;
  static inline std::vector<std::string> reached;
};

// Asks the engine's parts for something as it goes, as a game's farewell
// log line or a sound stopping at the end does.
class Farewell : public Component {
  ENGINE_COMPONENT(Farewell, Component)
 public:
  std::string tag;
  bool readScene = false;     // asks the scene manager for the scene's name
  bool leaveSparkle = false;  // leaves a new object behind, as a last burst would

 protected:
  void onDestroy() override {
    Engine& e = Engine::get();
    std::string scene = readScene ? "/" + e.scenes().activeName() : "";
    e.service<Tally>().reached.push_back(tag + scene);
    if (leaveSparkle) world().createObject("sparkle")->addComponent<Farewell>()->tag = "sparkle";
  }
};
ENGINE_REGISTER_COMPONENT(Farewell)

class EngineShutdownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Tally::made = 0;
    Tally::reached.clear();
  }
};

TEST_F(EngineShutdownTest, ObjectsGoWhileTheSceneManagerAndServicesAreThere) {
  struct Case {
    const char* what;
    bool kept;
    bool readScene;
    bool leaveSparkle;
    std::vector<std::string> reached;
  };
  const Case cases[] = {
      {"a scene object reading the scene's name", false, true, false, {"piece/"}},
      {"a kept object reading the scene's name", true, true, false, {"piece/"}},
      {"a kept object leaving a sparkle in the scene", true, false, true, {"piece", "sparkle"}},
  };
  for (const Case& c : cases) {
    SetUp();
    {
      Engine engine{EngineConfig{}};
      engine.service<Tally>();
      Object* o = engine.world().createObject("piece");
      auto* f = o->addComponent<Farewell>();
      f->tag = "piece";
      f->readScene = c.readScene;
      f->leaveSparkle = c.leaveSparkle;
      if (c.kept) engine.world().keepAcrossLoads(o);
      engine.frame(1 / 60.f);
    }
    EXPECT_EQ(Tally::reached, c.reached) << c.what;
    EXPECT_EQ(Tally::made, 1) << c.what << ": the service was made again after it had gone";
  }
}

}  // namespace
}  // namespace engine
