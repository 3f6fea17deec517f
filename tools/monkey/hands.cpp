// The monkey's gesture streams and the search for what they aim at.
// Depends on the engine's input, UI and render, and the framework's receivers.
#include "tools/monkey/hands.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "framework/get_hand.h"

namespace monkey {

using engine::Vec2;

// --- targets ---------------------------------------------------------------------

namespace {

// Cuts r down to its visible part in place, so gestures aim at what can be touched: x -30 with
// width 100 becomes x 0 with width 70. When less than one pixel remains either way it returns
// false and leaves r as it was.
bool clipToScreen(engine::Rect& r, float w, float h) {
  float x0 = std::max(r.x, 0.f), y0 = std::max(r.y, 0.f);
  float x1 = std::min(r.x + r.w, w), y1 = std::min(r.y + r.h, h);
  if (x1 - x0 < 1 || y1 - y0 < 1) return false;
  r = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

// Walks the tree depth first, a parent before its children. An inactive object ends the walk for
// its whole branch, while one that is no rect, or lies off the screen, is merely not listed itself
// and its children are still searched.
void collect(engine::Engine& engine, const engine::Object& o, std::vector<Target>& out) {
  if (!o.activeInHierarchy()) return;
  if (o.isRect()) {
    for (auto& c : o.components()) {
      if (c->destroyed() || !c->enabled()) continue;
      std::optional<TargetKind> kind;
      // The first cast that matches decides the kind, so the general PointerHandler test has to
      // stay last. A button that is not interactable gives no kind and is not tried as a Handler
      // either; the loop goes on to the element's next component.
      if (dynamic_cast<MovePos*>(c.get()))
        kind = TargetKind::Drop;
      else if (dynamic_cast<GetHand*>(c.get()))
        kind = TargetKind::Receiver;
      else if (auto* b = dynamic_cast<engine::Button*>(c.get()))
        kind = b->interactable ? std::optional(TargetKind::Button) : std::nullopt;
      else if (dynamic_cast<engine::PointerHandler*>(c.get()))
        kind = TargetKind::Handler;
      if (!kind) continue;
      engine::Rect r = engine::screenRectOf(engine, o);
      if (!clipToScreen(r, static_cast<float>(engine.screenWidth()),
                        static_cast<float>(engine.screenHeight())))
        continue;
      out.push_back({*kind, r, o.path()});
      break;  // one target per element
    }
  }
  for (auto& ch : o.children()) collect(engine, *ch, out);
}

}  // namespace

// The rectangles are a snapshot of this moment. plan() turns them into fixed points that are fed
// over later frames, so a gesture does not follow a target that moves meanwhile.
std::vector<Target> findTargets(engine::Engine& engine) {
  std::vector<Target> out;
  for (engine::Object* root : engine.world().allRoots()) collect(engine, *root, out);
  return out;
}

const char* gestureName(Gesture g) {
  switch (g) {
    case Gesture::Tap:
      return "tap";
    case Gesture::RapidTaps:
      return "rapid taps";
    case Gesture::Drag:
      return "drag";
    case Gesture::Flick:
      return "flick";
    case Gesture::LongPress:
      return "long press";
    case Gesture::PressOutside:
      return "press outside";
    case Gesture::Cancel:
      return "cancel";
    case Gesture::TwoFingers:
      return "two fingers";
    case Gesture::Rest:
      return "rest";
  }
  // Reached only by a value outside the cases above. Without a default in the switch, a compiler
  // that warns about enums can point out a gesture that has no name yet.
  return "?";
}

// --- randomness ------------------------------------------------------------------

uint64_t Random::next() {
  // splitmix64: every seed, 0 included, gives a full-period stream.
  uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
  // These steps can all be undone (a shifted xor, a multiplication by an odd number), so two
  // different states never give the same output.
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// Both ends are included: range(0, 4) takes next() % 5, giving 0 to 4. An empty or reversed range
// returns low without drawing, so the stream does not advance. The span is worked out in int and
// must fit one.
int Random::range(int low, int high) {
  if (high <= low) return low;
  return low + static_cast<int>(next() % static_cast<uint64_t>(high - low + 1));
}

float Random::uniform(float low, float high) {
  // The top 53 bits, as many as a double holds exactly, divided by 2 to the 53rd. The later
  // rounding to float can still land on high itself.
  double unit = static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);  // [0, 1)
  return static_cast<float>(low + (high - low) * unit);
}

// The two arguments are not interchangeable, since only a is multiplied. For a fixed b, different
// values of a give different results, so the gallery's seed + attempt yields a new seed on each
// retry of a scene.
uint64_t mixSeed(uint64_t a, uint64_t b) {
  Random r(a * 0x2545f4914f6cdd1dull ^ b);
  r.next();
  return r.next();
}

uint64_t mixSeed(uint64_t a, const std::string& b) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  // The bytes are read as unsigned, so a name with non-ASCII letters hashes the same whether or
  // not plain char is signed.
  for (unsigned char ch : b) h = (h ^ ch) * 1099511628211ull;
  return mixSeed(a, h);
}

// --- gestures --------------------------------------------------------------------

Hands::Hands(uint64_t seed, engine::DeviceType device, int screenWidth, int screenHeight)
    : random_(seed),
      device_(device),
      width_(static_cast<float>(screenWidth)),
      height_(static_cast<float>(screenHeight)) {}

// Counts what feed() has really pressed, not what is planned. The gallery runs on until this is 0,
// so that no finger is still held when it takes the picture.
int Hands::fingersDown() const {
  return (down_[0] ? 1 : 0) + (down_[1] ? 1 : 0);
}

Vec2 Hands::anywhere() {
  return {random_.uniform(0, width_), random_.uniform(0, height_)};
}

// Two thirds of the gestures aim at something that answers; drags start on
// receivers where there are any. Buttons get a smaller share, so the bar's
// home button does not end every visit at once.
Vec2 Hands::pickPoint(const std::vector<Target>& targets, bool preferReceivers) {
  if (targets.empty() || random_.chance(0.33f)) return anywhere();
  std::vector<const Target*> pool;
  // One draw decides for the whole pool: either buttons alone or all the other kinds. For a tap
  // with both kinds present, about 0.67 x 0.05, some 3% of the points, aim at a button.
  bool buttons = random_.chance(preferReceivers ? 0.02f : 0.05f);
  for (auto& t : targets)
    if ((t.kind == TargetKind::Button) == buttons) pool.push_back(&t);
  // The kind drawn may be absent, as on a screen made of buttons alone; then every target is a
  // candidate, so the pool is not empty when it is indexed below.
  if (pool.empty())
    for (auto& t : targets) pool.push_back(&t);
  const Target& t = *pool[static_cast<size_t>(random_.range(0, static_cast<int>(pool.size()) - 1))];
  if (random_.chance(0.3f)) return t.rect.center();
  // Inside, away from the very edge, where a child's finger lands.
  float mx = t.rect.w * 0.1f, my = t.rect.h * 0.1f;
  return {random_.uniform(t.rect.x + mx, t.rect.x + t.rect.w - mx),
          random_.uniform(t.rect.y + my, t.rect.y + t.rect.h - my)};
}

Vec2 Hands::onScreen(Vec2 p) const {
  return {std::clamp(p.x, 0.f, width_), std::clamp(p.y, 0.f, height_)};
}

// Keeps one coordinate of `from` and puts the other 1 to 200 pixels beyond a random edge. The
// margin is at least 1, so the point lies truly outside.
Vec2 Hands::offScreen(Vec2 from) {
  float margin = random_.uniform(1, 200);
  switch (random_.range(0, 3)) {
    case 0:
      return {-margin, from.y};
    case 1:
      return {width_ + margin, from.y};
    case 2:
      return {from.x, -margin};
    default:
      return {from.x, height_ + margin};
  }
}

// Here `at` counts from the moment of planning; plan() sorts the steps and adds the current frame
// at the end, so they may be added out of order.
void Hands::add(long at, Action a, int finger, Vec2 p) {
  steps_.push_back({at, a, finger, p});
}

// Moves from `from` to `to` in `steps` moves, `perFrame` of them a frame,
// with a little wobble, leaving `at` on the frame of the last move.
void Hands::path(long& at, int finger, Vec2 from, Vec2 to, int steps, int perFrame) {
  for (int i = 1; i <= steps; ++i) {
    float k = static_cast<float>(i) / static_cast<float>(steps);
    Vec2 p = from + (to - from) * k;
    // The last move has no wobble and lands exactly on `to`, where the callers then release or
    // cancel.
    if (i < steps) p += Vec2{random_.uniform(-6, 6), random_.uniform(-6, 6)};
    // With 5 steps at 2 a frame, `at` advances before moves 1, 3 and 5, so the path takes three
    // frames. The first move thus comes a frame after the press. perFrame must not be 0.
    if ((i - 1) % perFrame == 0) ++at;
    add(at, Action::Move, finger, p);
  }
}

// Drops whatever has not been fed yet, so planning in the middle of a gesture would lose the
// release of a finger that is down. The gallery calls this only when busy() is false.
Gesture Hands::plan(const std::vector<Target>& targets) {
  steps_.clear();
  next_ = 0;
  const bool handheld = device_ == engine::DeviceType::Handheld;
  struct Weight {
    Gesture g;
    int w;
  };
  // The weights add up to 100, so they read as percentages, but the roll uses the computed total
  // and they may be changed freely as long as it stays above 0.
  static constexpr Weight kWeights[] = {
      {Gesture::Tap, 30},   {Gesture::RapidTaps, 10}, {Gesture::Drag, 20},
      {Gesture::Flick, 8},  {Gesture::LongPress, 5},  {Gesture::PressOutside, 8},
      {Gesture::Cancel, 6}, {Gesture::TwoFingers, 6}, {Gesture::Rest, 7},
  };
  int total = 0;
  for (auto& w : kWeights) total += w.w;
  int roll = random_.range(0, total - 1);
  Gesture g = Gesture::Tap;
  // Takes each weight off the roll until it falls inside one: a roll of 45 becomes 15 after Tap
  // and 5 after RapidTaps, which is below 20, so Drag is chosen.
  for (auto& w : kWeights) {
    if (roll < w.w) {
      g = w.g;
      break;
    }
    roll -= w.w;
  }
  // With a mouse the two touch gestures pass their share on: PressOutside rises from 8 to 14 and
  // RapidTaps from 10 to 16.
  if (!handheld && g == Gesture::Cancel) g = Gesture::PressOutside;
  if (!handheld && g == Gesture::TwoFingers) g = Gesture::RapidTaps;

  // A gesture starts after a short pause (0 to 4 frames).
  long at = random_.range(0, 4);
  switch (g) {
    case Gesture::Tap: {
      Vec2 p = pickPoint(targets, false);
      add(at, Action::Down, 0, p);
      // A gap of 0 puts press and release in the same frame; the stable sort below keeps them in
      // this order.
      add(at + random_.range(0, 6), Action::Up, 0, p);
      break;
    }
    case Gesture::RapidTaps: {
      Vec2 p = pickPoint(targets, false);
      int n = random_.range(2, 6);
      for (int i = 0; i < n; ++i) {
        // Mostly the same spot, as a toddler hammers one picture; now and
        // then another target. A press and its release may share a frame.
        Vec2 q = random_.chance(0.25f)
                     ? pickPoint(targets, false)
                     : onScreen(p + Vec2{random_.uniform(-25, 25), random_.uniform(-25, 25)});
        add(at, Action::Down, 0, q);
        at += random_.range(0, 2);
        add(at, Action::Up, 0, q);
        at += random_.range(0, 3);
      }
      break;
    }
    case Gesture::Drag: {
      Vec2 from = pickPoint(targets, true);
      std::vector<const Target*> drops;
      for (auto& t : targets)
        if (t.kind == TargetKind::Drop) drops.push_back(&t);
      Vec2 to =
          !drops.empty() && random_.chance(0.6f)
              ? drops[static_cast<size_t>(random_.range(0, static_cast<int>(drops.size()) - 1))]
                    ->rect.center()
              : pickPoint(targets, false);
      add(at, Action::Down, 0, from);
      // path() advances `at` through its reference, so the pause and the release are counted from
      // the last move. 40 moves at 3 a frame take 14 frames.
      path(at, 0, from, to, random_.range(4, 40), random_.range(1, 3));
      at += random_.range(0, 10);
      add(at, Action::Up, 0, to);
      break;
    }
    case Gesture::Flick: {
      Vec2 from = pickPoint(targets, true);
      float angle = random_.uniform(0, 6.2831853f), dist = random_.uniform(300, 1500);
      Vec2 to = from + Vec2{std::cos(angle) * dist, std::sin(angle) * dist};
      // Clamping shortens a flick that starts near an edge, so it ends on the screen, unlike
      // PressOutside.
      to = onScreen(to);
      add(at, Action::Down, 0, from);
      path(at, 0, from, to, random_.range(2, 4), 1);
      add(at + random_.range(0, 1), Action::Up, 0, to);
      break;
    }
    // Each small move is offset from p itself, not from the move before, so the finger stays
    // within 3 pixels either way and does not drift. The moves stop before `end`, which leaves the
    // release as the last step.
    case Gesture::LongPress: {
      Vec2 p = pickPoint(targets, false);
      add(at, Action::Down, 0, p);
      // Now and then a child leans on one spot for seconds.
      long end = at + (random_.chance(0.15f) ? random_.range(180, 300) : random_.range(40, 120));
      // A held finger is never quite still.
      for (long t = at + 10; t < end; t += random_.range(8, 20))
        add(t, Action::Move, 0, p + Vec2{random_.uniform(-3, 3), random_.uniform(-3, 3)});
      add(end, Action::Up, 0, p);
      break;
    }
    case Gesture::PressOutside: {
      Vec2 from = pickPoint(targets, true);
      Vec2 to = offScreen(from);
      add(at, Action::Down, 0, from);
      path(at, 0, from, to, random_.range(3, 15), 1);
      add(at + random_.range(0, 2), Action::Up, 0, to);
      break;
    }
    case Gesture::Cancel: {
      Vec2 from = pickPoint(targets, true);
      Vec2 to = from + Vec2{random_.uniform(-200, 200), random_.uniform(-200, 200)};
      add(at, Action::Down, 0, from);
      int moves = random_.range(0, 10);
      if (moves) path(at, 0, from, to, moves, 1);
      // Without moves the finger is still at `from`, so the cancel is given there instead of at a
      // point it never reached.
      add(at + random_.range(0, 3), Action::Cancel, 0, moves ? to : from);
      break;
    }
    case Gesture::TwoFingers: {
      Vec2 a = pickPoint(targets, false), b = pickPoint(targets, false);
      add(at, Action::Down, 0, a);
      long second = at + random_.range(0, 5);
      add(second, Action::Down, 1, b);
      // A separate counter, because path() advances it and finger 0's release is still counted
      // from `at`. The fingers need not overlap: with `at` 2, `second` 7 and upA 3, the first
      // lifts before the other lands.
      long t = second;
      Vec2 b2 = b + Vec2{random_.uniform(-150, 150), random_.uniform(-150, 150)};
      path(t, 1, b, b2, random_.range(1, 8), 1);
      // Either finger may lift first; the second one is sometimes cancelled.
      long upA = at + random_.range(1, 25), upB = t + random_.range(0, 10);
      add(upA, Action::Up, 0, a);
      add(upB, random_.chance(0.2f) ? Action::Cancel : Action::Up, 1, b2);
      break;
    }
    case Gesture::Rest: {
      // Mostly a breath; now and then long enough for a win's burst and reload.
      long quiet = random_.chance(0.06f) ? random_.range(300, 420) : random_.range(10, 60);
      steps_.clear();
      // Already an absolute frame number, while the steps of other gestures get frame_ added
      // below.
      restUntil_ = frame_ + at + quiet;
      break;
    }
  }
  // Must be stable: steps due in the same frame have to keep the order in which they were added,
  // or a quick tap could be released before it is pressed.
  std::stable_sort(steps_.begin(), steps_.end(),
                   [](const PointerStep& x, const PointerStep& y) { return x.frame < y.frame; });
  for (auto& s : steps_) s.frame += frame_;
  return g;
}

// Meant to run once a frame, before the engine's frame as the gallery does, since its calls are
// the clock that the planned frames are measured by. frame_ advances even when nothing is due,
// which is how pauses pass.
int Hands::feed(engine::Input& input) {
  int fed = 0;
  const bool handheld = device_ == engine::DeviceType::Handheld;
  // Feeds everything due by now, so several moves, or a press and its release, can reach the input
  // within one frame.
  while (next_ < steps_.size() && steps_[next_].frame <= frame_) {
    const PointerStep& s = steps_[next_++];
    // Indexes one of two slots, so a step's finger must be 0 or 1. The mouse calls ignore it, and
    // desktop plans use finger 0 alone.
    bool& down = down_[s.finger];
    switch (s.action) {
      case Action::Down:
        handheld ? input.touchDown(s.finger, s.position) : input.mousePress(s.position);
        down = true;
        break;
      case Action::Move:
        handheld ? input.touchMove(s.finger, s.position) : input.mouseMove(s.position);
        break;
      case Action::Up:
        handheld ? input.touchUp(s.finger, s.position) : input.mouseRelease(s.position);
        down = false;
        break;
      case Action::Cancel:
        // Planning gives desktop devices no cancels; a mouse has none.
        if (handheld)
          input.touchCancel(s.finger, s.position);
        else
          input.mouseRelease(s.position);
        down = false;
        break;
    }
    ++fed;
  }
  ++frame_;
  return fed;
}

}  // namespace monkey
