// The framework as scene files use it: every component loads by its class
// name, a controller takes its reference size from the file, and one drag
// runs from the press on a piece to its drop on a target. Also the pointer
// overlay, which is only ever placed by scene data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text.h"
#include "framework/audio_manager.h"
#include "framework/effects.h"
#include "framework/game_manager.h"
#include "framework/get_hand.h"
#include "framework/take_event.h"
#include "framework/testing/scene_fixture.h"

namespace {

using engine::Object;
using engine::Vec2;
using framework_testing::SceneFixture;

// A feeding game in miniature: a tapped piece is remembered, a piece
// dropped on the lion is eaten. The lion lies above the food in the canvas,
// so the piece in hand does not hide it.
class FeedProbe : public TakeEvent {
  ENGINE_COMPONENT(FeedProbe, TakeEvent)
 public:
  std::vector<std::string> tapped;
  std::vector<std::string> eaten;
  void SetClick(Object* click) override { tapped.push_back(click->name()); }
  void SetClickOver(Object*) override {}
  void MoveEnd(Object* click) override {
    if (Object* target = GetMovePos(click->anchoredPosition()); target && target->name() == "lion")
      eaten.push_back(click->name());
  }
  void FatherUpdate() override {}
};
ENGINE_REGISTER_COMPONENT(FeedProbe)

const char* kFeedScene = R"({
  "objects": [
    {"name": "Game", "components": [{"type": "FeedProbe", "screensetsize": [1080, 1920]}]},
    {"name": "Canvas", "rect": {"sizeDelta": [1080, 1920]},
     "components": [
       {"type": "Canvas", "renderMode": "overlay"},
       {"type": "CanvasScaler", "referenceResolution": [1080, 1920]},
       {"type": "ScreenAudoChange"},
       {"type": "GraphicRaycaster"}],
     "children": [
       {"name": "meat", "rect": {"anchoredPosition": [-300, -500], "sizeDelta": [200, 200]},
        "components": [{"type": "Image"}, {"type": "GetClick"}, {"type": "GetMoveToPos"}]},
       {"name": "plate", "rect": {"anchoredPosition": [300, -500], "sizeDelta": [200, 200]},
        "components": [{"type": "Image"}, {"type": "GetClickAll"}, {"type": "GetClickAlways"},
                       {"type": "GetClickOver"}, {"type": "GetMove"}]},
       {"name": "lion", "rect": {"anchoredPosition": [0, 500], "sizeDelta": [400, 400]},
        "components": [{"type": "Image"}, {"type": "MovePos"}]},
       {"name": "shade", "rect": {"anchoredPosition": [0, 500], "sizeDelta": [500, 500]},
        "components": [{"type": "Image", "color": "#ffffff40"}]}
     ]},
    {"name": "Overlay", "components": [{"type": "Seehandpos"}],
     "children": [
       {"name": "touch", "rect": {}, "components": [{"type": "Text"}]},
       {"name": "size", "rect": {}, "components": [{"type": "Text"}]}]},
    {"name": "Burst", "components": [{"type": "ParticleSystem"}, {"type": "FireWork"}]}
  ]
})";

class SceneFileTest : public SceneFixture {
 protected:
  void SetUp() override {
    assets.write("Scenes/feed.json", kFeedScene);
    assets.write("Scenes/next.json", R"({"objects": [{"name": "next"}]})");
    makeEngine({1080, 2400, engine::DeviceType::Handheld}, assets.path());
  }
  engine::testing::TempDir assets;
};

TEST_F(SceneFileTest, EveryFrameworkComponentLoadsByName) {
  ASSERT_TRUE(engine().scenes().loadNow("feed"));
  frame();
  auto* game = world().findFirst<FeedProbe>();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->screensetsize, Vec2(1080, 1920));
  EXPECT_EQ(game->movepos.size(), 1u) << "the lion registered as a drop target";
}

TEST_F(SceneFileTest, OneDragFromPressToTheLion) {
  ASSERT_TRUE(engine().scenes().loadNow("feed"));
  auto* game = world().findFirst<FeedProbe>();
  frame();
  // The shade over the lion lets the pointer through once it is named "miss".
  world().find("Canvas")->findChild("shade")->setName("miss");
  press(pixelOf({-300, -500}));
  frame();
  EXPECT_EQ(game->tapped, std::vector<std::string>{"meat"});
  EXPECT_TRUE(game->movetopos);
  moveTo(pixelOf({-100, 0}));
  frame();
  moveTo(pixelOf({0, 480}));
  frame();
  release(pixelOf({0, 480}));
  frame();
  EXPECT_EQ(game->eaten, std::vector<std::string>{"meat"});
}

TEST_F(SceneFileTest, DropUnderACoverIsNotOnTheTarget) {
  ASSERT_TRUE(engine().scenes().loadNow("feed"));
  auto* game = world().findFirst<FeedProbe>();
  frame();
  press(pixelOf({-300, -500}));
  frame();
  release(pixelOf({0, 500}));
  frame();
  EXPECT_TRUE(game->eaten.empty());
}

TEST_F(SceneFileTest, OverlayShowsTheTouchAndSurvivesLoads) {
  ASSERT_TRUE(engine().scenes().loadNow("feed"));
  frame();
  engine().input().touchDown(0, {200, 400});
  frame();
  Object* overlay = world().find("Overlay");
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->child(0)->getComponent<engine::Text>()->text, "200,400");
  EXPECT_EQ(overlay->child(1)->getComponent<engine::Text>()->text, "1080,2400");
  engine().scenes().load("next");
  frames(2);
  EXPECT_EQ(world().find("Overlay"), overlay);
  EXPECT_EQ(world().find("Game"), nullptr);
}

}  // namespace
