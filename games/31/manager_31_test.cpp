// Scene 31 as the child plays it: keys type and speak their letters, the
// send and clear keys, the answers (the fixed one to "I LOVE YOU", random
// ones never twice the same), the chat column's drag with its elastic ends,
// and the keyboard on several screens.
#include "games/31/manager_31.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/render.h"
#include "engine/tween.h"
#include "framework/audio_manager.h"
#include "framework/testing/scene_fixture.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"

namespace {

using engine::Object;
using engine::Vec2;
using framework_testing::Screen;

class Messenger : public games_testing::GameFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    game = open<Manager_31>("31", GetParam());
    ASSERT_NE(game, nullptr);
    column = game->rect.get();
    ASSERT_NE(column, nullptr);
  }
  // Single characters live under "keys/", so "H" becomes "keys/H", while "send" and "clear" are
  // found directly under the canvas.
  Object* key(const std::string& name) {
    Object* k =
        world().find("Canvas")->findPath(name == " " || name.size() == 1 ? "keys/" + name : name);
    EXPECT_NE(k, nullptr) << name;
    return k;
  }
  // Taken from the rectangle on the screen, so it holds for any anchor or pivot.
  Vec2 centreOf(Object* o) {
    engine::Rect r = engine::screenRectOf(engine(), *o);
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  void press(const std::string& k) { tap(centreOf(key(k))); }
  void type(const std::string& line) {
    for (char c : line) press(std::string(1, c));
  }
  // Destroyed bubbles can still be listed among the children for a while, so they are left out.
  std::vector<Object*> bubbles() {
    std::vector<Object*> out;
    for (auto& c : column->children())
      if (!c->destroyed()) out.push_back(c.get());
    return out;
  }
  // The picture of an answer bubble.
  std::shared_ptr<engine::Sprite> pictureOf(Object* bubble) {
    // Looks at the children only, while `BackSend` can also fall back to an Image on the bubble
    // itself. If the template were built that way, this would return null.
    for (auto& c : bubble->children())
      if (auto* i = c->getComponent<engine::Image>()) return i->sprite;
    return nullptr;
  }
  // Clips of the pool that started in the last frames.
  std::vector<std::string> soundsJustStarted() {
    std::vector<std::string> out;
    // Only clips in their first 0.05 s count, so ask right after the press: any longer `runFor` in
    // between makes a sound look as if it never started.
    for (auto& ref : audio().audios)
      if (auto* s = ref.get(); s && s->isPlaying() && s->time() < 0.05f && s->clip)
        out.push_back(s->clip->path());
    return out;
  }
  bool started(const std::string& clip) {
    for (const std::string& s : soundsJustStarted())
      if (s == clip) return true;
    return false;
  }
  // The finger on the column, reference units from the screen centre.
  void drag(Vec2 from, Vec2 to, int steps = 10) {
    // Qualified because the `press` of this class, which takes a key name, hides the one of the
    // base that takes a point.
    GameFixture::press(pixelOf(from));
    frame();
    // One frame per step, since the column moves once a frame. The finger stays down at the end,
    // so a test can look at the column in hand before `letGo`.
    for (int i = 1; i <= steps; ++i) {
      moveTo(pixelOf(from + (to - from) * (static_cast<float>(i) / steps)));
      frame();
    }
  }
  void letGo(Vec2 at) {
    release(pixelOf(at));
    frame();
  }
  float columnY() { return column->anchoredPosition().y; }
  float localY() { return column->localPosition().y; }

  Manager_31* game = nullptr;
  Object* column = nullptr;
};

TEST_P(Messenger, EveryKeyTypesItsLetterWithAClickAndSaysIt) {
  press("H");
  EXPECT_TRUE(started(Manager_31::kKeySound));
  EXPECT_TRUE(started("Audio/Voice/en/letter/h"));
  press("I");
  press(" ");
  EXPECT_TRUE(started(Manager_31::kKeySound)) << "the space bar clicks too";
  EXPECT_EQ(game->str, "HI ");
  EXPECT_EQ(game->text->text, "HI ");
  EXPECT_TRUE(bubbles().empty()) << "nothing is posted before send";
}

TEST_P(Messenger, SendPostsTheLineAndAnAnswerFollowsASecondLater) {
  type("CAT");
  press("send");
  EXPECT_TRUE(started(Manager_31::kSendSound));
  ASSERT_EQ(bubbles().size(), 1u);
  Object* sent = bubbles()[0];
  EXPECT_EQ(sent->name(), "kuang");
  EXPECT_EQ(sent->children().front()->getComponent<engine::Text>()->text, "CAT");
  EXPECT_EQ(game->str, "") << "the field is cleared";
  EXPECT_EQ(game->text->text, "");
  // 0.8 s is short of `kAnswerDelay`; the further 0.3 s makes 1.1 s and passes it.
  runFor(0.8f);
  EXPECT_EQ(bubbles().size(), 1u) << "no answer before its second";
  runFor(0.3f);
  ASSERT_EQ(bubbles().size(), 2u);
  EXPECT_NE(pictureOf(bubbles()[1]), nullptr);
  EXPECT_EQ(bubbles()[1]->anchoredPosition().x, Manager_31::kAnswerX);
  EXPECT_LT(bubbles()[1]->anchoredPosition().y, sent->anchoredPosition().y)
      << "the answer goes below the message";
}

TEST_P(Messenger, ILoveYouGetsTheLoveLetterThenTheHug) {
  type("I LOVE YOU");
  press("send");
  // At 1.1 s the letter (1 s) has come and the hug (1.5 s) has not; the next 0.5 s takes it past
  // the hug.
  runFor(1.1f);
  ASSERT_EQ(bubbles().size(), 2u);
  EXPECT_EQ(pictureOf(bubbles()[1]), game->Lovetext);
  runFor(0.5f);
  ASSERT_EQ(bubbles().size(), 3u);
  EXPECT_EQ(pictureOf(bubbles()[2]), game->redsprites[Manager_31::kLoveHug]);
  // Long enough for a stray third answer to show up.
  runFor(2);
  EXPECT_EQ(bubbles().size(), 3u) << "no random answer besides";
  EXPECT_EQ(game->lastsprite, nullptr) << "fixed answers are not the last random one";
}

// Lines that are almost "I LOVE YOU" get one random answer, not the fixed two.
TEST_P(Messenger, AlmostILoveYouGetsOneRandomAnswer) {
  // A trailing blank, an extra letter, missing blanks and another word, so the comparison must be
  // exact to pass.
  for (const std::string line : {"I LOVE YOU ", "I LOVE YOUU", "ILOVEYOU", "I LOVE ME"}) {
    // Empties the column so the count starts from zero for the next line. `indexY` is not reset,
    // so new bubbles continue further down.
    for (Object* b : bubbles()) b->destroy();
    frame();
    type(line);
    press("send");
    // Covers both delays, so a hug sent by mistake would make a third bubble.
    runFor(2);
    ASSERT_EQ(bubbles().size(), 2u) << '"' << line << '"';
    EXPECT_NE(pictureOf(bubbles()[1]), game->Lovetext) << '"' << line << '"';
  }
}

TEST_P(Messenger, TwoRandomAnswersInARowNeverShowTheSamePicture) {
  std::shared_ptr<engine::Sprite> last;
  // Two draws may differ by luck, so the check is repeated. `last` starts as null, which the first
  // picture always differs from.
  for (int i = 0; i < 20; ++i) {
    type("A");
    press("send");
    // Lets the answer arrive before the next message, so that the last child is the answer and not
    // a sent bubble.
    runFor(1.1f);
    std::shared_ptr<engine::Sprite> now = pictureOf(bubbles().back());
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, last) << "answer " << i;
    last = now;
  }
}

TEST_P(Messenger, ClearThenSendSendsNothing) {
  type("DOG");
  press("clear");
  EXPECT_EQ(game->str, "");
  EXPECT_EQ(game->text->text, "");
  press("send");
  EXPECT_FALSE(started(Manager_31::kSendSound)) << "an empty line gives no feedback";
  runFor(1.5f);
  EXPECT_TRUE(bubbles().empty());
}

TEST_P(Messenger, AMashedLineStopsGrowingButEveryKeyStillClicks) {
  // Twenty presses more than the line takes; the click checked below belongs to one that added
  // nothing.
  for (int i = 0; i < 50; ++i) press("B");
  EXPECT_EQ(game->str.size(), Manager_31::kMaxLine);
  EXPECT_TRUE(started(Manager_31::kKeySound));
  press("send");
  ASSERT_EQ(bubbles().size(), 1u);
  engine::Text* label = bubbles()[0]->children().front()->getComponent<engine::Text>();
  EXPECT_LE(label->preferredSize().y, bubbles()[0]->size().y) << "the bubble holds its line";
}

TEST_P(Messenger, AShortColumnStaysAtTheTopAndSnapsBackAfterADrag) {
  type("HI");
  press("send");
  runFor(1.1f);
  ASSERT_EQ(bubbles().size(), 2u);
  EXPECT_EQ(columnY(), 0);
  EXPECT_FLOAT_EQ(localY(), game->fatherY) << "local y is anchored y + fatherY";
  const Vec2 on = {0, 269 + 431.1f - 100};  // inside the first bubble's band
  // The 150 units stay within the 250 the column may follow, so it moves all the way with the
  // finger.
  drag(on, on + Vec2{0, 150});
  EXPECT_GT(columnY(), 100) << "the column follows the finger";
  letGo(on + Vec2{0, 150});
  // Slightly longer than the 0.5 s of the snap.
  runFor(0.6f);
  EXPECT_NEAR(localY(), 431.1f, 0.5f);
  EXPECT_EQ(columnY(), 0);
}

TEST_P(Messenger, ALongColumnStopsPastItsLimitAndSnapsTheNewestBubbleToTheBottom) {
  // Sixteen bubbles in all, a message and an answer per round, to outgrow the viewport.
  for (int i = 0; i < 8; ++i) {
    type("HELLO");
    press("send");
    runFor(1.1f);
  }
  const float h = column->size().y;
  // The anchored y at which the lower edge of the column meets that of the viewport; the same
  // value `place` scrolls to.
  const float bottom = h - 2 * game->fatherY;
  ASSERT_GT(bottom, 0) << "the column is taller than its viewport";
  EXPECT_NEAR(columnY(), bottom, 0.5f) << "the newest bubble is in view";
  // A long pull up: the column follows until it has passed its limit, then stops.
  const Vec2 on = {0, 300};
  // 900 units in 30 steps is 30 a frame. After eight steps the column is 240 past its end and may
  // still move; the ninth takes it to about 270, and there it stops, inside the 100 allowed below.
  drag(on, on + Vec2{0, 900}, 30);
  EXPECT_GT(columnY(), bottom + Manager_31::kOverscroll);
  EXPECT_LT(columnY(), bottom + Manager_31::kOverscroll + 100) << "it stopped near the limit";
  letGo(on + Vec2{0, 900});
  runFor(0.6f);
  EXPECT_NEAR(columnY(), bottom, 0.5f);
  // Pulled down past the top, it comes back to the top.
  drag(on, on + Vec2{0, -(bottom + 400)}, 30);
  // The finger travels 400 further than the way to the top, past the 250 of overscroll, so the
  // release finds the column beyond its upper end.
  letGo(on + Vec2{0, -(bottom + 400)});
  runFor(0.6f);
  EXPECT_NEAR(localY(), game->fatherY, 0.5f);
}

TEST_P(Messenger, ACancelledTouchOnTheColumnSnapsItBack) {
  if (desktop()) GTEST_SKIP() << "a mouse is never cancelled";
  type("HI");
  press("send");
  const Vec2 on = {0, 269 + 431.1f - 80};
  drag(on, on + Vec2{0, 200});
  // The touch ends without a release, which takes the `pointerCancelled` branch of `Move`; the
  // snap back must follow there as well.
  engine().input().touchCancel(0, pixelOf(on + Vec2{0, 200}));
  frame();
  EXPECT_FALSE(game->move);
  runFor(0.6f);
  EXPECT_NEAR(localY(), game->fatherY, 0.5f);
}

TEST_P(Messenger, TheLogoIsTheEnglishOneAtItsOwnSizeOutsideChinese) {
  engine::Image* logo = game->logo.get();
  ASSERT_NE(logo, nullptr);
  // This fixture starts outside Chinese, so `start` has already swapped the picture.
  EXPECT_EQ(logo->sprite, game->logoEn);
  EXPECT_EQ(logo->object()->size(), game->logoEn->nativeSize());
}

TEST_P(Messenger, EveryKeyIsBigEnoughAndOnTheScreenBesideTheBar) {
  std::vector<Object*> keys;
  for (auto& k : world().find("Canvas")->findPath("keys")->children()) keys.push_back(k.get());
  keys.push_back(key("send"));
  keys.push_back(key("clear"));
  games_testing::expectOnScreenBesideTheBar(engine(), keys);
  for (Object* k : keys) EXPECT_GE(k->size().x, 90) << k->path();
  EXPECT_EQ(keys.size(), 29u) << "26 letters, the space bar, send and clear";
}

// The last entry repeats the first size as a handheld, so the cancelled touch test also has a
// touch device to run on.
INSTANTIATE_TEST_SUITE_P(Screens, Messenger,
                         ::testing::Values(Screen{1080, 1920}, Screen{1080, 2400},
                                           Screen{1536, 2048},
                                           Screen{1080, 1920, engine::DeviceType::Handheld}));

}  // namespace
