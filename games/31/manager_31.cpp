// Scene 31, the toy messenger: typing, sending, the answers and the chat
// column's elastic scroll. Depends on the controller base, the receivers,
// the audio service, the random pick helper, the game state and the
// engine's UI, text and tweens.
#include "games/31/manager_31.h"

#include <algorithm>
#include <cctype>

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "framework/random_pick.h"

using engine::Object;
using engine::Vec2;
using engine::Vec3;

ENGINE_REGISTER_COMPONENT(Manager_31)
ENGINE_REGISTER_COMPONENT(Zimu_31)
ENGINE_REGISTER_COMPONENT(Send_31)
ENGINE_REGISTER_COMPONENT(Clear_31)

namespace {

// Without an AudioManager the sound is dropped and the caller goes on.
void playFree(const std::string& path) {
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(engine::Engine::get().resources().audio(path), AudioMode::now, 0);
}

// Room around a sent bubble's text, layout units: the bubble grows to hold
// a line that wraps.
constexpr float kTextPadding = 80;

}  // namespace

std::string letterVoice(const std::string& key) {
  // The cast matters: `isalpha` and `tolower` are undefined for negative values, which a plain
  // char may hold. "H" gives the path ending in "/h"; " " and "send" give an empty string.
  if (key.size() != 1 || !std::isalpha(static_cast<unsigned char>(key[0]))) return "";
  return std::string("Audio/Voice/en/letter/") +
         static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
}

void Manager_31::describe(engine::TypeBuilder<Manager_31>& t) {
  t.field("logo", &Manager_31::logo)
      .field("logoEn", &Manager_31::logoEn)
      .field("Lovetext", &Manager_31::Lovetext)
      .field("redsprites", &Manager_31::redsprites)
      .field("blue", &Manager_31::blue)
      .field("red", &Manager_31::red)
      .field("fatherY", &Manager_31::fatherY)
      .field("text", &Manager_31::text)
      .field("rect", &Manager_31::rect);
}

void Manager_31::start() {
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
  str.clear();
  if (!GameManager::Main().ischinese()) {
    // The picture is set before `setNativeSize`, which takes the size from the current picture.
    // Without an English picture the logo stays as the scene has it.
    if (engine::Image* l = logo.get(); l && logoEn) {
      l->sprite = logoEn;
      l->setNativeSize();
    }
  }
  const std::string where = engine::logQuoted(object()->path());
  // These checks only log. `Send`, `BackSend` and `place` test the references again themselves, so
  // a badly wired scene still runs with parts missing.
  if (!rect)
    engine::logError("Manager_31 on {}: no chat column `rect`, so nothing is posted", where);
  if (!blue || !red)
    engine::logError("Manager_31 on {}: a bubble template is missing, so no bubble shows", where);
  if (redsprites.size() < 2)
    engine::logError("Manager_31 on {}: `redsprites` holds {} pictures; random answers need two",
                     where, redsprites.size());
}

void Manager_31::SetClick(Object* click) {
  if (!click) return;
  if (auto* key = click->getComponent<Iclick_31>()) key->click(*this);
}

// Sound comes before the length check, so a full line still gives feedback. `s` goes in whole or
// not at all: with 29 characters typed, "A" fits and "AB" is refused.
void Manager_31::Add(const std::string& s) {
  playFree(kKeySound);
  if (std::string voice = letterVoice(s); !voice.empty()) playFree(voice);
  if (str.size() + s.size() > kMaxLine) return;
  str += s;
  if (engine::Text* t = text.get()) t->text = str;
}

void Manager_31::Clera() {
  str.clear();
  if (engine::Text* t = text.get()) t->text.clear();
}

// The bubble must reach its final size before `place` adds its height to the column, and `str` is
// cleared last because the label and the love line test both read it.
void Manager_31::Send() {
  if (str.empty()) return;
  Win();
  playFree(kSendSound);
  if (Object* column = rect.get(); column && blue) {
    Object* bubble = engine::instantiate(*blue, column);
    bubble->setName("kuang");
    if (!bubble->children().empty())
      if (auto* label = bubble->children().front()->getComponent<engine::Text>()) {
        label->text = str;
        // A line that wraps makes the bubble taller, never shorter.
        Vec2 size = bubble->size();
        // A text 120 high needs 200; a bubble 150 high grows to that, one 220 high is left alone.
        float need = label->preferredSize().y + kTextPadding;
        if (need > size.y) bubble->setSize({size.x, need});
      }
    place(*bubble, 0);
  }
  // The answers run later, when this controller may be gone. The weak handle then yields null and
  // the answer is skipped.
  engine::Ref<Manager_31> self(this);
  // The match is exact, case and spaces included. With fewer than four pictures there is no hug to
  // show, and the line gets a random answer like any other.
  if (str == kLoveLine && static_cast<int>(redsprites.size()) > kLoveHug) {
    std::shared_ptr<engine::Sprite> love = Lovetext, hug = redsprites[kLoveHug];
    startRoutine(GameManager::Wait(kAnswerDelay, [self, love] {
      if (Manager_31* m = self.get()) m->BackSend(love);
    }));
    startRoutine(GameManager::Wait(kHugDelay, [self, hug] {
      if (Manager_31* m = self.get()) m->BackSend(hug);
    }));
  } else {
    startRoutine(GameManager::Wait(kAnswerDelay, [self] {
      if (Manager_31* m = self.get()) m->BackSend(nullptr);
    }));
  }
  Clera();
}

// Null asks for a random picture, so an unset `Lovetext` ends up here as a random answer too.
// Pictures passed in leave `lastsprite` alone.
void Manager_31::BackSend(std::shared_ptr<engine::Sprite> sprite) {
  if (!sprite) {
    int last = -1;
    // Finds the index to avoid in the next draw; it stays -1 when the last picture is not in the
    // list.
    for (size_t i = 0; i < redsprites.size(); ++i)
      if (redsprites[i] == lastsprite) last = static_cast<int>(i);
    // With a single picture it comes again rather than the draw never ending.
    int pick = randomPick(redsprites, last);
    if (pick < 0) return;
    sprite = redsprites[static_cast<size_t>(pick)];
    lastsprite = sprite;
  }
  playFree(kAnswerSound);
  Object* column = rect.get();
  if (!column || !red) return;
  Object* bubble = engine::instantiate(*red, column);
  bubble->setName("kuang");
  engine::Image* image = nullptr;
  // An Image on a child is preferred; the bubble's own Image is used if no child has one.
  for (auto& child : bubble->children())
    if ((image = child->getComponent<engine::Image>())) break;
  if (!image) image = bubble->getComponent<engine::Image>();
  if (image) {
    image->sprite = sprite;
    image->setNativeSize();
  }
  place(*bubble, kAnswerX);
}

void Manager_31::place(Object& bubble, float x) {
  // y is negative downward. The first bubble sits at 0; if it is 150 high, the next goes to -160,
  // since the gap is added as well.
  bubble.setAnchoredPosition({x, -indexY});
  indexY += bubble.size().y + kGap;
  if (Object* column = rect.get()) {
    // Its width follows the viewport: the anchors span it, so the extra is 0.
    if (engine::RectLayout* layout = column->rectLayout()) layout->sizeDelta = {0, indexY};
    // A snap still running would go on moving the column and undo the position set below. With
    // 1000 used and a viewport of 862.2 the column moves to 137.8; while everything fits it stays
    // at 0.
    snap_.kill();
    // A drag in hand keeps the column under the finger; the snap at its
    // release brings the newest bubble into view.
    if (!move || moverect.get() != column)
      column->setAnchoredPosition({0, math(indexY - 2 * fatherY)});
  }
}

void Manager_31::Move() {
  if (!move) return;
  GameManager& gm = GameManager::Main();
  Object* column = moverect.get();
  if (!column) {
    move = movetopos = false;
    return;
  }
  snap_.kill();
  // `way` is the whole distance since the press and is added to the position at the press, so
  // errors do not build up from frame to frame.
  way = gm.GetPos() - handoldpos;
  const float y = column->anchoredPosition().y;
  const float h = column->size().y;
  // Tests the position before this frame's move, so the last step may carry the column somewhat
  // past the limit, where it then holds.
  if (y > -kOverscroll && y < math(h - 2 * fatherY) + kOverscroll)
    column->setAnchoredPosition({oldpos.x, oldpos.y + way.y});
  if (gm.GetClickUp()) {
    EndDrag();
  } else if (pointerCancelled()) {
    EndDrag(/*cancelled=*/true);
  } else {
    return;
  }
  snapBack();
}

// The limits are anchored positions but the tween takes local ones, which are `fatherY` higher.
// For a column 1000 high the lower rest is 137.8 anchored and 568.9 local. Between the two ends
// nothing moves.
void Manager_31::snapBack() {
  Object* column = moverect.get();
  if (!column) return;
  const float y = column->anchoredPosition().y;
  const float h = column->size().y;
  if (y < 0 || h < 2 * fatherY)
    snap_ = engine::tweenLocalMove(column, Vec3(0, fatherY, 0), kSnapSeconds);
  else if (y > math(h - 2 * fatherY))
    snap_ = engine::tweenLocalMove(column, Vec3(0, math(h - fatherY), 0), kSnapSeconds);
}

// The object's name is typed as it stands, so renaming a key in the scene changes what it types.
void Zimu_31::click(Manager_31& m) {
  m.Add(object()->name());
}
