// The shipped assets as the engine loads them: every picture, sound,
// template and scene under assets/ loads without a single error line, and
// the shared resources the app names are all there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_io.h"
#include "engine/testing/temp_dir.h"
#include "framework/testing/scene_fixture.h"

namespace {

namespace fs = std::filesystem;
const fs::path kAssets = fs::path(PLAYROOM_SOURCE_DIR) / "assets";

// Resource paths ("Sprite/Start/logo") of every file under a folder with one of the extensions.
std::vector<std::string> resourcesUnder(const std::string& folder,
                                        std::initializer_list<const char*> exts) {
  std::vector<std::string> out;
  if (!fs::is_directory(kAssets / folder)) return out;
  for (auto& e : fs::recursive_directory_iterator(kAssets / folder)) {
    if (!e.is_regular_file()) continue;
    for (const char* ext : exts)
      if (e.path().extension() == ext) {
        auto rel = fs::relative(e.path(), kAssets);
        rel.replace_extension();
        out.push_back(rel.generic_string());
      }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The engine as a run has it once the title has started its services.
class ShippedAssets : public framework_testing::SceneFixture {
 protected:
  void SetUp() override {
    makeEngine({}, kAssets, data.path());
    ASSERT_NE(makeServices(), nullptr);
  }
  engine::testing::TempDir data;
  std::vector<std::string> errors;
  engine::ScopedLogSink sink{[this](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Error) errors.emplace_back(text);
  }};
  std::string allErrors() const {
    std::string s;
    for (auto& e : errors) s += e + "\n";
    return s;
  }
};

TEST_F(ShippedAssets, EveryPictureRendersToSomething) {
  auto sprites = resourcesUnder("Sprite", {".svg", ".png"});
  ASSERT_FALSE(sprites.empty());
  for (auto& path : sprites) {
    auto sprite = engine().resources().sprite(path);
    ASSERT_TRUE(sprite) << path;
    const engine::Texture& t = *sprite->texture();
    bool anyVisible = false;
    for (int y = 0; y < t.height() && !anyVisible; y += 4)
      for (int x = 0; x < t.width() && !anyVisible; x += 4) anyVisible = t.getPixel(x, y).a > 0;
    EXPECT_TRUE(anyVisible) << path << " is fully transparent";
    EXPECT_GT(sprite->nativeSize().x, 0) << path;
  }
  EXPECT_TRUE(errors.empty()) << allErrors();
}

TEST_F(ShippedAssets, EverySoundHasALength) {
  auto sounds = resourcesUnder("Audio", {".ogg", ".wav"});
  ASSERT_FALSE(sounds.empty());
  for (auto& path : sounds) {
    auto clip = engine().resources().audio(path);
    ASSERT_TRUE(clip) << path;
    EXPECT_GT(clip->length(), 0.01f) << path;
  }
  EXPECT_TRUE(errors.empty()) << allErrors();
}

TEST_F(ShippedAssets, EveryTemplateInstantiatesCleanly) {
  auto templates = resourcesUnder("Prefab", {".json"});
  ASSERT_FALSE(templates.empty());
  engine::Object* holder = engine().world().createObject("holder");
  for (auto& path : templates) {
    auto t = engine().resources().templ(path);
    ASSERT_TRUE(t) << path;
    EXPECT_NE(engine::instantiate(*t, holder), nullptr) << path;
  }
  EXPECT_TRUE(errors.empty()) << allErrors();
}

TEST_F(ShippedAssets, EverySceneLoadsAndRunsASecondCleanly) {
  auto scenes = resourcesUnder("Scenes", {".json"});
  for (auto& path : scenes) {
    std::string name = fs::path(path).filename().string();
    EXPECT_TRUE(engine().scenes().loadNow(name)) << name;
    for (int i = 0; i < 60; ++i) engine().frame(1 / 60.f);
    EXPECT_TRUE(errors.empty()) << "scene " << name << ":\n" << allErrors();
    errors.clear();
  }
}

TEST_F(ShippedAssets, TheSharedResourcesAreThere) {
  std::vector<std::string> sprites = {"Sprite/Start/logo", "Sprite/Start/logo_zh",
                                      "Sprite/UI/home",    "Sprite/UI/random",
                                      "Sprite/UI/dot_on",  "Sprite/UI/dot_off"};
  for (int i = 1; i <= 60; ++i) sprites.push_back(fmt::format("Sprite/Menu/{:02}", i));
  for (auto& s : sprites) EXPECT_TRUE(engine().resources().sprite(s)) << s;
  for (const char* a : {"Audio/Start/bgm", "Audio/Start/start", "Audio/Start/game",
                        "Audio/Lizi/xiao", "Audio/Lizi/da", "Audio/Lizi/yan", "Audio/Lizi/buling",
                        "Audio/Hit/1", "Audio/Hit/2", "Audio/Hit/3", "Audio/Hit/4"})
    EXPECT_TRUE(engine().resources().audio(a)) << a;
  for (const char* t : {"Prefab/AudioManager", "Prefab/lizi/xiao", "Prefab/lizi/da",
                        "Prefab/lizi/yanwu", "Prefab/lizi/buling"})
    EXPECT_TRUE(engine().resources().templ(t)) << t;
  EXPECT_TRUE(errors.empty()) << allErrors();
}

}  // namespace
