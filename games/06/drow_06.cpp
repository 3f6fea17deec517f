// Scene 06's rules on top of the painting surface: foam bubbles along the
// brush, the brush's two pictures, the glass carried to the mouth and the
// drink. Depends on the audio service, the bursts, tweens and scene copies.
#include "games/06/drow_06.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_io.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"

using engine::Object;
using engine::Vec2;
using engine::Vec3;

// Each dragin call, while the teeth are dirty, extends the time the foamy brush picture stays up
// and may drop a bubble; update only compares the clock with that time. When cleaning is complete,
// win clears the foam and the brushing sound, and from then on MoveEnd accepts the glass. SetClick
// must run before MoveEnd, which puts objects back at the position it saved. An accepted drink
// starts the tweens, and a delayed Back ends it and asks for the replay.
ENGINE_REGISTER_COMPONENT(Drow_06)
ENGINE_REGISTER_COMPONENT(PaoPao_06)

namespace {

constexpr engine::Color kShown{1, 1, 1, 1};
constexpr engine::Color kHidden{1, 1, 1, 0};

void setColour(engine::Image* image, engine::Color c) {
  if (image) image->color = c;
}

}  // namespace

// MoveEnd schedules Back by this registered name, so the two strings must stay the same.
void Drow_06::describe(engine::TypeBuilder<Drow_06>& t) {
  t.field("paopao", &Drow_06::paopao)
      .field("num", &Drow_06::num)
      .field("drow", &Drow_06::drow)
      .field("yashua", &Drow_06::yashua)
      .field("zui", &Drow_06::zui)
      .field("drink", &Drow_06::drink)
      .field("numzui", &Drow_06::numzui)
      .field("zhuangshi", &Drow_06::zhuangshi)
      .field("shui", &Drow_06::shui)
      .method("Back", &Drow_06::Back);
}

void Drow_06::start() {
  DrowLine::start();
  auto& res = engine::Engine::get().resources();
  hello_ = res.audio("Audio/6/1");
  brushing_ = res.audio("Audio/6/2");
  gulp_ = res.audio("Audio/6/4");
  if (AudioManager* audio = AudioManager::Main()) audio->Play(hello_, AudioMode::now, 0);
}

Vec2 Drow_06::GetPenPos() {
  return DrowLine::GetPenPos() + kHead;
}

void Drow_06::update() {
  DrowLine::update();
  engine::Image* brush = yashua.get();
  if (!brush) return;
  const auto& picture = now() < drowtime ? drow : num;
  // Swapping only on a change avoids resizing the image every frame.
  if (brush->sprite != picture) {
    brush->sprite = picture;
    brush->setNativeSize();
  }
}

void Drow_06::dragin() {
  Vec2 head = DrowLine::GetPenPos() + kHead;
  Vec3 b{head.x, head.y, 0};
  // Each call pushes the deadline on: a last scrub at 3.0 s keeps the foamy picture until 3.5 s.
  drowtime = now() + 0.5f;
  // The reference point moves only when this test passes, so slow strokes add up: from a bubble at
  // x = 0, a head at x = 20 adds nothing, and at x = 26 it does. Exactly 25 is still too close.
  if (engine::distance(b, lastpoapopos) > 25) {
    lastpoapopos = b;
    if (paopao) {
      Object* bubble = engine::instantiate(*paopao, object());
      if (bubble) {
        bubble->setAnchoredPosition(head);
        p.reset(bubble);
        paopaos.emplace_back(bubble);
      }
    }
  }
  if (AudioManager* audio = AudioManager::Main()) audio->Play(brushing_, AudioMode::always, 0);
}

void Drow_06::win() {
  // A handle can be empty if its bubble is already gone, hence the check before destroying.
  for (auto& bubble : paopaos)
    if (Object* o = bubble.get()) o->destroy();
  if (AudioManager* audio = AudioManager::Main()) audio->Stop(brushing_);
  paopaos.clear();
  Object* cover = uiTex ? uiTex->object() : object();
  GameManager::Main().Lizi(::Lizi::xiao, object(), cover->worldPosition(), 1);
}

// Only alpha changes; the objects stay active, so the invisible glass can still be pressed. The
// water is an image of its own and has to be coloured separately.
void Drow_06::showGlass(bool held) {
  setColour(zhuangshi.get(), held ? kHidden : kShown);
  engine::Image* glass = shui.get();
  setColour(glass, held ? kShown : kHidden);
  if (glass)
    if (Object* water = glass->object()->child(0))
      setColour(water->getComponent<engine::Image>(), held ? kShown : kHidden);
}

void Drow_06::SetClick(Object* click) {
  if (!click) return;
  if (click->name() == "shui") showGlass(true);
  lastpos = click->worldPosition();
}

void Drow_06::MoveEnd(Object* click) {
  if (!click) return;
  if (click->name() != "shui") {
    click->setWorldPosition(lastpos);
    if (AudioManager* audio = AudioManager::Main()) audio->Stop(brushing_);
    return;
  }
  // A drink under way keeps the glass at the mouth: a second one would
  // start a second endless drinking tween that nothing ever stops.
  if (!iswin && t.isActive()) {
    click->setAnchoredPosition(kDrinkAt);
    return;
  }
  if (!iswin && isEndEraser && GetMovePos(click->anchoredPosition())) {
    if (AudioManager* audio = AudioManager::Main()) audio->Play(gulp_, AudioMode::now, 0);
    click->setAnchoredPosition(kDrinkAt);
    if (engine::Image* mouth = zui.get()) {
      mouth->sprite = drink;
      mouth->setNativeSize();
      // The loop has no end of its own, so the handle is kept in t for Back to pause.
      t = engine::tweenScale(mouth->object(), 0.8f, 0.5f).setLoops(-1, engine::LoopKind::Yoyo);
    }
    if (engine::Image* glass = shui.get())
      if (Object* water = glass->object()->child(0))
        engine::tweenFillAmount(water->getComponent<engine::Image>(), 0, 2);
    // The delay matches the 2 seconds the water takes to drain, so change both together.
    invoke("Back", 2);
    return;
  }
  showGlass(false);
  click->setWorldPosition(lastpos);
  MissedDrop();
}

void Drow_06::Back() {
  t.pause();
  if (engine::Image* mouth = zui.get()) {
    mouth->sprite = numzui;
    mouth->setNativeSize();
  }
  setColour(shui.get(), kHidden);
  setColour(zhuangshi.get(), kShown);
  // Without a mouth image the sparkle falls back to this component's own object.
  Object* mouth = zui ? zui->object() : object();
  GameManager::Main().Lizi(::Lizi::xiao, object(), mouth->worldPosition(), 1);
  LateReplay(1);
}

void PaoPao_06::start() {
  engine::tweenScale(object(), 1.5f, 1).setLoops(-1, engine::LoopKind::Yoyo);
}
