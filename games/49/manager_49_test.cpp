// Scene 49 played as a child would: the deal, a try of two cards that match
// or differ, the still moment after a mismatch, found pairs that leave, the
// new deal after the last pair, clumsy taps, and the scene run by the app.
#include "games/49/manager_49.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/render.h"
#include "engine/scene_io.h"
#include "framework/audio_manager.h"
#include "framework/get_hand.h"
#include "framework/testing/scene_fixture.h"
#include "games/testing/clumsy_hands.h"
#include "games/testing/drag_check.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"

namespace {

using engine::DeviceType;
using engine::Object;
using engine::Vec2;
using framework_testing::Screen;

// Plays the matching game through real taps on three screens, checks the dealing on tables built
// by hand, and runs the app headless from a tap script. The fixture's deal() opens the scene and
// gathers the objects that carry a Card_49 into `cards`; partnerOf and strangerTo read the dealt
// faces, so no test relies on where a face fell. runFor lets turns and waits go by before the
// state is read. The pointers in `cards` serve one deal: found pairs are destroyed, and opening
// the scene again calls for a new list.
class MemoryCards : public games_testing::GameFixture,
                    public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(deal()); }
  // Opens the scene afresh: a new table of twelve cards.
  void deal() {
    // A test may deal again after SetUp has dealt; without this the old table's pointers would
    // stay and the count would come to 24.
    cards.clear();
    game = open<Manager_49>("49", GetParam());
    ASSERT_NE(game, nullptr);
    for (const auto& c : game->object()->children())
      if (c->getComponent<Card_49>()) cards.push_back(c.get());
    ASSERT_EQ(cards.size(), 12u);
  }
  Card_49* card(Object* o) const { return o->getComponent<Card_49>(); }
  std::string face(Object* o) const { return card(o)->open ? card(o)->open->path() : ""; }
  // The centre of a card in screen pixels.
  Vec2 centre(Object* o) {
    engine::Rect r = engine::screenRectOf(engine(), *o);
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  void tapCard(Object* o) { tap(centre(o)); }
  // Two cards of one face, and a card of another.
  Object* partnerOf(Object* o) const {
    // Faces are compared by path. As each face lies on two cards, skipping the card itself leaves
    // one answer.
    for (Object* c : cards)
      if (c != o && face(c) == face(o)) return c;
    return nullptr;
  }
  Object* strangerTo(Object* o) const {
    // The first card in list order with another face. For cards[0] that is cards[1], or cards[2]
    // when cards[1] is its partner.
    for (Object* c : cards)
      if (face(c) != face(o)) return c;
    return nullptr;
  }
  bool faceUp(Object* o) const {
    // Picture and angle must both be right, so a card halfway round, say at 90 degrees, is neither
    // face up nor face down.
    return card(o)->me->sprite == card(o)->open && std::abs(o->localEuler().y - 180) < 0.5f;
  }
  bool faceDown(Object* o) const {
    return card(o)->me->sprite == card(o)->close && std::abs(o->localEuler().y) < 0.5f;
  }

  Manager_49* game = nullptr;
  std::vector<Object*> cards;
};

TEST_P(MemoryCards, EveryFaceLiesOnExactlyTwoCards) {
  std::map<std::string, int> count;
  for (Object* c : cards) {
    ASSERT_NE(card(c)->open, nullptr) << c->path();
    ++count[face(c)];
    EXPECT_TRUE(faceDown(c)) << c->path();
  }
  EXPECT_EQ(count.size(), 6u);
  for (const auto& [name, n] : count) EXPECT_EQ(n, 2) << name;
  EXPECT_EQ(game->maxnumber, 12);
  EXPECT_TRUE(game->rangecards.empty()) << "every face was dealt";
}

TEST_P(MemoryCards, AMismatchTurnsBothBackAndNoCardAnswersDuringTheGate) {
  Object* a = cards[0];
  Object* b = strangerTo(a);
  // The partner of the first card is the telling choice: were its tap taken during the gate,
  // clickname would hold its face, and later it makes a pair with `a`.
  Object* third = partnerOf(a);
  tapCard(a);
  EXPECT_EQ(game->clickname, face(a));
  EXPECT_FALSE(card(a)->takesTaps()) << "a card face up takes no tap";
  tapCard(b);
  EXPECT_TRUE(games_testing::soundPlaying(Manager_49::kMismatchSound));
  EXPECT_FALSE(game->canclick);
  EXPECT_TRUE(game->clickname.empty());
  // The third card, tapped while the two still lie open: nothing happens.
  tapCard(third);
  runFor(0.3f);
  EXPECT_TRUE(faceDown(third)) << "ignored during the gate";
  EXPECT_TRUE(game->clickname.empty());
  EXPECT_EQ(card(a)->me->sprite, card(a)->open) << "both show their faces";
  EXPECT_EQ(card(b)->me->sprite, card(b)->open);
  // 0.3 + 0.2 s reaches the end of the half-second wait. Taps are let in again from here, though
  // the two cards still have half a second of turning to do.
  runFor(0.2f);
  EXPECT_TRUE(game->canclick);
  runFor(0.6f);  // 0.5 s of waiting and 0.5 s of turning after the second card
  EXPECT_TRUE(faceDown(a));
  EXPECT_TRUE(faceDown(b));
  EXPECT_TRUE(card(a)->takesTaps());
  EXPECT_TRUE(card(b)->takesTaps());
  // Both take taps again, and the pair can now be found.
  tapCard(third);
  tapCard(a);
  // winnumber counts cards and not pairs, so one match adds 2.
  EXPECT_EQ(game->winnumber, 2);
}

TEST_P(MemoryCards, AFoundPairSparklesTakesNoMoreTapsAndLeaves) {
  Object* a = cards[3];
  Object* b = partnerOf(a);
  // The cards are destroyed during the test. A Ref then reads as false, where a plain pointer
  // would dangle.
  engine::Ref<Object> ra(a), rb(b);
  // Read before the taps, because the sparkles become children of the same object as the cards.
  const size_t before = game->object()->childCount();
  tapCard(a);
  tapCard(b);
  EXPECT_EQ(game->winnumber, 2);
  EXPECT_EQ(game->object()->childCount(), before + 2) << "a sparkle on each card";
  EXPECT_EQ(a->getComponent<GetClick>(), nullptr);
  EXPECT_TRUE(game->canclick) << "a match has no still moment";
  // Tapped again while they sparkle: no try begins.
  tapCard(a);
  tapCard(b);
  // A tap that was taken would have put a face into clickname, and a pair counted twice would have
  // made winnumber 4.
  EXPECT_TRUE(game->clickname.empty());
  EXPECT_EQ(game->winnumber, 2);
  runFor(1.05f);
  EXPECT_FALSE(ra) << "gone a second after the match";
  EXPECT_FALSE(rb);
  EXPECT_FALSE(game->iswin);
}

TEST_P(MemoryCards, TheSameCardTwiceAndMashingTurnOnlyIt) {
  Object* a = cards[6];
  for (int i = 0; i < 6; ++i) tapCard(a);
  EXPECT_EQ(game->clickname, face(a));
  EXPECT_EQ(game->lastclick.get(), a);
  // The second tap brings the very face clickname waits for. If the card still answered, it would
  // match itself and winnumber would be 2.
  EXPECT_EQ(game->winnumber, 0);
  EXPECT_TRUE(game->canclick);
  runFor(0.6f);
  EXPECT_TRUE(faceUp(a)) << "it stays up, waiting for its partner";
}

TEST_P(MemoryCards, ClumsyHandsTurnOnlyTheCardFirstPressed) {
  for (const games_testing::ClumsyHand& hand : games_testing::clumsyHands()) {
    SCOPED_TRACE(hand.name);
    if (hand.handheldOnly && desktop()) continue;
    // Each hand leaves a card open, so each gets a fresh table. An ASSERT inside deal() returns
    // from deal() alone; the wrapper makes this test stop as well.
    ASSERT_NO_FATAL_FAILURE(deal());
    Object* a = cards[4];
    // The other card has a different face on purpose: if the hand turned it too, the try would end
    // as a mismatch and clickname would be empty.
    Object* b = strangerTo(a);
    hand.play(engine(), centre(a), centre(b));
    runFor(0.6f);
    EXPECT_TRUE(faceUp(a));
    EXPECT_TRUE(faceDown(b));
    EXPECT_TRUE(card(b)->takesTaps());
    EXPECT_EQ(game->clickname, face(a)) << "a try of one card, waiting for the second";
    EXPECT_TRUE(game->canclick);
  }
}

TEST_P(MemoryCards, TapsBesideTheCardsAndOnTheGapsTurnNothing) {
  // Points are measured from the screen's centre. The first lies midway between the columns at
  // -330 and 0, the second midway between the rows at -260 and -600; the others lie below the last
  // row and right of the last column.
  for (Vec2 p : {Vec2{-165, 420}, Vec2{0, -430}, Vec2{0, -820}, Vec2{480, 0}}) tap(pixelOf(p));
  EXPECT_TRUE(game->clickname.empty());
  for (Object* c : cards) EXPECT_TRUE(card(c)->takesTaps()) << c->path();
}

TEST_P(MemoryCards, AllPairsFoundDealAgain) {
  std::vector<engine::Ref<Object>> left(cards.begin(), cards.end());
  for (Object* a : cards) {
    // Twelve cards make six tries: the partner of an earlier card has lost its GetClick by the
    // time the loop comes to it.
    if (a->destroyed() || !a->getComponent<GetClick>()) continue;
    Object* b = partnerOf(a);
    tapCard(a);
    tapCard(b);
  }
  EXPECT_EQ(game->winnumber, 12);
  EXPECT_TRUE(game->iswin);
  runFor(1.05f);
  for (auto& c : left) EXPECT_FALSE(c);
  ASSERT_EQ(world().findFirst<Manager_49>(), game);
  // 1.05 + 4.1 s puts this past the reload. From here `game` is used only as an address to compare
  // with, as its scene has been replaced.
  runFor(4.1f);
  Manager_49* fresh = world().findFirst<Manager_49>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, game);
  EXPECT_EQ(fresh->winnumber, 0);
  EXPECT_EQ(fresh->maxnumber, 12);
}

TEST_P(MemoryCards, CardsAreBigAndClearOfTheBar) {
  games_testing::expectOnScreenBesideTheBar(engine(), cards);
  const float k = pixelsPerReferenceUnit();
  // The limit is in reference units, so it grows with the screen: at 1.5 pixels a unit a card must
  // be 300 pixels wide.
  for (Object* c : cards) EXPECT_GE(engine::screenRectOf(engine(), *c).w, 200 * k) << c->path();
}

INSTANTIATE_TEST_SUITE_P(Screens, MemoryCards,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Handheld},
                                           Screen{1080, 2400, DeviceType::Desktop},
                                           Screen{1536, 2048, DeviceType::Handheld}));

// --- dealing tables that do not come out even ----------------------------------------

struct Table {
  int cards;
  int faces;
  // The smaller of the faces and half the cards, rounded down: 13 cards with 6 faces give 6, 5
  // cards with 7 faces give 2, and 1 card gives 0.
  int pairs;
};
// GoogleTest finds this by the argument's namespace and names a failing table in words; without it
// the parameter would be printed as raw bytes.
void PrintTo(const Table& t, std::ostream* os) {
  *os << t.cards << " cards, " << t.faces << " faces";
}

class Dealing : public framework_testing::SceneFixture,
                public ::testing::WithParamInterface<Table> {};

TEST_P(Dealing, DealsThePairsItCanAndLeavesTheRestOffTheTable) {
  const Table t = GetParam();
  makeEngine();
  std::vector<std::string> lines;
  // In place before the table is built, so that what the deal logs is caught. `lines` is declared
  // first and so outlives the sink that writes to it.
  engine::ScopedLogSink sink([&](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
  Object* canvas = makeCanvas();
  Object* table = makeElement(canvas, "table", {0, 0}, {1000, 1000});
  auto* game = table->addComponent<Manager_49>();
  // The list holds seven names, so a Table may ask for at most 7 faces.
  for (int i = 0; i < t.faces; ++i)
    game->rangecards.push_back(engine().resources().sprite(std::vector<std::string>{
        "Sprite/49/apple", "Sprite/49/banana", "Sprite/49/grapes", "Sprite/49/frog",
        "Sprite/49/pig", "Sprite/49/whale", "Sprite/49/back"}[static_cast<size_t>(i)]));
  std::vector<Object*> cards;
  for (int i = 0; i < t.cards; ++i) {
    Object* c = makeElement(table, "card_" + std::to_string(i), {0, 0});
    c->addComponent<GetClick>();
    c->addComponent<Card_49>();
    cards.push_back(c);
  }
  // The deal happens in this frame, which is why the faces and the cards are put in place before
  // it.
  frame();
  std::map<std::string, int> count;
  int onTable = 0;
  for (Object* c : cards) {
    // A card that gets no face is switched off, not removed: of 12 cards with 4 faces, 8 stay
    // active.
    if (!c->activeSelf()) continue;
    ++onTable;
    auto* card = c->getComponent<Card_49>();
    ASSERT_NE(card->open, nullptr) << c->name();
    ++count[card->open->path()];
  }
  EXPECT_EQ(onTable, 2 * t.pairs);
  EXPECT_EQ(static_cast<int>(count.size()), t.pairs);
  for (const auto& [name, n] : count) EXPECT_EQ(n, 2) << name;
  // maxnumber follows the cards dealt. With 13 cards it must be 12, since winnumber grows by two
  // and could not end on 13.
  EXPECT_EQ(game->maxnumber, 2 * t.pairs);
  EXPECT_EQ(lines.size(), 2 * t.pairs == t.cards ? 0u : 1u) << "one line for a table that is off";
}

INSTANTIATE_TEST_SUITE_P(Tables, Dealing,
                         ::testing::Values(Table{12, 6, 6}, Table{13, 6, 6}, Table{12, 4, 4},
                                           Table{5, 7, 2}, Table{1, 3, 0}, Table{4, 0, 0},
                                           Table{0, 2, 0}));

// --- the app itself ------------------------------------------------------------------

// Card centres on a 1080 by 1920 screen, in script pixels (origin bottom left).
Vec2 scriptPixel(int i) {
  const float xs[] = {-330, 0, 330};
  const float ys[] = {420, 80, -260, -600};
  // Cards run row by row, three to a row: card 7 is in column 1 and row 2, at 540 + 0 and 960 -
  // 260, so (540, 700). `i` must be 0 to 11.
  return {540 + xs[i % 3], 960 + ys[i / 3]};
}

// The face of each card in a dump, in the order of the cards' names
// card_1 ... card_12.
std::vector<std::string> dealtFaces(const nlohmann::json& dump) {
  std::vector<std::string> faces(12);
  // A stack of objects still to visit, in place of recursion. The order of the visit does not
  // matter, as each face is stored by the number in its card's name.
  std::vector<const nlohmann::json*> todo;
  for (const nlohmann::json& o : dump["objects"]) todo.push_back(&o);
  while (!todo.empty()) {
    const nlohmann::json& o = *todo.back();
    todo.pop_back();
    if (o.contains("components"))
      for (const nlohmann::json& c : o["components"])
        if (c.value("type", "") == "Card_49" && c["open"].is_string()) {
          const std::string name = o.value("name", "");
          // "card_7" gives 7 and so index 6. A number must follow the first underscore, for stoi
          // throws on other text.
          const int i = std::stoi(name.substr(name.find('_') + 1)) - 1;
          if (i >= 0 && i < 12) faces[static_cast<size_t>(i)] = c["open"].get<std::string>();
        }
    if (o.contains("children"))
      for (const nlohmann::json& ch : o["children"]) todo.push_back(&ch);
  }
  return faces;
}

TEST(MemoryCardsApp, PlaysEveryPairAndDealsAgainHeadless) {
  // A first run shows the deal of the seed; the second taps it pair by pair.
  games_testing::PlayThrough look;
  // Both runs use the same seed and so get the same deal; what this one dumps tells the second
  // where to tap.
  look.run("49", 0.5, "", {"--seed", "3"});
  std::map<std::string, std::vector<int>> where;
  const std::vector<std::string> faces = dealtFaces(look.dump());
  ASSERT_EQ(faces.size(), 12u);
  for (int i = 0; i < 12; ++i) where[faces[static_cast<size_t>(i)]].push_back(i);
  ASSERT_EQ(where.size(), 6u);
  // A clumsy start: a tap between cards, one mismatch, a tap during the gate.
  std::string script = "0.5 tap 375 1380\n";
  // The first two groups of the map have different faces, so one card from each makes the
  // mismatch.
  const std::vector<int>& first = where.begin()->second;
  const std::vector<int>& second = std::next(where.begin())->second;
  auto tapAt = [&](float t, int i) {
    Vec2 p = scriptPixel(i);
    script += fmt::format("{:.2f} tap {:.0f} {:.0f}\n", t, p.x, p.y);
  };
  tapAt(0.8f, first[0]);
  tapAt(1.1f, second[0]);
  tapAt(1.3f, second[1]);  // during the gate: ignored
  // The mismatch of 1.1 s has waited and turned back by 2.1 s, so at 2.5 s every card is closed
  // again.
  float t = 2.5f;
  for (const auto& [name, at] : where) {
    tapAt(t, at[0]);
    tapAt(t + 0.6f, at[1]);
    t += 1.4f;
  }
  games_testing::PlayThrough play;
  // The six pairs start 1.4 s apart, from 2.5 to 9.5 s, and the last tap falls at 10.1 s. `t` ends
  // at 10.9, so the run lasts 16.9 s, long enough for the new deal about five seconds after the
  // last pair.
  games_testing::Events ev = play.run(
      "49", t + 6, script, {"--seed", "3", "--screenshot", "1.2:" + play.file("shot.png")});
  EXPECT_EQ(ev.problems(), std::vector<std::string>{});
  int loads = 0;
  for (const std::string& scene : ev.scenes()) loads += scene == "49";
  EXPECT_EQ(loads, 2) << "the start and the new deal after the last pair";
  EXPECT_EQ(ev.sound(Manager_49::kMismatchSound).size(), 1u);
  EXPECT_EQ(ev.sound("Audio/Lizi/xiao").size(), 12u) << "a sparkle on every found card";
  EXPECT_EQ(ev.sound("Audio/Lizi/da").size(), 1u);
}

}  // namespace
