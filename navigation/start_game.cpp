// The title screen: services of the run, the daily rating prompt, the
// catalogue, the logo for the language, the mascot and the buttons.
// Depends on the engine's UI, armature, tweens and scene files, the game
// state, the audio service and the store settings.
#include "navigation/start_game.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene_io.h"
#include "engine/text.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "framework/grown_up_gate.h"
#include "navigation/services.h"
#include "navigation/store_links.h"
#include "platform/privacy_manager.h"

using engine::Button;
using engine::Engine;
using engine::Object;

ENGINE_REGISTER_COMPONENT(StartGame)

namespace {

constexpr const char* kRatingLog = "显示求好评1";
constexpr const char* kPromptName = "FiveStartManager";

}  // namespace

void StartGame::describe(engine::TypeBuilder<StartGame>& t) {
  t.field("tuzi", &StartGame::tuzi)
      .field("logoEn", &StartGame::logoEn)
      .field("logo", &StartGame::logo)
      .field("levels", &StartGame::levels)
      .method("GoMenu", &StartGame::GoMenu)
      .method("MoreApp", &StartGame::MoreApp)
      .method("About", &StartGame::About);
}

Button* StartGame::childButton(const char* name) {
  Object* child = object()->findChild(name);
  Button* b = child ? child->getComponent<Button>() : nullptr;
  if (!b)
    engine::logErrorOnce(fmt::format("StartGame on {}: no button {}; it is left out",
                                     engine::logQuoted(object()->path()), engine::logQuoted(name)));
  return b;
}

void StartGame::makeServices() {
  // The audio service exists from the title's first start on; its absence
  // is what marks the first start of a run.
  if (AudioManager::Main()) return;
  AudioManager::MainOrMake();
  if (!keptObjectNamed(kPromptName)) {
    if (Engine::get().resources().resolve(kFiveStartManagerTemplate, {".json"}).empty())
      engine::logWarningOnce(fmt::format("title: no template {}; the rating prompt is left out",
                                         engine::logQuoted(kFiveStartManagerTemplate)));
    else
      makeKeptService(kFiveStartManagerTemplate, kPromptName);
  }

  GameManager& gm = GameManager::Main();
  if (gm.ishaopingteday()) return;
  engine::Component* prompt = findServiceWith("ShowHaoPing", kPromptName);
  if (!prompt) {
    // Left due, so the next launch that has the prompt asks.
    engine::logWarning(
        "title: a rating prompt is due but there is no FiveStartManager; "
        "it stays due");
    return;
  }
  engine::logInfo("{}", kRatingLog);
  bool shown = prompt->callMethod("ShowHaoPing");
  engine::logInfo("{}", kRatingLog);
  if (shown) gm.ishaopingteday(true);
}

void StartGame::start() {
  Engine& e = Engine::get();
  GameManager& gm = GameManager::Main();
  makeServices();
  if (!playMenuMusic()) engine::logWarningOnce("title: no audio service; the title stays silent");
  if (engine::Armature* mascot = tuzi.get()) mascot->play("dakai", 1);

  if (Button* b = childButton("moreapp")) listen(*b, this, &StartGame::MoreApp);

  gm.today = e.localDate();
  gm.levels = levels;

  Object* logoObject = object()->findChild("logo");
  logo.reset(logoObject ? logoObject->getComponent<engine::Image>() : nullptr);
  logoEn = e.resources().sprite("Sprite/Start/logo");
  if (engine::Image* image = logo.get()) {
    if (!gm.ischinese() && logoEn) {
      image->sprite = logoEn;
      image->setNativeSize();
    }
    // The logo drops in with a bounce to greet, then rocks gently.
    Object* lo = image->object();
    engine::Vec2 at = lo->anchoredPosition();
    engine::tweenAnchoredMove(lo, {at.x, at.y + 700}, 0.9f).setEase(engine::Ease::OutBounce).from();
    lo->setLocalEuler({0, 0, -2});
    engine::tweenRotate(lo, {0, 0, 2}, 1.6f)
        .setEase(engine::Ease::InOutSine)
        .setDelay(0.9f)
        .setLoops(-1, engine::LoopKind::Yoyo);
  } else {
    engine::logErrorOnce(
        fmt::format("StartGame on {}: no Image \"logo\"", engine::logQuoted(object()->path())));
  }

  if (Object* startObject = object()->findChild("start")) {
    pulse_ = engine::tweenScale(startObject, 1.2f, 0.5f)
                 .setEase(engine::Ease::Linear)
                 .setLoops(-1, engine::LoopKind::Yoyo);
  }
  if (Button* b = childButton("start")) listen(*b, this, &StartGame::GoMenu);
  if (Button* b = childButton("about")) listen(*b, this, &StartGame::About);
}

void StartGame::update() {
  if (engine::Armature* mascot = tuzi.get(); mascot && !mascot->isPlaying()) mascot->play("hd", 0);
  // The music file does not loop by itself; start it again while the title shows.
  if (musicHasStopped()) playMenuMusic();
}

void StartGame::GoMenu() {
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(Engine::get().resources().audio("Audio/Start/start"), 0);
  Engine::get().scenes().load("MenuGame");
}

void StartGame::MoreApp() {
  Engine& e = Engine::get();
  if (e.platform() == engine::PlatformKind::Desktop) return;  // no store to send anyone to
  // The panel leads to the store, outside the app: only a grown-up goes there.
  GrownUpGate::Ask("our other apps", [] { ShowMoreApps(); });
}

std::string StartGame::DeveloperPage() {
  switch (Engine::get().platform()) {
    case engine::PlatformKind::Ios:
      return storeSetting(kDeveloperPageAppStoreKey, kDeveloperPageAppStoreDefault);
    case engine::PlatformKind::Android:
      return storeSetting(kDeveloperPageGooglePlayKey, kDeveloperPageGooglePlayDefault);
    case engine::PlatformKind::Desktop:
      break;
  }
  return "";
}

Object* StartGame::ShowMoreApps() {
  Engine& e = Engine::get();
  if (Object* open = e.world().find(kMoreAppsName)) return open;
  auto templ = e.resources().templ(kMoreAppsTemplate);
  Object* root = templ ? engine::instantiate(*templ, nullptr) : nullptr;
  if (!root) {
    engine::logErrorOnce(fmt::format("{}: cannot be shown; the title stays as it is",
                                     engine::logQuoted(kMoreAppsTemplate)));
    return nullptr;
  }
  root->setName(kMoreAppsName);
  const bool chinese = GameManager::Main().ischinese();
  auto setText = [root](const char* path, const char* text) {
    if (Object* o = root->findPath(path))
      if (auto* t = o->getComponent<engine::Text>()) t->text = text;
  };
  setText("panel/title", chinese ? "更多应用" : "More apps");
  setText("panel/store/label", chinese ? "我们的全部应用" : "All our apps");
  engine::Ref<Object> panel(root);
  auto closer = [panel] {
    if (Object* p = panel.get()) p->destroy();
  };
  for (const char* path : {"backdrop", "panel/close"})
    if (Object* o = root->findPath(path))
      if (auto* b = o->getComponent<Button>()) b->addListener(closer);
  if (Object* o = root->findPath("panel/store"))
    if (auto* b = o->getComponent<Button>())
      b->addListener([] { Engine::get().openLink(DeveloperPage()); });
  return root;
}

void StartGame::About() {
  // The native about page links out of the app: a grown-up's page.
  GrownUpGate::Ask("the about page", [] {
    if (engine::Component* privacy = findServiceWith("ShowAbout")) {
      privacy->callMethod("ShowAbout");
      return;
    }
    // The boot makes the privacy service; a run started at the title makes it here.
    PrivacyManager::Instance().ShowAbout();
  });
}
