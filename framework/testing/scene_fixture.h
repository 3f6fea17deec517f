// Test support for the framework: an engine per test with a chosen screen
// and device (and with it a fresh game state), a game scene opened with its
// services, a UI canvas that hit-tests, and pointer helpers that drive the
// mouse on a desktop and the first touch elsewhere. Depends on the engine's
// UI and audio, the audio service and GoogleTest. Header-only; tests only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/testing/temp_dir.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"

namespace framework_testing {

struct Screen {
  int width = 1080;
  int height = 1920;
  engine::DeviceType device = engine::DeviceType::Desktop;
};

inline void PrintTo(const Screen& s, std::ostream* os) {
  *os << s.width << "x" << s.height << " " << engine::deviceTypeName(s.device);
}

// Writes a silent 8 kHz mono WAV of the given length below the folder, so a
// test can choose how long a sound plays.
inline void writeSilentWav(const engine::testing::TempDir& dir, const std::string& relative,
                           float seconds) {
  const uint32_t rate = 8000;
  const uint32_t samples = static_cast<uint32_t>(seconds * rate);
  std::string wav;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](uint16_t v) {
    wav.push_back(static_cast<char>(v & 0xff));
    wav.push_back(static_cast<char>(v >> 8));
  };
  wav += "RIFF";
  u32(36 + samples);
  wav += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate);  // bytes a second
  u16(1);     // bytes a frame
  u16(8);     // bits a sample
  wav += "data";
  u32(samples);
  wav.append(samples, static_cast<char>(0x80));  // unsigned 8-bit silence
  dir.write(relative, wav);
}

// The services the title screen makes, in `e`: muted sound and the audio
// service from its template. Null, with a failure recorded, when the
// service cannot be made.
inline AudioManager* makeServices(engine::Engine& e) {
  engine::installAudio(e, /*muted=*/true);
  AudioManager* audio = AudioManager::MainOrMake();
  if (!audio) ADD_FAILURE() << "no audio service from " << AudioManager::kTemplate;
  return audio;
}

// A scene opened in `e` as the menu opens a game: with the services the
// title would have made, `beforeLoad` run once they are there (music
// already playing, an events file), the scene loaded and its first frame
// run (wake and start). False, with a failure recorded, when the services
// cannot be made or the scene does not load.
inline bool openGameScene(engine::Engine& e, const std::string& scene,
                          const std::function<void()>& beforeLoad = {}) {
  if (!makeServices(e)) return false;
  if (beforeLoad) beforeLoad();
  if (!e.scenes().loadNow(scene)) {
    ADD_FAILURE() << "scene " << scene << " does not load";
    return false;
  }
  e.frame(1 / 60.f);
  return true;
}

class SceneFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1 / 60.f;

  // Makes the engine (replacing one made before); call at the start of a
  // test or in SetUp.
  // An empty `assets` means the repository's assets; an empty `dataDir`
  // keeps the settings in memory.
  engine::Engine& makeEngine(Screen s = {}, std::filesystem::path assets = {},
                             std::filesystem::path dataDir = {}) {
    engine::EngineConfig c;
    c.dataDir = dataDir;
    c.assetsDir = assets.empty() ? std::filesystem::path(PLAYROOM_SOURCE_DIR "/assets") : assets;
    c.screenWidth = s.width;
    c.screenHeight = s.height;
    c.device = s.device;
    c.seed = 7;
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>(c);
    return *engine_;
  }
  // The services the title screen makes, in the engine made last.
  AudioManager* makeServices() { return framework_testing::makeServices(*engine_); }
  // How openGameScene opens its scene.
  struct GameScene {
    Screen screen;
    std::filesystem::path assets;      // empty: the repository's
    std::filesystem::path dataDir;     // empty: settings in memory
    std::function<void()> beforeLoad;  // see framework_testing::openGameScene
  };
  // A scene as the menu opens it (framework_testing::openGameScene), in a
  // fresh engine (see makeEngine).
  bool openGameScene(const std::string& scene, const GameScene& how) {
    makeEngine(how.screen, how.assets, how.dataDir);
    return framework_testing::openGameScene(*engine_, scene, how.beforeLoad);
  }
  bool openGameScene(const std::string& scene, Screen s = {}) {
    return openGameScene(scene, GameScene{.screen = s});
  }
  // The audio service; call after openGameScene.
  AudioManager& audio() { return *AudioManager::Main(); }

  engine::Engine& engine() { return *engine_; }
  engine::World& world() { return engine_->world(); }
  GameManager& gm() { return GameManager::Main(); }
  bool desktop() const { return engine_->deviceType() == engine::DeviceType::Desktop; }

  void frame() { engine_->frame(kFrame); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Steps until the game clock has passed `seconds` more.
  void runFor(float seconds) {
    float end = world().time().time + seconds;
    while (world().time().time < end - 1e-4f) frame();
  }

  // An overlay canvas over the whole screen that fits 1080 by 1920 by width
  // or height, as the games' canvases do, with a raycaster.
  engine::Object* makeCanvas(const std::string& name = "Canvas") {
    engine::Object* c = world().createObject(name);
    c->setRectLayout(engine::RectLayout{});
    auto* canvas = c->addComponent<engine::Canvas>();
    canvas->renderMode = engine::CanvasRenderMode::Overlay;
    auto* scaler = c->addComponent<engine::CanvasScaler>();
    scaler->screenMatchMode = engine::ScreenMatchMode::Expand;
    c->addComponent<engine::GraphicRaycaster>();
    return c;
  }
  // A UI element with an Image, centred at `pos` (reference units from the
  // canvas centre).
  engine::Object* makeElement(engine::Object* parent, const std::string& name, engine::Vec2 pos,
                              engine::Vec2 size = {200, 200}) {
    engine::Object* o = world().createObject(name, parent);
    engine::RectLayout r;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    o->setRectLayout(r);
    o->addComponent<engine::Image>();
    return o;
  }

  // --- the pointer, in screen pixels ---------------------------------------
  void press(engine::Vec2 p) {
    if (desktop())
      engine_->input().mousePress(p);
    else
      engine_->input().touchDown(0, p);
  }
  void moveTo(engine::Vec2 p) {
    if (desktop())
      engine_->input().mouseMove(p);
    else
      engine_->input().touchMove(0, p);
  }
  void release(engine::Vec2 p) {
    if (desktop())
      engine_->input().mouseRelease(p);
    else
      engine_->input().touchUp(0, p);
  }
  // The screen pixel of a point in reference units from the screen centre,
  // for the 1080 by 1920 fit.
  engine::Vec2 pixelOf(engine::Vec2 fromCentre) const {
    float k = pixelsPerReferenceUnit();
    return {engine_->screenWidth() / 2.f + fromCentre.x * k,
            engine_->screenHeight() / 2.f + fromCentre.y * k};
  }

 private:
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace framework_testing
