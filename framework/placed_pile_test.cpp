// The pile of placed pictures: which ones stay, how the oldest fade and go,
// pictures destroyed by others, and a long mash that leaves the pile no
// bigger than its limit.
#include "framework/placed_pile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/ui.h"
#include "framework/testing/scene_fixture.h"

namespace {

using engine::Object;
using framework_testing::SceneFixture;

class PlacedPileTest : public SceneFixture {
 protected:
  void SetUp() override {
    makeEngine();
    canvas = makeCanvas();
    frame();
  }
  // A sticker: an image with a sprite child, as the games' templates are.
  Object* place(const std::string& name) {
    Object* o = makeElement(canvas, name, {0, 0});
    Object* shine = world().createObject("shine", o);
    shine->addComponent<engine::SpriteRenderer>();
    return o;
  }
  int liveChildren() const {
    int n = 0;
    for (auto& c : canvas->children())
      if (!c->destroyed()) ++n;
    return n;
  }
  std::vector<std::string> keptNames(PlacedPile& pile) {
    std::vector<std::string> out;
    for (Object* o : pile.kept()) out.push_back(o->name());
    return out;
  }

  Object* canvas = nullptr;
};

TEST_F(PlacedPileTest, KeepsTheNewestAndFadesTheOldestOutBeforeItGoes) {
  struct Case {
    int keep, placed;
  };
  for (Case c : {Case{3, 2}, Case{3, 3}, Case{3, 4}, Case{3, 7}, Case{1, 5}}) {
    SCOPED_TRACE(testing::Message() << "keep " << c.keep << ", placed " << c.placed);
    SetUp();
    PlacedPile pile(c.keep, 1.0f);
    std::vector<engine::Ref<Object>> all;
    for (int i = 0; i < c.placed; ++i) {
      Object* o = place("s" + std::to_string(i));
      pile.add(o);
      all.emplace_back(o);
    }
    const int gone = std::max(0, c.placed - c.keep);
    std::vector<std::string> want;
    for (int i = gone; i < c.placed; ++i) want.push_back("s" + std::to_string(i));
    EXPECT_EQ(keptNames(pile), want);
    EXPECT_EQ(pile.fading(), gone);

    runFor(0.5f);
    for (int i = 0; i < c.placed; ++i) {
      ASSERT_TRUE(all[i]) << i;
      auto* image = all[i]->getComponent<engine::Image>();
      auto* sprite = all[i]->findChild("shine")->getComponent<engine::SpriteRenderer>();
      if (i < gone) {
        EXPECT_NEAR(image->color.a, 0.5f, 0.05f) << i;
        EXPECT_NEAR(sprite->color.a, 0.5f, 0.05f) << i;
        EXPECT_FALSE(image->raycastTarget) << "a fading picture takes no touch";
      } else {
        EXPECT_EQ(image->color.a, 1.f) << i;
        EXPECT_EQ(sprite->color.a, 1.f) << i;
        EXPECT_TRUE(image->raycastTarget);
      }
    }
    runFor(0.6f);
    for (int i = 0; i < c.placed; ++i) EXPECT_EQ(static_cast<bool>(all[i]), i >= gone) << i;
    EXPECT_EQ(pile.fading(), 0);
    EXPECT_EQ(liveChildren(), std::min(c.keep, c.placed));
  }
}

TEST_F(PlacedPileTest, PicturesDestroyedElsewhereLeaveRoomForNewOnes) {
  PlacedPile pile(3, 0.5f);
  Object* a = place("a");
  Object* b = place("b");
  pile.add(a);
  pile.add(b);
  a->destroy();
  pile.add(place("c"));
  pile.add(place("d"));
  EXPECT_EQ(keptNames(pile), (std::vector<std::string>{"b", "c", "d"}));
  EXPECT_EQ(pile.fading(), 0) << "the destroyed one counted against the limit";
  // A destroyed picture handed in is no picture.
  Object* e = place("e");
  e->destroy();
  pile.add(e);
  pile.add(nullptr);
  EXPECT_EQ(keptNames(pile), (std::vector<std::string>{"b", "c", "d"}));
  // A fading one destroyed early (the scene goes) drops out of the count.
  pile.add(place("f"));
  ASSERT_EQ(pile.fading(), 1);
  b->destroy();
  EXPECT_EQ(pile.fading(), 0);
}

TEST_F(PlacedPileTest, WithoutAFadeTheOldestGoesAtOnce) {
  PlacedPile pile(2, 0);
  engine::Ref<Object> first(place("first"));
  pile.add(first.get());
  pile.add(place("second"));
  pile.add(place("third"));
  EXPECT_FALSE(first);
  EXPECT_EQ(pile.fading(), 0);
  EXPECT_EQ(keptNames(pile), (std::vector<std::string>{"second", "third"}));
}

TEST_F(PlacedPileTest, ALongMashLeavesNoMoreThanTheLimitAndAFewFading) {
  PlacedPile pile(50, 0.5f);
  // Ten taps a second for two minutes of game time.
  for (int i = 0; i < 1200; ++i) {
    pile.add(place("s" + std::to_string(i)));
    runFor(0.1f);
    // Half a second of fading at ten a second: at most five or six at once.
    ASSERT_LE(liveChildren(), 50 + 6) << "after " << i + 1;
  }
  EXPECT_EQ(pile.kept().size(), 50u);
  EXPECT_EQ(pile.kept().back()->name(), "s1199");
  runFor(0.6f);
  EXPECT_EQ(liveChildren(), 50);
}

}  // namespace
