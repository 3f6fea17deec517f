// The shipped assets as the engine loads them: every picture, sound,
// template and scene under assets/ loads without a single error line, the
// shared resources the app names are all there, and the shipped font has
// every character the app's texts show.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_io.h"
#include "engine/testing/temp_dir.h"
#include "engine/text.h"
#include "framework/testing/scene_fixture.h"
#include "platform/plugin_texts.h"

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

// --- the shipped font ----------------------------------------------------------

// The code points of UTF-8 text; a broken sequence gives U+FFFD, which the
// font check below then reports.
std::u32string codePoints(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    char32_t c = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
    bool good = length > 0 && i + length <= s.size();
    for (int k = 1; good && k < length; ++k) {
      auto next = static_cast<unsigned char>(s[i + k]);
      good = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    out.push_back(good ? c : U'\uFFFD');
    i += good ? length : 1;
  }
  return out;
}

// Every text a scene or template shows in the app's two languages, as it
// loads and after a second of play (texts set from code), with the parents'
// pages: all must be drawn by the font the app ships, the only font of a
// build without system fonts. A character it lacks shows as an empty box
// there: cut the font again (/usr/bin/python3 tools/assets/cut_font.py).
class ShippedFont : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    engine::EngineConfig c;
    c.assetsDir = kAssets;
    c.dataDir = data.path();
    c.languageCode = GetParam();
    c.seed = 7;
    engine_ = std::make_unique<engine::Engine>(c);
    ASSERT_NE(framework_testing::makeServices(*engine_), nullptr);
    ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0) << TTF_GetError();
    face_ = TTF_OpenFont((kAssets / "Fonts/default.otf").c_str(), 24);
    ASSERT_NE(face_, nullptr) << "assets/Fonts/default.otf: " << TTF_GetError();
  }
  void TearDown() override {
    if (face_) TTF_CloseFont(face_);
    engine_.reset();
  }
  // Notes the texts of every Text component now in the world.
  void collect(const std::string& where) {
    for (engine::Text* t : engine_->world().findAll<engine::Text>(/*includeInactive=*/true))
      note(t->text, where + " " + t->object()->path());
  }
  void note(std::string_view text, const std::string& where) {
    if (!text.empty()) ++texts_;
    for (char32_t c : codePoints(text))
      if (c >= 0x20) firstUse_.emplace(c, where);
  }

  engine::testing::TempDir data;
  std::unique_ptr<engine::Engine> engine_;
  TTF_Font* face_ = nullptr;
  std::map<char32_t, std::string> firstUse_;  // each character and where it is first shown
  int texts_ = 0;
};

TEST_P(ShippedFont, HasEveryCharacterTheTextsShow) {
  bool chinese = std::string_view(GetParam()) == "zh";
  engine::Object* holder = engine_->world().createObject("holder");
  for (auto& path : resourcesUnder("Prefab", {".json"}))
    if (auto t = engine_->resources().templ(path)) engine::instantiate(*t, holder);
  for (int i = 0; i < 60; ++i) engine_->frame(1 / 60.f);
  collect("template");
  for (auto& path : resourcesUnder("Scenes", {".json"})) {
    std::string name = fs::path(path).filename().string();
    if (!engine_->scenes().loadNow(name)) continue;  // reported by the scene test above
    collect("scene " + name);
    for (int i = 0; i < 60; ++i) engine_->frame(1 / 60.f);
    collect("scene " + name);
  }
  const plugin::ConsentTexts& consent = plugin::consentTexts(chinese);
  for (const std::string* s : {&consent.title, &consent.body, &consent.accept, &consent.decline,
                               &consent.note, &consent.privacyLink, &consent.protocolLink})
    note(*s, "the consent page");
  for (int page = 0; page < 3; ++page) {
    const plugin::PageTexts& p = plugin::pageTexts(page, chinese);
    for (const std::string* s : {&p.title, &p.body, &p.close})
      note(*s, fmt::format("parents' page {}", page));
  }

  ASSERT_GT(texts_, 0) << "no text found to check";
  if (chinese) {
    EXPECT_TRUE(firstUse_.count(U'\u5BB6')) << "no Chinese text found to check (家 of 家长)";
  }
  for (auto& [c, where] : firstUse_)
    EXPECT_TRUE(TTF_GlyphIsProvided32(face_, c))
        << fmt::format("U+{:04X} is not in assets/Fonts/default.otf ({}); cut it again",
                       static_cast<uint32_t>(c), where);
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedFont, ::testing::Values("en", "zh"));

}  // namespace
