// Test support for the painting surface and the drawing games: a cover
// picture made in code, texel counts, log capture, and the run of a scene
// file from assets/Scenes with its services.
// Depends on the framework's scene fixture and GoogleTest. Tests only.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/texture.h"
#include "framework/audio_manager.h"
#include "framework/testing/scene_fixture.h"

namespace painting_testing {

// Every log line written while it lives, with its level.
class LogCapture {
 public:
  struct Line {
    engine::LogLevel level;
    std::string text;
  };
  LogCapture()
      : sink_([this](engine::LogLevel level, std::string_view text) {
          std::lock_guard lock(mutex_);
          lines_.push_back({level, std::string(text)});
        }) {}
  std::vector<Line> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  // Lines that start with `prefix`.
  std::vector<std::string> starting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& l : lines())
      if (l.text.rfind(prefix, 0) == 0) out.push_back(l.text);
    return out;
  }
  bool any(const std::string& part) const {
    for (auto& l : lines())
      if (l.text.find(part) != std::string::npos) return true;
    return false;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  engine::ScopedLogSink sink_;
};

// A picture of w x h texels, opaque where `opaque(col, row)` holds and
// clear elsewhere; opaque texels carry a colour that depends on where they
// are, so a test can see that clearing keeps red, green and blue.
template <typename F>
std::shared_ptr<engine::Texture> makePicture(int w, int h, F opaque) {
  auto t = std::make_shared<engine::Texture>(w, h);
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col)
      t->setPixel(col, row,
                  {static_cast<uint8_t>(col % 256), static_cast<uint8_t>(row % 256), 90,
                   static_cast<uint8_t>(opaque(col, row) ? 255 : 0)});
  t->apply();
  return t;
}

inline int countClear(const engine::Texture& t) {
  int n = 0;
  for (int row = 0; row < t.height(); ++row)
    for (int col = 0; col < t.width(); ++col) n += t.getPixel(col, row).a == 0;
  return n;
}

// A back-and-forth path over a rectangle (layout units), rows `gap` apart,
// from the top row down.
inline std::vector<engine::Vec2> zigzag(engine::Vec2 min, engine::Vec2 max, float gap) {
  std::vector<engine::Vec2> out;
  bool right = true;
  for (float y = max.y; y >= min.y - 0.01f; y -= gap) {
    out.push_back({right ? min.x : max.x, y});
    out.push_back({right ? max.x : min.x, y});
    right = !right;
  }
  return out;
}

// A game scene from the repository's assets, run in-process with its
// services (SceneFixture::openGameScene), and strokes of the finger over it.
class GameSceneFixture : public framework_testing::SceneFixture {
 protected:
  void startScene(const std::string& name, framework_testing::Screen s = {}) {
    ASSERT_TRUE(openGameScene(name, s));
  }
  // Whether some source of the sound service plays the clip at this path.
  bool playing(const std::string& clip) {
    for (auto& ref : audio().audios)
      if (engine::AudioSource* s = ref.get();
          s && s->isPlaying() && s->clip && s->clip->path() == clip)
        return true;
    return false;
  }
  // A scene object by path from a root, failing the test when missing.
  engine::Object* at(const std::string& path) {
    engine::Object* o = world().find(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  // The pointer, in layout units from the screen centre for a layout of
  // reference size vv (1080 by 1920 unless a game says otherwise).
  engine::Vec2 pixelOfLayout(engine::Vec2 p, engine::Vec2 vv = {1080, 1920}) {
    float k = pixelsPerReferenceUnit(vv);
    return {engine().screenWidth() / 2.f + p.x * k, engine().screenHeight() / 2.f + p.y * k};
  }
  // Drags the pointer from `from` along `path` (layout units), `step` units
  // a frame, and lets go at the end.
  void stroke(engine::Vec2 from, const std::vector<engine::Vec2>& path, float step,
              engine::Vec2 vv = {1080, 1920}, bool releaseAtEnd = true) {
    press(pixelOfLayout(from, vv));
    frame();
    finger_ = from;
    moveAlong(path, step, vv);
    if (releaseAtEnd) {
      release(pixelOfLayout(finger_, vv));
      frame();
    }
  }
  // Moves the pointer on from where the last stroke left it, a frame a
  // step; stops early, after the first frame in which `until` holds.
  void moveAlong(const std::vector<engine::Vec2>& path, float step, engine::Vec2 vv = {1080, 1920},
                 const std::function<bool()>& until = nullptr) {
    for (engine::Vec2 to : path) {
      engine::Vec2 start = finger_;
      int n = std::max(1, static_cast<int>(engine::distance(start, to) / step));
      for (int i = 1; i <= n; ++i) {
        finger_ = start + (to - start) * (static_cast<float>(i) / n);
        moveTo(pixelOfLayout(finger_, vv));
        frame();
        if (until && until()) return;
      }
    }
  }
  void letGo(engine::Vec2 vv = {1080, 1920}) {
    release(pixelOfLayout(finger_, vv));
    frame();
  }

 private:
  engine::Vec2 finger_;  // where the pointer is, layout units
};

}  // namespace painting_testing
