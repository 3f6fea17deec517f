// Life steps, destruction, delayed calls by name and routines.
#include "engine/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {
namespace {

// Shared by the components below and by some of the routines, so one comparison shows the order of
// steps across several objects. It is global because addComponent makes the components itself and
// a test gets them back only after awake and onEnable may have run.
std::vector<std::string> gTrace;

// Records its life steps as "tag:step". On an active object awake and onEnable run inside
// addComponent, before the caller can set the tag, so those two entries read "p". A test that
// needs its own tag from the first entry adds the probe to an inactive object, sets the tag and
// then activates it.
class Probe : public Component {
  ENGINE_COMPONENT(Probe, Component)
 public:
  std::string tag = "p";
  // Each hook runs after its step's entry is in the trace, so whatever the hook causes is listed
  // behind the step that caused it. They let a test destroy, move or create things in the middle
  // of a walk of the World.
  std::function<void(Probe&)> onUpdate, onDisabled, onDestroyed;
  static void describe(TypeBuilder<Probe>& t) { t.field("tag", &Probe::tag); }

 protected:
  void awake() override { gTrace.push_back(tag + ":awake"); }
  void onEnable() override { gTrace.push_back(tag + ":enable"); }
  void start() override { gTrace.push_back(tag + ":start"); }
  void update() override {
    gTrace.push_back(tag + ":update");
    if (onUpdate) onUpdate(*this);
  }
  void onDisable() override {
    gTrace.push_back(tag + ":disable");
    if (onDisabled) onDisabled(*this);
  }
  void onDestroy() override {
    gTrace.push_back(tag + ":destroy");
    if (onDestroyed) onDestroyed(*this);
  }
};
ENGINE_REGISTER_COMPONENT(Probe)

// A base with an operation callable by name, and a subclass overriding it.
class Launcher : public Component {
  ENGINE_COMPONENT(Launcher, Component)
 public:
  virtual void Fire() { gTrace.push_back("base:Fire at " + std::to_string(now())); }
  // A pointer to a virtual member function picks the override by the object it is called on, so
  // this one registration is enough for subclasses that override Fire.
  static void describe(TypeBuilder<Launcher>& t) { t.method("Fire", &Launcher::Fire); }
};
ENGINE_REGISTER_COMPONENT(Launcher)

class RocketLauncher : public Launcher {
  ENGINE_COMPONENT(RocketLauncher, Launcher)
 public:
  void Fire() override { gTrace.push_back("derived:Fire at " + std::to_string(now())); }
};
ENGINE_REGISTER_COMPONENT(RocketLauncher)

// Hides its object as it wakes, as a hint arrow does until it is needed.
class HideOnAwake : public Component {
  ENGINE_COMPONENT(HideOnAwake, Component)
 protected:
  void awake() override {
    gTrace.push_back("hide:awake");
    // This re-enters World::activationChanged while the outer activation is still walking the same
    // tree. World::wake therefore looks at activeInHierarchy again after awake, and once more for
    // each component it comes to later.
    object()->setActive(false);
  }
};
ENGINE_REGISTER_COMPONENT(HideOnAwake)

// A round's referee: its time-up call may drop a hint that is due at the same moment.
class Referee : public Component {
  ENGINE_COMPONENT(Referee, Component)
 public:
  // Runs inside the scheduler's step, so what it cancels or destroys may be a call that the same
  // step has already found due.
  std::function<void()> onTimeUp;
  void TimeUp() {
    gTrace.push_back("TimeUp");
    if (onTimeUp) onTimeUp();
  }
  void Hint() { gTrace.push_back("Hint"); }
  static void describe(TypeBuilder<Referee>& t) {
    t.method("TimeUp", &Referee::TimeUp).method("Hint", &Referee::Hint);
  }
};
ENGINE_REGISTER_COMPONENT(Referee)

// Breaks when asked to: from a delayed call, a wait condition or a routine.
class Vase : public Component {
  ENGINE_COMPONENT(Vase, Component)
 public:
  void Crack() { throw std::runtime_error("cracked"); }
  void Ring() { gTrace.push_back("Ring"); }
  static void describe(TypeBuilder<Vase>& t) {
    t.method("Crack", &Vase::Crack).method("Ring", &Vase::Ring);
  }
};
ENGINE_REGISTER_COMPONENT(Vase)

// Throws from the one life step it is told to.
class Brittle : public Component {
  ENGINE_COMPONENT(Brittle, Component)
 public:
  // Static, since awake and onEnable run inside addComponent and would be over before a field of
  // the instance could be set. It holds for all instances until changed, so the test has to reset
  // it.
  static inline std::string breakIn;
  static void describe(TypeBuilder<Brittle>&) {}

 protected:
  void crackIf(const char* step) {
    // The entry goes in before the throw, so the trace counts attempts, failed ones included.
    gTrace.push_back(std::string("brittle:") + step);
    if (breakIn == step) throw std::runtime_error(std::string("cracked in ") + step);
  }
  void awake() override { crackIf("awake"); }
  void onEnable() override { crackIf("onEnable"); }
  void start() override { crackIf("start"); }
  void update() override { crackIf("update"); }
  void lateUpdate() override { crackIf("lateUpdate"); }
  void onDisable() override { crackIf("onDisable"); }
  void onDestroy() override { crackIf("onDestroy"); }
};
ENGINE_REGISTER_COMPONENT(Brittle)

class WorldTest : public ::testing::Test {
 protected:
  // The trace outlives the fixture, and releasing a World's objects when it is destroyed runs
  // onDisable and onDestroy again, which leaves entries behind after a test has ended.
  void SetUp() override { gTrace.clear(); }
  // The default step of a quarter second is exact in binary, so the clock adds up without
  // rounding: four frames give exactly 1.0, and a call due at 1.0 runs in the fourth frame, not
  // the fifth.
  void frames(int n, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
  // Declared before world, which is bound to it: members are initialised in the order of their
  // declaration.
  Engine engine{EngineConfig{}};
  World& world = engine.world();
};

TEST_F(WorldTest, LifeStepsRunInOrderAndStartWaitsForTheNextFrame) {
  Object* o = world.createObject("o");
  o->addComponent<Probe>();
  EXPECT_EQ(gTrace, (std::vector<std::string>{"p:awake", "p:enable"}));
  // The start queued by onEnable runs early in the first frame, before the updates, so the first
  // update comes in that same frame. The second frame adds just an update.
  frames(2);
  EXPECT_EQ(gTrace,
            (std::vector<std::string>{"p:awake", "p:enable", "p:start", "p:update", "p:update"}));
  gTrace.clear();
  o->setActive(false);
  frames(1);
  o->setActive(true);
  o->destroy();
  // Switching back on enables again but does not wake or start again, as the component remembers
  // both. destroy() only marks the object here; its onDisable and onDestroy wait for the end of
  // the next frame.
  EXPECT_EQ(gTrace, (std::vector<std::string>{"p:disable", "p:enable"}));
  frames(1);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"p:disable", "p:enable", "p:disable", "p:destroy"}));
}

TEST_F(WorldTest, InactiveObjectWakesOnlyWhenActivated) {
  Object* parent = world.createObject("parent");
  parent->setActive(false);
  Object* child = world.createObject("child", parent);
  // The parent is off, so adding the component wakes nothing and the tag is in place before the
  // first entry. Activating the parent later walks down to the child and wakes it there.
  child->addComponent<Probe>()->tag = "c";
  EXPECT_TRUE(gTrace.empty());
  parent->setActive(true);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"c:awake", "c:enable"}));
}

TEST_F(WorldTest, RefIsNullFromDestroyOnAndMemoryGoesAtFrameEnd) {
  Object* o = world.createObject("o");
  auto* p = o->addComponent<Probe>();
  Ref<Object> ro(o);
  Ref<Probe> rp(p);
  frames(1);
  o->destroy();
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rp);
  // The object is still in the list of roots at this point; find passes over roots that are marked
  // destroyed.
  EXPECT_EQ(world.find("o"), nullptr);
  frames(1);
  // Asked again once the object's memory is gone: a Ref has to answer null without reading what it
  // pointed to.
  EXPECT_FALSE(ro);
  EXPECT_EQ(world.sceneRoots().size(), 0u);
}

TEST_F(WorldTest, DestroyingALaterSiblingDuringUpdateSkipsItsUpdate) {
  Object* a = world.createObject("a");
  Object* b = world.createObject("b");
  auto* pa = a->addComponent<Probe>();
  pa->tag = "a";
  b->addComponent<Probe>()->tag = "b";
  // Both probes start in this frame, so in the next one both are in the snapshot that the update
  // walk goes through.
  frames(1);
  gTrace.clear();
  Ref<Object> rb(b);
  // b is marked while the walk still holds a pointer to its probe. The walk checks the mark before
  // calling update, and the memory stays until the end of the frame, so that check can be made.
  // Hence no "b:update", only the release afterwards.
  pa->onUpdate = [rb](Probe&) {
    if (Object* target = rb.get()) target->destroy();
  };
  frames(1);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"a:update", "b:disable", "b:destroy"}));
}

TEST_F(WorldTest, ReparentingAndCreatingDuringUpdateIsSafe) {
  Object* a = world.createObject("a");
  Object* b = world.createObject("b");
  auto* pa = a->addComponent<Probe>();
  pa->tag = "a";
  b->addComponent<Probe>()->tag = "b";
  frames(1);
  gTrace.clear();
  int spawned = 0;
  // Changes the tree's shape in three ways during the walk: a move, a new object and an
  // activation. The hook clears itself at the end, so the second frame shows only the resulting
  // order. The new object is switched off while its probe is added, so that its tag is set before
  // it wakes.
  pa->onUpdate = [&](Probe& self) {
    self.object()->setParent(self.world().find("b"));
    Object* n = self.world().createObject("new" + std::to_string(spawned++));
    n->setActive(false);
    n->addComponent<Probe>()->tag = "n";
    n->setActive(true);
    self.onUpdate = nullptr;
  };
  frames(2);
  EXPECT_EQ(a->parent(), b);
  // The new object wakes at once, starts next frame; "a" now updates after "b".
  EXPECT_EQ(gTrace, (std::vector<std::string>{"a:update", "n:awake", "n:enable", "b:update",
                                              "n:start", "b:update", "a:update", "n:update"}));
}

TEST_F(WorldTest, DelayedCallByNameRunsTheSubclassOverride) {
  Object* o = world.createObject("o");
  auto* launcher = o->addComponent<RocketLauncher>();
  frames(1);  // t = 0.25
  // Due at 0.25 + 1.0 = 1.25: still pending after three more frames at 1.0, run by the fourth.
  launcher->invoke("Fire", 1.0f);
  frames(3);  // t = 1.0
  EXPECT_TRUE(gTrace.empty());
  EXPECT_TRUE(launcher->isInvoking("Fire"));
  frames(1);  // t = 1.25
  ASSERT_EQ(gTrace.size(), 1u);
  // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
  // formatted time out of the comparison.
  EXPECT_EQ(gTrace[0].rfind("derived:Fire", 0), 0u);
  EXPECT_FALSE(launcher->isInvoking("Fire"));
}

TEST_F(WorldTest, DelayedCallsRunWhileDisabledAndDieWithTheComponent) {
  Object* o = world.createObject("o");
  auto* launcher = o->addComponent<Launcher>();
  launcher->invoke("Fire", 0.5f);
  launcher->setEnabled(false);
  // Deactivating an object stops its routines but leaves its delayed calls, so the call due at 0.5
  // still runs, once, within these three frames.
  o->setActive(false);
  frames(3);
  EXPECT_EQ(gTrace.size(), 1u)
      << "a delayed call runs on a disabled component of an inactive object";

  gTrace.clear();
  o->setActive(true);
  launcher->invoke("Fire", 0.5f);
  launcher->invoke("Fire", 0.75f);
  launcher->cancelInvoke("Fire");
  // Made after the cancel, so one call is still pending when the object goes. The clock stands at
  // 0.75 and the call is due at 1.25; the release at the end of the next frame, at 1.0, has to
  // drop it first.
  launcher->invoke("Fire", 0.5f);
  o->destroy();
  frames(4);
  EXPECT_TRUE(gTrace.empty());
}

TEST_F(WorldTest, UnknownOperationIsRefusedWithALogLine) {
  std::vector<std::string> lines;
  ScopedLogSink sink([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
  auto* launcher = world.createObject("o")->addComponent<Launcher>();
  launcher->invoke("Nope", 0.1f);
  // An unknown name must leave nothing scheduled, not a call that fails later when it comes due.
  EXPECT_FALSE(launcher->isInvoking("Nope"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Nope"), std::string::npos);
}

// A coroutine keeps a reference parameter as a reference, so the vector has to live until the
// routine has ended or been stopped.
Routine blinkThenMark(std::vector<std::string>& out) {
  out.push_back("begin");
  co_await WaitSeconds{0.5f};
  out.push_back("after wait");
  co_await NextFrame{};
  out.push_back("next frame");
}

TEST_F(WorldTest, RoutineWaitsGameSecondsAndFrames) {
  auto* p = world.createObject("o")->addComponent<Probe>();
  std::vector<std::string> steps;
  p->startRoutine(blinkThenMark(steps));
  // The part up to the first co_await runs inside startRoutine, without waiting for a frame.
  EXPECT_EQ(steps, (std::vector<std::string>{"begin"}));
  frames(1);  // 0.25
  EXPECT_EQ(steps.size(), 1u);
  frames(1);  // 0.5
  EXPECT_EQ(steps.size(), 2u);
  // The wait ends in the second frame's scheduler step, and the NextFrame reached there must hold
  // until the third frame instead of being resumed in the same step.
  frames(1);
  EXPECT_EQ(steps.size(), 3u);
  EXPECT_EQ(world.scheduler().routineCount(), 0u);
}

TEST_F(WorldTest, RoutineEndsWithItsObjectAndNeverResumes) {
  for (bool destroy : {true, false}) {
    Object* o = world.createObject("o");
    auto* p = o->addComponent<Probe>();
    std::vector<std::string> steps;
    p->startRoutine(blinkThenMark(steps));
    // Stops halfway through the half-second wait. The wait would come due in the next frame, and
    // the scheduler steps before that frame's end releases a destroyed object, so the mark alone
    // must keep the routine from resuming.
    frames(1);
    if (destroy)
      o->destroy();
    else
      o->setActive(false);
    frames(1);
    // Switching the object on again must not bring the routine back: deactivation ends it for
    // good. The four frames that follow would give a merely paused wait ample time to finish.
    if (!destroy) o->setActive(true);
    frames(4);
    EXPECT_EQ(steps, (std::vector<std::string>{"begin"}))
        << (destroy ? "destroyed" : "deactivated");
    EXPECT_EQ(world.scheduler().routineCount(), 0u);
    // Clears away the deactivated object, which nothing else in this test would release.
    if (!destroy) o->destroy();
    frames(1);
  }
}

TEST_F(WorldTest, EverythingUnderADestroyedObjectIsDestroyedWithIt) {
  struct Case {
    const char* how;
    // Destroys the parent and gives the child to look at.
    std::function<Object*(World&, Object& parent)> childAfter;
  };
  // Usable after destroy() because the tree stays whole, children included, until the frame's end.
  auto grandchildOf = [](Object& parent) { return parent.child(0)->child(0); };
  const Case cases[] = {
      {"destroy", [&](World&, Object& p) { return p.destroy(), grandchildOf(p); }},
      {"created under it afterwards",
       [](World& w, Object& p) { return p.destroy(), w.createObject("late", &p); }},
      {"moved under it afterwards",
       [](World& w, Object& p) {
         // The parent is already marked when the live object comes under it, so setParent itself
         // has to pass the mark on; the walk that marked the parent's tree is over.
         p.destroy();
         Object* moved = w.createObject("moved");
         moved->setParent(&p);
         return moved;
       }},
  };
  for (const Case& c : cases) {
    Object* parent = world.createObject("board");
    world.createObject("row", parent)->addComponent<Probe>();
    world.createObject("cell", parent->child(0))->addComponent<Probe>();
    frames(1);
    Object* child = c.childAfter(world, *parent);
    // Made from an object already marked, so it must be null from its first use, not only after a
    // later destroy.
    Ref<Object> ref(child);
    // Only the "cell" carries a Probe. In the other two cases getComponent finds none and the Ref
    // is simply empty.
    Ref<Probe> part(child->getComponent<Probe>());
    EXPECT_TRUE(child->destroyed()) << c.how;
    EXPECT_FALSE(ref) << c.how;
    EXPECT_EQ(part.get(), nullptr) << c.how;
    frames(1);
    EXPECT_FALSE(ref) << c.how;
    // The whole tree goes with its top: the release of "board" takes along the objects that joined
    // it late, and no separate root is left.
    EXPECT_TRUE(world.sceneRoots().empty()) << c.how;
  }
}

TEST_F(WorldTest, DelayedDestroyHappensAfterTheDelay) {
  Object* o = world.createObject("o");
  Ref<Object> r(o);
  o->destroy(1.0f);
  // The clock is at 0.75 here and the destroy is due at 1.0. The fourth frame reaches exactly 1.0,
  // which counts as due, and its end both marks and releases the object.
  frames(3);
  EXPECT_TRUE(r);
  frames(1);
  EXPECT_FALSE(r);
}

TEST_F(WorldTest, SiblingIndexMovesAndFindByPath) {
  Object* root = world.createObject("root");
  for (const char* n : {"a", "b", "c", "b"}) world.createObject(n, root);
  // The index in a path counts siblings of the same name, while siblingIndex counts all of them:
  // among a, b, c, b the second b is b[1] but stands at 3.
  EXPECT_EQ(root->findPath("b[1]")->siblingIndex(), 3);
  Object* c = root->findChild("c");
  c->setAsFirstSibling();
  EXPECT_EQ(root->child(0), c);
  // Clamped to the last place: c, a, b, b becomes a, b, b, c. Neither move of c changes which b is
  // b[1].
  c->setSiblingIndex(99);
  EXPECT_EQ(root->child(3), c);
  EXPECT_EQ(root->findPath("b[1]")->path(), "root/b[1]");
  EXPECT_EQ(world.find("root/b[1]"), root->findPath("b[1]"));
  EXPECT_EQ(world.find("c"), c);
}

// A sound board's buttons are named after their clips ("4/drum"): their
// paths, as path() writes them, find them again. (A child named "4" beside
// them would take the path "4/bell" for itself: keep such names apart.)
TEST_F(WorldTest, FindByPathReachesNamesThatHoldASlash) {
  Object* board = world.createObject("board");
  Object* drum = world.createObject("4/drum", board);
  Object* bell = world.createObject("4/bell", board);
  Object* bell2 = world.createObject("4/bell", board);
  Object* deep = world.createObject("x/y", drum);
  struct Case {
    const char* path;
    Object* found;
  };
  // A name must match as a whole: "4/drum/x" stops inside the name "x/y" and finds nothing. The
  // index follows the full name, so "4/bell[1]" is the second child called "4/bell".
  for (const Case& c : std::vector<Case>{{"4/drum", drum},
                                         {"4/bell", bell},
                                         {"4/bell[1]", bell2},
                                         {"4/drum/x/y", deep},
                                         {"4/drum/x", nullptr},
                                         {"4/harp", nullptr}}) {
    EXPECT_EQ(board->findPath(c.path), c.found) << c.path;
  }
  // World::find cuts off only the first segment, the root's name, and hands the rest on uncut, so
  // the slash inside the child's name reaches findPath.
  EXPECT_EQ(world.find("board/4/drum"), drum);
  EXPECT_EQ(world.find(drum->path()), drum);
  EXPECT_EQ(world.find(deep->path()), deep);
  EXPECT_EQ(world.find(bell2->path()), bell2);
}

TEST_F(WorldTest, FindResolvesAnIndexOnTheFirstSegmentAsPathWritesIt) {
  // Cards of one name side by side as roots, one of them kept across loads,
  // each with a face; the last has two.
  std::vector<Object*> cards;
  for (int i = 0; i < 3; ++i) {
    cards.push_back(world.createObject("card"));
    world.createObject("face", cards.back());
  }
  world.createObject("face", cards[2]);
  // The roots are now searched as cards[1], cards[0], cards[2], deck, so the indexes in the table
  // below differ from the positions in the vector.
  world.keepAcrossLoads(cards[1]);  // kept roots come first
  world.createObject("deck");
  for (Object* o : {cards[0], cards[1], cards[2], cards[0]->child(0), cards[2]->child(1)}) {
    EXPECT_EQ(world.find(o->path()), o) << o->path();
    EXPECT_EQ(world.find("/" + o->path()), o) << o->path();
  }
  struct Case {
    const char* path;
    Object* want;
  };
  // For "card[2]" the count falls by one at each root named card: cards[1] and cards[0] use it up
  // and cards[2] is taken. "card[3]" runs out of cards. "card/face[1]" passes over the first two,
  // which have a single face, and ends at the third.
  const Case cases[] = {
      {"card[0]", cards[1]},
      {"card[2]/face[1]", cards[2]->child(1)},
      {"card[1]/face", cards[0]->child(0)},
      {"card[0]/face[1]", nullptr},  // only the named card is searched
      {"card[3]", nullptr},
      {"deck[0]", world.find("deck")},
      {"card/face[1]", cards[2]->child(1)},  // a plain first name tries every card
  };
  for (const Case& c : cases) EXPECT_EQ(world.find(c.path), c.want) << c.path;
}

TEST_F(WorldTest, ReparentingKeepingTheWorldKeepsPositionTurnAndScale) {
  struct Pose {
    Vec3 position, euler, scale;
  };
  struct Case {
    const char* what;
    Pose from;
    std::optional<Pose> to;  // none: to the root
    Pose child;
  };
  // The parents scale by the same size along the axes in which their child is turned. Unequal
  // sizes there would shear the child, and no position, turn and scale could then express its
  // world matrix after the move.
  const Case cases[] = {
      {"turned, scaled parent to the root",
       {{100, 50, 0}, {0, 0, 30}, {2, 2, 1}},
       std::nullopt,
       {{10, 0, 0}, {0, 0, 15}, {1, 3, 1}}},
      {"root to a turned, shrunk parent",
       {{}, {}, {1, 1, 1}},
       Pose{{-40, 20, 5}, {0, 0, -45}, {0.5f, 0.5f, 1}},
       {{30, 40, 0}, {0, 0, 100}, {1, 2, 1}}},
      {"turned in 3D to the root",
       {{1, 2, 3}, {20, 40, 10}, {1.5f, 1.5f, 1.5f}},
       std::nullopt,
       {{4, 5, 6}, {5, -30, 60}, {1, 2, 3}}},
      {"mirrored parent to the root",
       {{0, 0, 0}, {0, 0, 0}, {-1, 1, 1}},
       std::nullopt,
       {{20, 0, 0}, {0, 0, 30}, {1, 1, 1}}},
  };
  auto place = [](Object* o, const Pose& p) {
    o->setLocalPosition(p.position);
    o->setLocalEuler(p.euler);
    o->setLocalScale(p.scale);
  };
  for (const Case& c : cases) {
    Object* from = world.createObject("from");
    place(from, c.from);
    Object* to = nullptr;
    if (c.to) place(to = world.createObject("to"), *c.to);
    Object* child = world.createObject("child", from);
    place(child, c.child);
    // Matrices are compared, not angles and scales, since several sets of those describe the same
    // pose, above all under a mirrored parent.
    Mat4 before = child->worldMatrix();
    child->setParent(to, true);
    ASSERT_EQ(child->parent(), to) << c.what;
    Mat4 after = child->worldMatrix();
    // Four columns of three rows: the fourth row is constant for such transforms. The tolerance is
    // 0.001 for entries up to 1 in size and grows in proportion above that, so large positions are
    // not held to an absolute error.
    for (int col = 0; col < 4; ++col)
      for (int row = 0; row < 3; ++row)
        EXPECT_NEAR(after.m[col][row], before.m[col][row],
                    1e-3f * std::max(1.f, std::fabs(before.m[col][row])))
            << c.what << ": column " << col << ", row " << row;
    world.clearScene();
  }
  // Where only the position moves, the angles stay as they were set.
  Object* tray = world.createObject("tray");
  tray->setLocalPosition({300, 0, 0});
  Object* cup = world.createObject("cup", tray);
  // 270 is the telling value: an angle worked out again from a matrix may come back as -90. Both
  // comparisons below are exact, so a move that only shifts the position must leave the angles
  // alone.
  cup->setLocalEuler({0, 0, 270});
  cup->setParent(nullptr, true);
  EXPECT_EQ(cup->localEuler(), (Vec3{0, 0, 270}));
  EXPECT_EQ(cup->localPosition(), (Vec3{300, 0, 0}));
}

TEST_F(WorldTest, UiRectangleFollowsAnchorsInsideItsParent) {
  Object* parent = world.createObject("parent");
  parent->setRectLayout(RectLayout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 2000}});
  Object* child = world.createObject("child", parent);
  // Stretched over the top half, pivot at its top edge, 10 below it.
  child->setRectLayout(RectLayout{{0, 0.5f}, {1, 1}, {0.5f, 1}, {0, -10}, {-100, 0}});
  // Width is 1000 across the full span less 100, so 900; height is half of 2000, so 1000. The
  // parent's top edge lies 1000 above its centre and the child's pivot 10 below that, hence 990.
  EXPECT_EQ(child->size(), (Vec2{900, 1000}));
  EXPECT_EQ(child->localPosition(), (Vec3{0, 990, 0}));
  child->setLocalPosition({50, 500, 3});
  // Measured from the anchor point at the parent's top edge: 500 - 1000 = -500. Setting a local
  // position has to rewrite the anchored one, or the next layout would move the child back.
  EXPECT_EQ(child->anchoredPosition(), (Vec2{50, -500}));
  EXPECT_EQ(child->worldPosition(), (Vec3{50, 500, 3}));
  parent->setLocalScale({2, 2, 1});
  parent->setLocalPosition({10, 0, 0});
  // The parent's scale applies before its position: x is 10 + 2 * 50 = 110, y is 2 * 500 = 1000,
  // and z keeps 3 as the scale there is 1.
  EXPECT_EQ(child->worldPosition(), (Vec3{110, 1000, 3}));
}

TEST_F(WorldTest, ObjectHiddenByAnAwakeKeepsItsOtherPartsAsleep) {
  // Built inactive and woken as a whole, as a scene file's objects are.
  Object* arrow = world.createObject("arrow");
  arrow->setActive(false);
  arrow->addComponent<HideOnAwake>();
  arrow->addComponent<Probe>()->tag = "p";
  world.createObject("tip", arrow)->addComponent<Probe>()->tag = "c";
  arrow->setActive(true);
  // The outer walk goes on after the nested setActive(false), but wake turns back at the probe and
  // at the child, as neither is active in the hierarchy any more. The hiding component itself is
  // awake yet not enabled.
  EXPECT_EQ(gTrace, (std::vector<std::string>{"hide:awake"}));
  // The hiding component is not woken a second time, so it does not hide the object again and the
  // rest of the tree wakes now.
  arrow->setActive(true);
  EXPECT_EQ(gTrace,
            (std::vector<std::string>{"hide:awake", "p:awake", "p:enable", "c:awake", "c:enable"}));
}

TEST_F(WorldTest, KeptRootStaysKeptWhereverItMovesAmongTheRoots) {
  struct Case {
    const char* move;
    std::function<void(Object&)> apply;
    int index;  // among the kept roots afterwards
  };
  const Case cases[] = {
      {"setAsFirstSibling", [](Object& o) { o.setAsFirstSibling(); }, 0},
      {"setAsLastSibling", [](Object& o) { o.setAsLastSibling(); }, 1},
      {"setSiblingIndex past the end", [](Object& o) { o.setSiblingIndex(7); }, 1},
      {"setSiblingIndex before the start", [](Object& o) { o.setSiblingIndex(-1); }, 0},
  };
  for (const Case& c : cases) {
    Object* music = world.createObject("music");
    Object* curtain = world.createObject("curtain");
    world.createObject("board");
    world.keepAcrossLoads(music);
    world.keepAcrossLoads(curtain);
    Ref<Object> kept(curtain);
    c.apply(*curtain);
    // Only the scene's roots go here. If a move had put the curtain among them, it would be
    // destroyed and the Ref would be null.
    world.clearScene();
    ASSERT_TRUE(kept) << c.move << ": a kept root went with the scene";
    EXPECT_TRUE(world.isKept(curtain)) << c.move;
    EXPECT_EQ(curtain->siblingIndex(), c.index) << c.move;
    EXPECT_TRUE(world.sceneRoots().empty()) << c.move;
    // clearScene spares kept roots, so music and curtain would otherwise stay and shift the
    // indexes of the next case.
    world.releaseAll();
  }
}

TEST_F(WorldTest, ComponentAddedAsAnotherGoesIsSafe) {
  // A piece that plays a last sound as it goes, adding a source to its
  // object when it has none.
  struct Case {
    const char* what;
    bool inOnDestroy;
    bool wholeObject;
  };
  const Case cases[] = {
      {"onDisable, object destroyed", false, true},
      {"onDestroy, object destroyed", true, true},
      {"onDisable, component destroyed", false, false},
      {"onDestroy, component destroyed", true, false},
  };
  for (const Case& c : cases) {
    Object* o = world.createObject("piece");
    auto* piece = o->addComponent<Probe>();
    // Stands behind the piece in the component list, so the walk still has a component to reach
    // after the list has grown under it.
    o->addComponent<Probe>()->tag = "other";
    auto addSources = [](Probe& self) {
      // Eight additions to a list of two can move its storage. A walk or search that held an
      // iterator across the hook would then point into freed memory.
      for (int i = 0; i < 8; ++i) self.object()->addComponent<Launcher>();
    };
    (c.inOnDestroy ? piece->onDestroyed : piece->onDisabled) = addSources;
    frames(1);
    Ref<Object> ro(o);
    if (c.wholeObject)
      o->destroy();
    else
      piece->destroy();
    frames(1);
    EXPECT_EQ(bool(ro), !c.wholeObject) << c.what;
    // When the whole object was destroyed, o points to freed memory by now, so it may be read only
    // in the cases that destroy the component alone.
    if (!c.wholeObject) {
      EXPECT_EQ(o->getComponents<Launcher>().size(), 8u) << c.what;
      EXPECT_EQ(o->getComponents<Probe>().size(), 1u) << c.what;
    }
    world.clearScene();
    frames(1);
  }
}

// --- delayed calls and routines ----------------------------------------------

class SchedulerTest : public WorldTest {};

TEST_F(SchedulerTest, CallDroppedByAnEarlierCallOfTheSameStepDoesNotRun) {
  struct Case {
    const char* how;
    std::function<void(Referee& hinter)> drop;
  };
  const Case cases[] = {
      {"cancelInvoke by name", [](Referee& h) { h.cancelInvoke("Hint"); }},
      {"cancelInvoke of every call", [](Referee& h) { h.cancelInvoke(); }},
      {"component destroyed", [](Referee& h) { h.destroy(); }},
      {"object destroyed", [](Referee& h) { h.object()->destroy(); }},
  };
  for (const Case& c : cases) {
    gTrace.clear();
    auto* referee = world.createObject("referee")->addComponent<Referee>();
    auto* hinter = world.createObject("hinter")->addComponent<Referee>();
    Ref<Referee> target(hinter);
    // The hinter is held by a Ref, so the drop is skipped if it has gone. c is captured by
    // reference, which holds because the call runs within the same turn of the loop.
    referee->onTimeUp = [&c, target] {
      if (Referee* h = target.get()) c.drop(*h);
    };
    referee->invoke("TimeUp", 0.5f);
    // Calls due at one moment run in the order they were scheduled, so TimeUp comes first. In the
    // destroy cases nothing is released until the frame's end, so the scheduler must check the
    // target again just before this call.
    hinter->invoke("Hint", 0.5f);  // due at the same moment, scheduled after
    frames(4);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"TimeUp"})) << c.how;
    EXPECT_FALSE(target && target->isInvoking("Hint")) << c.how;
    world.clearScene();
  }
}

// The mark is taken by value: the caller builds it as a temporary that is gone once startRoutine
// returns, while the coroutine still needs it a frame later.
Routine waitAFrameThenMark(std::vector<std::string>& out, std::string mark) {
  co_await NextFrame{};
  out.push_back(std::move(mark));
}

// Deals out one routine per piece from inside a routine, so the list of
// running routines grows while this one is being resumed.
Routine dealPieces(Component& owner, std::vector<std::string>& out, int pieces) {
  // Moves the dealing out of startRoutine and into a scheduler step, where adding routines can
  // disturb the list being gone through.
  co_await NextFrame{};
  for (int i = 0; i < pieces; ++i)
    owner.startRoutine(waitAFrameThenMark(out, "piece" + std::to_string(i)));
  out.push_back("dealt");
  co_await NextFrame{};
  out.push_back("dealer done");
}

TEST_F(SchedulerTest, RoutineStartingRoutinesWhileResumedGoesOn) {
  auto* p = world.createObject("dealer")->addComponent<Probe>();
  std::vector<std::string> steps;
  p->startRoutine(dealPieces(*p, steps, 16));
  frames(3);
  // The dealer and the pieces resume in the second frame in the order they were started, dealer
  // first. Pieces resumed already in the first frame would stand before "dealer done".
  std::vector<std::string> want{"dealt", "dealer done"};
  for (int i = 0; i < 16; ++i) want.push_back("piece" + std::to_string(i));
  EXPECT_EQ(steps, want);
  EXPECT_EQ(world.scheduler().routineCount(), 0u);
}

Routine crackOnTheSecondCheck(int& checks) {
  co_await WaitUntil{[&checks] {
    // The first check returns false quietly, so the throw comes from a wait that is already under
    // way, not from the routine's beginning.
    if (++checks > 1) throw std::runtime_error("cracked");
    return false;
  }};
  gTrace.push_back("past the wait");
}

Routine crackAfterAFrame() {
  // Puts the throw into a later scheduler step; without the wait it would happen while
  // startRoutine is still running.
  co_await NextFrame{};
  throw std::runtime_error("cracked");
}

Routine tickEachFrame() {
  // Never ends by itself; it is stopped from outside when clearScene releases the shelf.
  for (;;) {
    gTrace.push_back("tick");
    co_await NextFrame{};
  }
}

TEST_F(SchedulerTest, FailingCallOrRoutineIsLoggedOnceAndTheFrameGoesOn) {
  int checks = 0;
  struct Case {
    const char* what;
    std::function<void(Vase&)> start;
  };
  const Case cases[] = {
      {"delayed call",
       [](Vase& v) {
         v.invoke("Crack", 0.25f);
         v.invoke("Ring", 0.25f);  // due in the same step, after the failing one
       }},
      {"wait condition", [&](Vase& v) { v.startRoutine(crackOnTheSecondCheck(checks)); }},
      {"routine body", [](Vase& v) { v.startRoutine(crackAfterAFrame()); }},
  };
  auto count = [](const char* entry) { return std::count(gTrace.begin(), gTrace.end(), entry); };
  for (const Case& c : cases) {
    gTrace.clear();
    checks = 0;
    std::vector<std::string> errors;
    ScopedLogSink sink([&](LogLevel level, std::string_view t) {
      if (level == LogLevel::Error) errors.emplace_back(t);
    });
    auto* vase = world.createObject("vase")->addComponent<Vase>();
    auto* shelf = world.createObject("shelf")->addComponent<Probe>();
    shelf->tag = "shelf";
    shelf->startRoutine(tickEachFrame());
    c.start(*vase);
    EXPECT_NO_THROW(frames(3)) << c.what;
    // ASSERT rather than EXPECT, because the next lines read errors[0] and must not run on an
    // empty list.
    ASSERT_EQ(errors.size(), 1u) << c.what;
    EXPECT_NE(errors[0].find("Vase on \"vase\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("cracked"), std::string::npos) << errors[0];
    EXPECT_EQ(count("Ring"), std::string(c.what) == "delayed call" ? 1 : 0) << c.what;
    EXPECT_EQ(count("past the wait"), 0) << c.what;
    EXPECT_EQ(world.scheduler().routineCount(), 1u)
        << c.what << ": only the shelf's routine is left";
    EXPECT_EQ(world.scheduler().callCount(), 0u) << c.what;
    // Taken before one more frame: the shelf's routine and update must each advance by exactly
    // one, and the failed call or routine must be gone, not tried again and logged twice.
    auto ticks = count("tick"), updates = count("shelf:update");
    EXPECT_NO_THROW(frames(1)) << c.what;
    EXPECT_EQ(count("tick"), ticks + 1) << c.what;
    EXPECT_EQ(count("shelf:update"), updates + 1) << c.what;
    EXPECT_EQ(errors.size(), 1u) << c.what;
    world.clearScene();
  }
}

TEST_F(WorldTest, ALifeStepThatThrowsIsLoggedAndEverythingElseGoesOn) {
  struct Case {
    const char* step;
    size_t lines;  // each time it throws; the steps of every frame only once
  };
  // The pot is enabled twice and disabled twice (switched off and on, then destroyed).
  for (Case c : {Case{"awake", 1}, Case{"onEnable", 2}, Case{"start", 1}, Case{"update", 1},
                 Case{"lateUpdate", 1}, Case{"onDisable", 2}, Case{"onDestroy", 1}}) {
    SCOPED_TRACE(c.step);
    // Reports for steps of every frame are made once and then held back, so each case begins with
    // a clean record; an earlier report could otherwise hide one that is counted here.
    resetLogOnce();
    gTrace.clear();
    Brittle::breakIn = c.step;
    std::vector<std::string> errors;
    ScopedLogSink sink([&](LogLevel level, std::string_view t) {
      if (level == LogLevel::Error) errors.emplace_back(t);
    });
    Object* pot = world.createObject("pot");
    pot->addComponent<Brittle>();
    // Its place after the Brittle matters: the walks reach it only if they go on past the throw.
    pot->addComponent<Probe>()->tag = "neighbour";  // on the same object, after it
    EXPECT_NO_THROW(frames(4));
    pot->setActive(false);
    pot->setActive(true);
    EXPECT_NO_THROW(pot->destroy());
    EXPECT_NO_THROW(frames(1));
    // Reset before the ASSERT below, which leaves the function when it fails and would leave the
    // static set.
    Brittle::breakIn.clear();

    ASSERT_EQ(errors.size(), c.lines);
    EXPECT_NE(errors[0].find("Brittle on \"pot\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(std::string("cracked in ") + c.step), std::string::npos) << errors[0];
    auto count = [&](const std::string& entry) {
      return std::count(gTrace.begin(), gTrace.end(), entry);
    };
    // Four from the frames before the destroy; in the fifth the pot is already marked and its
    // components are not updated.
    EXPECT_EQ(count("neighbour:update"), 4) << "the neighbour's frames are untouched";
    EXPECT_EQ(count("neighbour:destroy"), 1);
    EXPECT_EQ(count("brittle:update"), 4) << "a step that threw is still run in the next frame";
  }
}

}  // namespace
}  // namespace engine
