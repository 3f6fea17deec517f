// The controller base: drags kept in the play area, their end at a
// release or a cancel, the pick-up answer, drop-target search and the win
// ending. Depends on the game state, the receivers (MovePos), the audio
// service, the press squash and the engine core.
#include "framework/take_event.h"

#include <algorithm>
#include <cmath>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "framework/get_hand.h"

using engine::Engine;
using engine::Object;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;

ENGINE_REGISTER_COMPONENT(TakeEvent)

// --- the play area -------------------------------------------------------------------

bool pointerCancelled() {
  Engine& e = Engine::get();
  if (e.deviceType() == engine::DeviceType::Desktop) return false;
  auto& in = e.input();
  return in.touchCount() > 0 && in.touch(0).phase == engine::TouchPhase::Canceled;
}

std::optional<Rect> barScreenRect() {
  LevelMenuBase* bar = GameManager::Main().levelmenu.get();
  if (!bar || !bar->object()->activeInHierarchy()) return std::nullopt;
  Engine& e = Engine::get();
  std::optional<Rect> box;
  for (auto& child : bar->object()->children()) {
    if (!child->activeInHierarchy()) continue;
    Rect r = engine::screenRectOf(e, *child);
    if (r.w <= 0 || r.h <= 0) continue;
    if (!box) {
      box = r;
      continue;
    }
    float x0 = std::min(box->x, r.x), y0 = std::min(box->y, r.y);
    float x1 = std::max(box->x + box->w, r.x + r.w), y1 = std::max(box->y + box->h, r.y + r.h);
    box = Rect{x0, y0, x1 - x0, y1 - y0};
  }
  return box;
}

namespace {

// The shift along one axis that brings [lo, lo + size] inside [0, limit];
// a span larger than the limit is centred.
float intoRange(float lo, float size, float limit) {
  if (size >= limit) return (limit - size) / 2 - lo;
  if (lo < 0) return -lo;
  if (lo + size > limit) return limit - (lo + size);
  return 0;
}

bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

bool keepInPlayArea(Object& piece, std::optional<Rect> grab) {
  Engine& e = Engine::get();
  const float w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
  Rect r = grab ? *grab : engine::screenRectOf(e, piece);
  Vec2 d{intoRange(r.x, r.w, w), intoRange(r.y, r.h, h)};
  r.x += d.x;
  r.y += d.y;
  if (auto bar = barScreenRect(); bar && overlaps(r, *bar)) {
    // Out from under the bar by the shortest way that stays on the screen.
    const Vec2 ways[] = {{0, bar->y - (r.y + r.h)},
                         {0, bar->y + bar->h - r.y},
                         {bar->x - (r.x + r.w), 0},
                         {bar->x + bar->w - r.x, 0}};
    std::optional<Vec2> best;
    for (Vec2 way : ways) {
      Rect moved{r.x + way.x, r.y + way.y, r.w, r.h};
      bool onScreen = (r.w >= w || (moved.x >= -0.01f && moved.x + moved.w <= w + 0.01f)) &&
                      (r.h >= h || (moved.y >= -0.01f && moved.y + moved.h <= h + 0.01f));
      if (onScreen && (!best || way.length() < best->length())) best = way;
    }
    if (best) {
      d = d + *best;
      r.x += best->x;
      r.y += best->y;
    }
  }
  if (std::fabs(d.x) < 0.01f && std::fabs(d.y) < 0.01f) return false;
  // The shift in pixels, as a shift of the anchored position in the
  // parent's units (which is what the anchored position is measured in).
  Object* parent = piece.parent();
  if (!parent) return false;
  engine::View view = engine::viewOf(e, *parent);
  Vec2 from = r.center() - d;
  auto a = engine::screenToLocal(*parent, from, view);
  auto b = engine::screenToLocal(*parent, from + d, view);
  if (!a || !b) return false;
  piece.setAnchoredPosition(piece.anchoredPosition() + (*b - *a));
  return true;
}

// --- drags ---------------------------------------------------------------------------

void TakeEvent::describe(engine::TypeBuilder<TakeEvent>& t) {
  t.field("screensetsize", &TakeEvent::screensetsize)
      .method("RePlay", &TakeEvent::RePlay)
      .method("Reset", &TakeEvent::Reset);
}

void TakeEvent::update() {
  Move();
  FatherUpdate();
}

void TakeEvent::Setmove(Object* moveobject) {
  if (!moveobject) return;
  moverect.reset(moveobject);
  move = true;
  // A plain drag never reports its end, even if the last drag did.
  movetopos = false;
  Vec2 a = moveobject->anchoredPosition();
  oldpos = Vec3(a.x, a.y, 0);
  handoldpos = GameManager::Main().GetPos();
  // The piece answers the finger at once. A piece whose scale an animator
  // plays answers with its own animation: the animator keys the scale from
  // where it finds it, and would keep a squash.
  if (!moveobject->getComponent<engine::Animator>()) pickup_.play(moveobject);
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(Engine::get().resources().audio(kPickupSound), 0);
}

void TakeEvent::SetmoveToPos(Object* moveobject) {
  if (!moveobject) return;
  Setmove(moveobject);
  movetopos = true;
}

void TakeEvent::Move() {
  if (!move) return;
  GameManager& gm = GameManager::Main();
  Object* piece = moverect.get();
  if (!piece) {
    // The piece went away under the finger: the drag ends without a report.
    move = movetopos = false;
    return;
  }
  way = gm.GetPos() - handoldpos;
  piece->setAnchoredPosition(DragPosition(way));
  keepInPlayArea(*piece, GrabArea(*piece));
  if (gm.GetClickUp())
    EndDrag();
  else if (pointerCancelled())
    EndDrag(/*cancelled=*/true);
}

Rect TakeEvent::GrabArea(Object& piece) {
  // Measured at its resting size: a piece that slipped past the edge while
  // squashed would stick out once it springs back.
  if (pickup_.active() && pickup_.target() == &piece) {
    Vec3 now = piece.localScale();
    piece.setLocalScale(pickup_.rest());
    Rect r = engine::screenRectOf(Engine::get(), piece);
    piece.setLocalScale(now);
    return r;
  }
  return engine::screenRectOf(Engine::get(), piece);
}

Vec2 TakeEvent::DragPosition(Vec3 w) {
  return {oldpos.x + w.x, oldpos.y + w.y};
}

void TakeEvent::EndDrag(bool cancelled) {
  if (!move) return;
  Object* piece = moverect.get();
  bool report = movetopos;
  move = movetopos = false;
  if (!piece || !report) return;
  cancelling_ = cancelled;
  MoveEnd(piece);
  cancelling_ = false;
}

bool TakeEvent::pressTaken() const {
  return pressTakenFrame_ == world().time().frameCount;
}

void TakeEvent::takePress() {
  pressTakenFrame_ = world().time().frameCount;
}

void TakeEvent::MissedDrop() {
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(Engine::get().resources().audio(kMissSound), 0);
}

Object* TakeEvent::GetMovePos(Vec2 v) {
  if (movepos.empty()) return nullptr;
  // A cancelled drag lands nowhere.
  if (cancelling_) {
    g.reset();
    return nullptr;
  }
  Engine& e = Engine::get();
  Vec2 size = screensetsize;
  if (size.x <= 0 || size.y <= 0) {
    engine::logWarningOnce("TakeEvent: screensetsize must be positive; using 1080 by 1920");
    size = kReferenceSize;
  }
  float k = pixelsPerReferenceUnit(size);
  Vec2 point{e.screenWidth() / 2.f + v.x * k, e.screenHeight() / 2.f + v.y * k};
  for (auto& target : movepos)
    if (MovePos* mp = target.get(); mp && mp->GetTouch(point)) {
      g.reset(mp->object());
      return mp->object();
    }
  g.reset();
  return nullptr;
}

void TakeEvent::LateReplay(float tt) {
  if (iswin) return;
  iswin = true;
  invoke("RePlay", tt);
}

void TakeEvent::RePlay() {
  Object* self = object();
  GameManager::Main().Lizi(::Lizi::da, self, self->worldPosition() - self->forward() * 10.f, 1);
  invoke("Reset", 4);
}

void TakeEvent::Reset() {
  auto& scenes = Engine::get().scenes();
  if (scenes.activeName().empty()) {
    engine::logWarning("TakeEvent: no scene was loaded by name, so there is nothing to reload");
    return;
  }
  scenes.load(scenes.activeName());
}
