// Scene 02, the puzzle in four colours: the touch, the drop on an outline of
// the same colour or another, the spoken colour and the restart. Depends on
// the controller base, the audio service, the game state's bursts and
// routines.
#include "games/02/qiqiaoban.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"

using engine::Engine;
using engine::Object;

// Runs the colour matching of scene 02. SetClick notes a piece's colour and place when it is
// touched, and MoveEnd uses them at the drop to choose between a match, a wrong colour and a miss.
// start has to bind and clear the four pictures first, because a match fills them through OkImage.
// Matches add up in number until the scene restarts.
ENGINE_REGISTER_COMPONENT(GetColor_02)
ENGINE_REGISTER_COMPONENT(Qiqiaoban)

void GetColor_02::describe(engine::TypeBuilder<GetColor_02>& t) {
  t.field("color", &GetColor_02::color);
}

void Qiqiaoban::describe(engine::TypeBuilder<Qiqiaoban>&) {}

// The clip numbers do not follow the enum's values (blue is 0, its clip 3-3), so each colour is
// mapped by hand. A value outside the enum gets yellow's clip.
const char* Qiqiaoban::ColorSound(::TakeColor c) {
  switch (c) {
    case ::TakeColor::blue:
      return "Audio/2/3-3";
    case ::TakeColor::red:
      return "Audio/2/3-2";
    case ::TakeColor::yellow:
      return "Audio/2/3-1";
    case ::TakeColor::green:
      return "Audio/2/3-4";
  }
  return "Audio/2/3-1";
}

namespace {

void play(const char* clip) {
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(Engine::get().resources().audio(clip), 0);
}

}  // namespace

void Qiqiaoban::start() {
  if (AudioManager* audio = AudioManager::MainOrMake())
    audio->Play(Engine::get().resources().audio(kHelloSound), AudioMode::now, 0);
  struct Named {
    engine::Ref<engine::Image>* image;
    const char* name;
  };
  for (Named n : {Named{&greenok, "greenok"}, Named{&blueok, "blueok"}, Named{&redok, "redok"},
                  Named{&yellowok, "yellowok"}}) {
    Object* child = object()->findChild(n.name);
    engine::Image* image = child ? child->getComponent<engine::Image>() : nullptr;
    if (!image) {
      engine::logError("Qiqiaoban on {}: no child {} with a picture, so that colour never fills",
                       engine::logQuoted(object()->path()), engine::logQuoted(n.name));
      continue;
    }
    n.image->reset(image);
    // White with alpha 0 leaves the picture active but unseen; a match only has to raise alpha to
    // 1.
    image->color = {1, 1, 1, 0};
  }
}

engine::Image* Qiqiaoban::OkImage(::TakeColor c) const {
  switch (c) {
    case ::TakeColor::blue:
      return blueok.get();
    case ::TakeColor::red:
      return redok.get();
    case ::TakeColor::yellow:
      return yellowok.get();
    case ::TakeColor::green:
      return greenok.get();
  }
  return nullptr;
}

void Qiqiaoban::SetClick(Object* click) {
  auto* color = click->getComponent<GetColor_02>();
  clickcolor = color ? color->color : ::TakeColor::blue;
  lastclick.reset(click);
  lastclickpos = click->worldPosition();
  if (Object* parent = click->parent()) click->setSiblingIndex(parent->childCount() - 1);
}

void Qiqiaoban::MoveEnd(Object* click) {
  Object* target = GetMovePos(click->anchoredPosition());
  auto* targetColor = target ? target->getComponent<GetColor_02>() : nullptr;
  auto* pieceColor = click->getComponent<GetColor_02>();
  // The piece's own colour wins; the colour noted at the touch serves only a piece without
  // GetColor_02.
  const ::TakeColor mine = pieceColor ? pieceColor->color : clickcolor;
  if (!targetColor) {
    click->setWorldPosition(lastclickpos);
    MissedDrop();
    return;
  }
  if (targetColor->color != mine) {
    play(kWrongSound);
    click->setWorldPosition(lastclickpos);
    return;
  }
  const char* name = ColorSound(mine);
  // The lambda runs after this method has returned, so it copies the pointer; ColorSound returns
  // string literals, which outlive the wait.
  startRoutine(GameManager::Wait(kSayColorSeconds, [name] { play(name); }));
  play(kMatchSound);
  // Null when start found no picture for this colour: the match still counts, only the fill is
  // left out.
  if (engine::Image* ok = OkImage(mine)) ok->color = {1, 1, 1, 1};
  GameManager::Main().Lizi(::Lizi::xiao, object(), target->worldPosition(), 1);
  click->setActive(false);
  // The fourth match takes number from 3 to 4, and 4 > 3 asks for the restart.
  if (++number > kMatches - 1) LateReplay(1);
}
