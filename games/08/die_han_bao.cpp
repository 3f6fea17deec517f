// Scene 08's burger: the tap gate, the pieces and their drop, the refilled
// ingredient list, and the ending with its reload.
// Depends on the engine core, UI and tweens, the game state and the audio service.
#include "games/08/die_han_bao.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene_io.h"
#include "engine/tween.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "framework/random_pick.h"

using engine::Engine;
using engine::Object;

ENGINE_REGISTER_COMPONENT(DieHanBao)

namespace {

constexpr const char* kPieceTemplate = "Prefab/08-diehanbao/hanbao";

}  // namespace

void DieHanBao::describe(engine::TypeBuilder<DieHanBao>& t) {
  t.field("uphanbao", &DieHanBao::uphanbao)
      .field("downhanbao", &DieHanBao::downhanbao)
      .field("suijishicai", &DieHanBao::suijishicai)
      .field("index", &DieHanBao::index)
      .field("mage", &DieHanBao::mage)
      .field("iswin", &DieHanBao::iswin)
      .field("jiange", &DieHanBao::jiange)
      .field("canclcik", &DieHanBao::canclcik)
      .method("Canclick", &DieHanBao::Canclick)
      .method("replay", &DieHanBao::replay)
      .method("RePlay", &DieHanBao::RePlay)
      .method("Reset", &DieHanBao::Reset);
}

void DieHanBao::start() {
  jiange = 90;
  std::erase(suijishicai, nullptr);  // a missing picture was logged when the scene named it
  allshicai_ = suijishicai;
  if (allshicai_.empty())
    engine::logError(
        "DieHanBao on {}: suijishicai holds no ingredient; the burger has only its buns",
        engine::logQuoted(object()->path()));
  AudioManager::MainOrMake();
}

void DieHanBao::update() {
  if (!GameManager::Main().GetClick() || iswin || !canclcik) return;
  canclcik = false;
  invoke("Canclick", kTapGap);
  if (index == 0)
    DownHanBao();
  else if (index == kPieces - 1)
    UpHanBao();
  else
    SuiJiShiCai();
}

void DieHanBao::Canclick() {
  canclcik = true;
}

// --- the pieces ------------------------------------------------------------------

void DieHanBao::DownHanBao() {
  place(downhanbao);
}

void DieHanBao::UpHanBao() {
  place(uphanbao);
  iswin = true;
  if (AudioManager* audio = AudioManager::MainOrMake())
    audio->AddPlay(Engine::get().resources().audio("Audio/8/2"), 0);
  invoke("replay", 1);
}

void DieHanBao::SuiJiShiCai() {
  bool refilled = false;
  if (suijishicai.empty()) {
    // One burger uses eight; a shorter list starts over rather than run dry.
    suijishicai = allshicai_;
    refilled = true;
  }
  if (suijishicai.empty()) {
    ++index;  // the layer is left out, so the burger still gets its top bun
    return;
  }
  // After a refill the picture just placed is not drawn again right away.
  int last = -1;
  if (refilled) {
    auto it = std::find(suijishicai.begin(), suijishicai.end(), lastshicai_);
    if (it != suijishicai.end()) last = static_cast<int>(it - suijishicai.begin());
  }
  int k = randomPick(suijishicai, last);
  SpritePtr picture = suijishicai[static_cast<size_t>(k)];
  suijishicai.erase(suijishicai.begin() + k);
  lastshicai_ = picture;
  place(picture);
}

void DieHanBao::place(const SpritePtr& picture) {
  int i = index;
  ++index;
  auto templ = Engine::get().resources().templ(kPieceTemplate);
  Object* piece = templ ? engine::instantiate(*templ, object()) : nullptr;
  engine::Image* image = piece ? piece->getComponent<engine::Image>() : nullptr;
  if (!image) {
    // A missing template is logged by the resources; one without an image here.
    if (piece) {
      engine::logErrorOnce(
          fmt::format("{}: the piece has no Image; the burger goes on without it", kPieceTemplate));
      piece->destroy();
    }
    return;
  }
  piece->setName("hanbao_" + std::to_string(i));
  mage.reset(image);
  image->sprite = picture;
  image->setNativeSize();
  image->setEnabled(picture != nullptr);  // no plain white box for a missing picture
  piece->setAnchoredPosition({0, 1000});
  engine::tweenLocalMove(piece, {0, landingY(i), 0}, kDropTime)
      .onComplete([self = engine::Ref<DieHanBao>(this), landed = engine::Ref<Object>(piece)] {
        DieHanBao* me = self.get();
        Object* p = landed.get();
        if (me && p) GameManager::Main().Lizi(Lizi::xiao, me->object(), p->worldPosition(), 2);
      });
}

// --- the ending --------------------------------------------------------------------

void DieHanBao::replay() {
  RePlay();
}

void DieHanBao::RePlay() {
  Object* o = object();
  GameManager::Main().Lizi(Lizi::da, o, o->worldPosition() - o->forward() * 10.f, 1);
  invoke("Reset", 5);
}

void DieHanBao::Reset() {
  auto& scenes = Engine::get().scenes();
  scenes.load(scenes.activeName());
}
