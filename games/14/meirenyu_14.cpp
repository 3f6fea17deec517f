// Scene 14's mermaid and fish: her song on and off, the moving mouth, and
// a fish leaping under the finger. Depends on the controller base,
// skeletal animation and the audio service.
#include "games/14/meirenyu_14.h"

#include <cmath>
#include <string>

#include "engine/armature.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_io.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"

using engine::Engine;
using engine::Object;

// Splits taps by the name of the object touched: the singer toggles her song, and anything else
// sends up a fish. The flag issong ties the parts together, since it picks the branch of the next
// tap and lets FatherUpdate move the mouth. Face, mouth and notes are switched in one place,
// ShowSinging, so they can't disagree.
ENGINE_REGISTER_COMPONENT(Meirenyu_14)

void Meirenyu_14::describe(engine::TypeBuilder<Meirenyu_14>& t) {
  t.field("zui", &Meirenyu_14::zui)
      .field("songsprite", &Meirenyu_14::songsprite)
      .field("yinfu", &Meirenyu_14::yinfu)
      .field("xiaoyu", &Meirenyu_14::xiaoyu)
      .field("gg", &Meirenyu_14::gg)
      .field("song", &Meirenyu_14::song)
      .field("notsong", &Meirenyu_14::notsong)
      .field("renyulian", &Meirenyu_14::renyulian)
      .field("issong", &Meirenyu_14::issong);
}

void Meirenyu_14::start() {
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
  ShowSinging(issong);
  if (!xiaoyu)
    engine::logError("Meirenyu_14 on {}: no fish template is set, so no fish leaps",
                     engine::logQuoted(object()->path()));
}

void Meirenyu_14::ShowSinging(bool singing) {
  // A missing sprite leaves the present face in place instead of blanking it.
  if (engine::Image* face = renyulian.get())
    if (const auto& s = singing ? song : notsong) face->sprite = s;
  if (engine::Image* mouth = zui.get()) mouth->object()->setActive(singing);
  if (Object* notes = yinfu.get()) notes->setActive(singing);
}

void Meirenyu_14::SetClick(Object* click) {
  if (click->name() != kSinger) {
    LeapFish();
    return;
  }
  AudioManager* audio = AudioManager::Main();
  if (issong) {
    ShowSinging(false);
    if (audio) audio->Stop();
  } else {
    ShowSinging(true);
    if (audio) audio->Play(Engine::get().resources().audio(kSong), AudioMode::always, 0);
  }
  // The flag must flip before FatherUpdate is called, because that returns at once while issong is
  // false.
  issong = !issong;
  FatherUpdate();  // the first mouth frame shows at once
}

void Meirenyu_14::LeapFish() {
  // Without a template the tap does nothing at all, not even the leap sound.
  if (!xiaoyu) return;
  Object* fish = engine::instantiate(*xiaoyu, object());
  if (!fish) return;
  Engine& e = Engine::get();
  fish->setName("xiaoyu_" + std::to_string(made_++));
  engine::Vec3 at = GameManager::Main().GetPos();
  fish->setAnchoredPosition({at.x, at.y});
  fish->setSiblingIndex(1);
  // The upper bound is exclusive, so the clip is dj1 or dj2.
  const std::string clip = "dj" + std::to_string(e.randomInt(1, 3));
  if (Object* first = fish->child(0))
    if (auto* a = first->getComponent<engine::Armature>()) a->play(clip, 1);
  fish->destroy(kFishLife);
  gg.reset(fish);
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(e.resources().audio(kLeapSound), 0);
}

void Meirenyu_14::FatherUpdate() {
  if (!issong || songsprite.empty()) return;
  engine::Image* mouth = zui.get();
  if (!mouth) return;
  // The frame comes from the clock, with no counter to keep: at 12.34 s this is 123, and with 4
  // sprites 123 mod 4 picks index 3. A slow frame skips pictures but doesn't slow the mouth.
  const double frames = std::floor(now() / kFrameSeconds);
  const auto k = static_cast<size_t>(std::fmod(frames, static_cast<double>(songsprite.size())));
  // An empty slot keeps the previous picture.
  if (songsprite[k]) {
    mouth->sprite = songsprite[k];
    // Fits the image to the new frame, which would otherwise be stretched to the size of the one
    // before.
    mouth->setNativeSize();
  }
}
