// The resource cache between scenes: what a scene load lets go of and what
// it keeps for the next visit.
#include "engine/resources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/testing/temp_dir.h"

namespace engine {
namespace {

constexpr const char* kSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
    R"(<rect width="100" height="100" fill="#f80"/></svg>)";

class ResourcesTest : public ::testing::Test {
 protected:
  ResourcesTest() {
    for (const char* name : {"a", "b", "c"}) dir.write(std::string("Sprite/") + name + ".svg", kSquare);
    dir.write("Prefab/thing.json", R"({"object": {"name": "thing"}})");
  }
  EngineConfig config() {
    EngineConfig c;
    c.assetsDir = dir.path();
    return c;
  }
  // Asks for the picture and lets go of it at once, as a scene that ends does.
  std::weak_ptr<Sprite> visit(const char* path) { return engine->resources().sprite(path); }
  size_t bytesOf(const char* path) {
    auto s = engine->resources().sprite(path);
    return size_t(s->texture()->width()) * size_t(s->texture()->height()) * 4;
  }
  testing::TempDir dir;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>(config());
  Resources& resources() { return engine->resources(); }
};

TEST_F(ResourcesTest, UnusedPicturesStayForTheNextVisitWhileTheyFit) {
  auto a = visit("Sprite/a");
  ASSERT_FALSE(a.expired());
  resources().trim();
  ASSERT_FALSE(a.expired()) << "a picture let go of stays cached within the budget";
  EXPECT_EQ(resources().sprite("Sprite/a"), a.lock()) << "the next visit gets the same decoded picture";
  resources().trim(0);
  EXPECT_TRUE(a.expired()) << "with no budget every unused picture goes";
}

TEST_F(ResourcesTest, OverTheBudgetTheLeastRecentlyUsedGoFirst) {
  const size_t one = bytesOf("Sprite/a");
  auto a = visit("Sprite/a"), b = visit("Sprite/b"), c = visit("Sprite/c");
  visit("Sprite/a");  // asked for again: now the most recent
  resources().trim(2 * one);
  EXPECT_FALSE(a.expired());
  EXPECT_FALSE(c.expired());
  EXPECT_TRUE(b.expired()) << "the oldest picture is the one that does not fit";
}

TEST_F(ResourcesTest, PicturesInUseCostNothingAndEditableThingsAlwaysGo) {
  auto held = resources().sprite("Sprite/a");  // a live scene still shows it
  auto b = visit("Sprite/b");
  std::weak_ptr<Texture> texture = resources().texture("Sprite/c");  // editable: a game may paint it
  std::weak_ptr<Template> templ = resources().templ("Prefab/thing");
  ASSERT_FALSE(texture.expired());
  ASSERT_FALSE(templ.expired());
  resources().trim(bytesOf("Sprite/b"));
  EXPECT_FALSE(b.expired()) << "the held picture does not count against the budget";
  EXPECT_EQ(resources().sprite("Sprite/a"), held);
  EXPECT_TRUE(texture.expired()) << "an edited texture must not reach the next visit";
  EXPECT_TRUE(templ.expired());
}

TEST_F(ResourcesTest, PrefetchedPicturesAreTheOnesASceneWouldDecode) {
  dir.write("Sprite/d.svg", kSquare);  // the same picture under another name, decoded the usual way
  std::vector<std::string> errors;
  resetLogOnce();
  ScopedLogSink sink([&](LogLevel level, std::string_view t) {
    if (level == LogLevel::Error) errors.emplace_back(t);
  });
  resources().prefetchSprites({"Sprite/a", "Sprite/b", "Sprite/a", "Sprite/none", "Sprite/c"});
  EXPECT_TRUE(errors.empty()) << "a missing picture is reported when a scene asks for it";
  for (const char* name : {"a", "b", "c"}) std::filesystem::remove(dir.path() / "Sprite" / (std::string(name) + ".svg"));

  auto usual = resources().sprite("Sprite/d");
  ASSERT_TRUE(usual);
  for (const char* path : {"Sprite/a", "Sprite/b", "Sprite/c"}) {
    SCOPED_TRACE(path);
    auto s = resources().sprite(path);
    ASSERT_TRUE(s) << "decoded ahead, so the file is no longer needed";
    EXPECT_EQ(s->path(), path);
    EXPECT_EQ(s->nativeSize(), usual->nativeSize());
    ASSERT_EQ(s->texture()->width(), usual->texture()->width());
    ASSERT_EQ(s->texture()->height(), usual->texture()->height());
    EXPECT_EQ(s->texture()->getPixels({0, 0, s->texture()->width(), s->texture()->height()}),
              usual->texture()->getPixels({0, 0, usual->texture()->width(), usual->texture()->height()}));
  }
  EXPECT_EQ(resources().sprite("Sprite/none"), nullptr);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(ResourcesTest, ASceneDescriptionsPicturesAndThoseOfItsTemplatesAreDecodedAhead) {
  dir.write("Prefab/holder.json",
            R"({"object": {"name": "h", "components": [{"type": "Image", "sprite": "Sprite/b"}],
                "children": [{"name": "again", "template": "Prefab/holder"}]}})");
  auto scene = nlohmann::json::parse(R"([
    {"name": "bg", "components": [{"type": "Image", "sprite": "Sprite/a"}]},
    {"name": "list", "components": [{"type": "Thing", "frames": ["Sprite/c", "Audio/x", 3]}]},
    {"name": "copy", "template": "Prefab/holder"},
    {"name": "broken", "template": "Prefab/none"},
    {"name": "cover", "components": [{"type": "RawImage", "texture": "Sprite/d"}]}
  ])");
  dir.write("Sprite/d.svg", kSquare);
  resources().prefetchPicturesOf(scene);
  for (const char* name : {"a", "b", "c", "d"})
    std::filesystem::remove(dir.path() / "Sprite" / (std::string(name) + ".svg"));
  for (const char* path : {"Sprite/a", "Sprite/b", "Sprite/c"}) EXPECT_TRUE(resources().sprite(path)) << path;
  resetLogOnce();
  EXPECT_FALSE(resources().sprite("Sprite/d")) << "an editable texture's picture is not decoded as a sprite";
}

}  // namespace
}  // namespace engine
