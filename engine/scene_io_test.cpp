// Scene files: loading good and bad files, dump round trips, copies,
// templates and background loads.
#include "engine/scene_io.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/json_file.h"
#include "engine/log.h"
#include "engine/testing/temp_dir.h"

namespace engine {

// Drives scene loading, dumping, copying and template instancing through a real engine whose
// assets live in a temporary folder. A test writes JSON files there, asks the scene manager or the
// copy functions to build objects, then looks them up by path in the world and compares their
// fields. Small components defined here act as probes: one carries a field of many kinds, one
// records updates in a static list, one replaces the scene from inside a frame. Failures are read
// from log lines caught by a scoped sink, so several tests depend on the exact number of lines
// logged. The static list outlives a single test and has to be cleared before it is read.
enum class Mood { Happy, Sleepy };

}  // namespace engine

// The names pair with the enumerators by order: "happy" is 0 and "sleepy" is 1. The macro stands
// outside the namespace, hence the qualified type. A rejected value in a scene file is reported
// with this list, as "happy, sleepy".
ENGINE_ENUM(engine::Mood, "happy", "sleepy")

namespace engine {
namespace {

// Carries many kinds of registered field: plain values, vectors, a colour, an enum, references to
// an object and to a component, lists, and a shared resource. One component can thus cover
// parsing, dumping and copying of them.
class Holder : public Component {
  ENGINE_COMPONENT(Holder, Component)
 public:
  bool flag = false;
  int count = 0;
  float speed = 1;
  std::string label;
  Vec3 offset;
  Color tint;
  Mood mood = Mood::Happy;
  Ref<Object> target;
  Ref<Holder> partner;
  std::vector<Ref<Object>> pieces;
  std::vector<std::string> words;
  std::shared_ptr<Sprite> picture;
  // Stays -1 until awake runs, then becomes 1 or 0. It is left out of describe, so it is not among
  // the fields that loading, dumping or copying carry over; a 1 on a copy comes from the copy's
  // own awake.
  int awakeSawPartner = -1;  // whether references were set before awake
  // The strings are the keys used in scene files and dumps, and they reappear in error messages as
  // "Holder.count" and the like. Renaming one means changing the JSON texts and expected messages
  // below as well.
  static void describe(TypeBuilder<Holder>& t) {
    t.field("flag", &Holder::flag)
        .field("count", &Holder::count)
        .field("speed", &Holder::speed)
        .field("label", &Holder::label)
        .field("offset", &Holder::offset)
        .field("tint", &Holder::tint)
        .field("mood", &Holder::mood)
        .field("target", &Holder::target)
        .field("partner", &Holder::partner)
        .field("pieces", &Holder::pieces)
        .field("words", &Holder::words)
        .field("picture", &Holder::picture);
  }

 protected:
  void awake() override { awakeSawPartner = partner ? 1 : 0; }
};
ENGINE_REGISTER_COMPONENT(Holder)

// Counts its updates per object name, to see which scene's parts still run.
class Ticker : public Component {
  ENGINE_COMPONENT(Ticker, Component)
 public:
  // Shared by the tickers of old and new scenes alike, so it still can be read after the objects
  // that wrote to it are gone.
  static inline std::vector<std::string> ticks;

 protected:
  void update() override { ticks.push_back(name()); }
};
ENGINE_REGISTER_COMPONENT(Ticker)

// Replaces the scene at once from inside the frame, as a "home" button wired
// straight to loadNow would: from its update, or as it is destroyed.
class SwitchNow : public Component {
  ENGINE_COMPONENT(SwitchNow, Component)
 public:
  // Scene names to load from the matching callback; empty means do nothing, which is the state of
  // a freshly added component.
  std::string fromUpdate, fromDestroy;

 protected:
  void update() override {
    // The exchange empties the field before the load begins, so a repeated call finds nothing to
    // do. The name passes into a temporary that lives until the call returns, so it does not hang
    // on a component of the scene being replaced.
    if (!fromUpdate.empty()) Engine::get().scenes().loadNow(std::exchange(fromUpdate, ""));
  }
  void onDestroy() override {
    // Cleared first for the same reason: the load is started while this component is being torn
    // down, and one request must lead to one load.
    if (!fromDestroy.empty()) Engine::get().scenes().loadNow(std::exchange(fromDestroy, ""));
  }
};
ENGINE_REGISTER_COMPONENT(SwitchNow)

const char* kGoodScene = R"({
  "objects": [
    {"name": "Canvas", "rect": {"sizeDelta": [1080, 1920]}, "children": [
      {"name": "piece", "rect": {"anchoredPosition": [10, 20], "sizeDelta": [50, 60]},
       "rotation": [0, 0, 45], "scale": [2, 2, 1]},
      {"name": "piece", "active": false},
      {"name": "boss", "components": [
        {"type": "Holder", "flag": true, "count": 3, "speed": 2.5, "label": "猫", "offset": [1, 2],
         "tint": "#ff000080", "mood": "sleepy", "target": "Canvas/piece[1]", "partner": "Other",
         "pieces": ["Canvas/piece", "Canvas/piece[1]"], "words": ["a", "b"], "picture": "Sprite/dot"}
      ]}
    ]},
    {"name": "Other", "position": [5, 6, 7], "components": [{"type": "Holder", "enabled": false}]}
  ]
})";

// The sides differ, 64 by 32, so a check of the native size would notice width and height being
// swapped.
const char* kDot =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32" viewBox="0 0 64 32">
<rect x="0" y="0" width="64" height="32" fill="#ff0000"/></svg>)";

// GoogleTest builds a new fixture for each test, so files and engine state do not carry over from
// one test to the next.
class SceneIoTest : public ::testing::Test {
 protected:
  // The body runs after the members are initialised, so the engine already exists when these files
  // are written. That works because they are only needed once a test asks for them by name.
  SceneIoTest() {
    dir.write("Scenes/good.json", kGoodScene);
    dir.write("Sprite/dot.svg", kDot);
  }
  // Called from the initialiser of the engine member, so it may only use members declared before
  // that one.
  EngineConfig config() {
    EngineConfig c;
    c.assetsDir = dir.path();
    return c;
  }
  // Must stay declared above the engine: members are built in this order and destroyed in reverse,
  // so the folder exists before the engine is given its path and is still there while the engine
  // shuts down.
  testing::TempDir dir;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>(config());
  World& world() { return engine->world(); }
};

TEST_F(SceneIoTest, GoodFileBuildsObjectsFieldsAndReferences) {
  ASSERT_TRUE(engine->scenes().loadNow("good"));
  EXPECT_EQ(engine->scenes().activeName(), "good");
  Object* boss = world().find("Canvas/boss");
  ASSERT_NE(boss, nullptr);
  auto* h = boss->getComponent<Holder>();
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->flag);
  EXPECT_EQ(h->count, 3);
  EXPECT_FLOAT_EQ(h->speed, 2.5f);
  EXPECT_EQ(h->label, "猫");
  // The file gives only two numbers, [1, 2]; the third component stays 0.
  EXPECT_EQ(h->offset, (Vec3{1, 2, 0}));
  // The last two hex digits of "#ff000080" are the alpha: 0x80 is 128, so 128/255, or about 0.502.
  EXPECT_NEAR(h->tint.a, 128 / 255.f, 1e-6);
  EXPECT_EQ(h->mood, Mood::Sleepy);
  // The index counts from zero among siblings of the same name, so piece[1] is the second "piece",
  // the inactive one. A path without an index means the first.
  EXPECT_EQ(h->target.get(), world().find("Canvas/piece[1]"));
  EXPECT_FALSE(h->target->activeSelf());
  // The file names only the object "Other"; because the field is a component reference, it
  // resolves to the Holder on that object. "Other" also comes later in the file than the object
  // that refers to it, so references cannot be settled while objects are still being read.
  EXPECT_EQ(h->partner.get(), world().find("Other")->getComponent<Holder>());
  EXPECT_EQ(h->awakeSawPartner, 1) << "references are set before any awake";
  ASSERT_EQ(h->pieces.size(), 2u);
  EXPECT_EQ(h->pieces[0].get(), world().find("Canvas/piece"));
  EXPECT_EQ(h->words, (std::vector<std::string>{"a", "b"}));
  ASSERT_TRUE(h->picture);
  EXPECT_EQ(h->picture->nativeSize(), (Vec2{64, 32}));
  // Compares the shared pointers, not the pictures: a second request for the path must return the
  // same sprite.
  EXPECT_EQ(h->picture, engine->resources().sprite("Sprite/dot")) << "one object per path";
  EXPECT_FALSE(world().find("Other")->getComponent<Holder>()->enabled());
  Object* piece = world().find("Canvas/piece");
  EXPECT_EQ(piece->anchoredPosition(), (Vec2{10, 20}));
  EXPECT_EQ(piece->localEuler().z, 45);
}

// One broken scene file. The name becomes part of the test's name, so it must be unique and use
// only letters, digits and underscores. The words may be spread over several error lines, but each
// has to appear somewhere.
struct BadFile {
  const char* name;
  std::string text;
  std::vector<const char*> mustMention;
};

// A scene whose one object nests `levels` objects inside it.
std::string nestedChildren(int levels) {
  // With 2 levels the result is {"objects": [{"name": "a", "children": [{"name": "a", "children":
  // []}]}]}. Each level adds two steps of JSON nesting, one object and one array.
  std::string text = R"({"objects": [)";
  for (int i = 0; i < levels; ++i) text += R"({"name": "a", "children": [)";
  // Each pass closes one children array and the object that holds it; the final "]}" closes the
  // outer list and document.
  for (int i = 0; i < levels; ++i) text += "]}";
  return text + "]}";
}

// A scene with a field value nested `levels` lists deep.
std::string nestedLists(int levels) {
  // With 2 levels the field reads "words": [[]]. The brackets balance, so the text is well-formed
  // JSON and is refused for its depth, not its syntax.
  return R"({"objects": [{"name": "a", "components": [{"type": "Holder", "words": )" +
         std::string(levels, '[') + std::string(levels, ']') + "}]}]}";
}

class BadSceneTest : public SceneIoTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadSceneTest, IsReportedAndTheRunningSceneStays) {
  const BadFile& bad = GetParam();
  // A scene has to be running first, as the test is about what a failed load leaves behind.
  ASSERT_TRUE(engine->scenes().loadNow("good"));
  Object* before = world().find("Canvas/boss");
  dir.write("Scenes/bad.json", bad.text);
  std::vector<std::string> errors;
  // Installed after the good scene has loaded and limited to the error level, so only errors from
  // the bad file are collected.
  ScopedLogSink sink([&](LogLevel level, std::string_view t) {
    if (level == LogLevel::Error) errors.emplace_back(t);
  });
  EXPECT_FALSE(engine->scenes().loadNow("bad"));
  EXPECT_EQ(engine->scenes().activeName(), "good");
  // The same pointer, not merely an object at the same path: the running scene must not have been
  // torn down and rebuilt.
  EXPECT_EQ(world().find("Canvas/boss"), before);
  // The two roots are Canvas and Other of the good scene.
  EXPECT_EQ(world().sceneRoots().size(), 2u) << "nothing of the bad file is left behind";
  ASSERT_FALSE(errors.empty());
  std::string all;
  for (auto& e : errors) all += e + "\n";
  for (const char* word : bad.mustMention)
    EXPECT_NE(all.find(word), std::string::npos) << word << " in\n" << all;
}

// The numeric cases fail at different stages. 1e400 exceeds a double, so the text is rejected as
// JSON; 1e40 fits a double but not a float, so the error can name the field. 18446744073709551615
// is 2^64 - 1, one past what even a signed 64-bit integer could hold twice over. In the size case
// the spaces alone fill the limit and the brackets push past it; the JSON itself is valid, so only
// the size can be the reason.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSceneTest,
    ::testing::Values(
        BadFile{"not_json", R"({"objects": [ {"name": "a" )", {"bad.json", "not valid JSON"}},
        BadFile{"no_objects", R"({"things": []})", {"bad.json", "objects"}},
        BadFile{
            "unknown_component",
            R"({"objects": [{"name": "a", "children": [{"name": "b", "components": [{"type": "Nope"}]}]}]})",
            {"bad.json", "a/b", "Nope"}},
        BadFile{"unknown_field",
                R"({"objects": [{"name": "a", "components": [{"type": "Holder", "sped": 1}]}]})",
                {"bad.json", "a", "sped"}},
        BadFile{
            "wrong_type",
            R"({"objects": [{"name": "a", "components": [{"type": "Holder", "count": "three"}]}]})",
            {"bad.json", "a", "count", "int", "a string"}},
        BadFile{"float_for_int",
                R"({"objects": [{"name": "a", "components": [{"type": "Holder", "count": 1.5}]}]})",
                {"count", "int"}},
        BadFile{
            "bad_enum",
            R"({"objects": [{"name": "a", "components": [{"type": "Holder", "mood": "grumpy"}]}]})",
            {"mood", "happy, sleepy"}},
        BadFile{
            "dangling_reference",
            R"({"objects": [{"name": "a", "components": [{"type": "Holder", "target": "a/ghost"}]}]})",
            {"bad.json", "a/ghost"}},
        BadFile{
            "reference_without_component",
            R"({"objects": [{"name": "a", "components": [{"type": "Holder", "partner": "x"}]}, {"name": "x"}]})",
            {"bad.json", "Holder.partner", "has no Holder"}},
        BadFile{"unknown_object_key", R"({"objects": [{"name": "a", "colour": 1}]})", {"colour"}},
        BadFile{"missing_template",
                R"({"objects": [{"name": "a", "template": "Prefab/none"}]})",
                {"Prefab/none"}},
        BadFile{"abstract_component",
                R"({"objects": [{"name": "a", "components": [{"type": "Component"}]}]})",
                {"abstract"}},
        BadFile{
            "list_with_one_bad_element",
            R"({"objects": [{"name": "a", "components": [{"type": "Holder", "words": ["x", 3, "z"]}]}]})",
            {"bad.json", "a", "Holder.words[1]", "string", "an integer"}},
        BadFile{
            "reference_list_with_one_dangling_element",
            R"({"objects": [{"name": "a", "components": [{"type": "Holder", "pieces": ["a", "a/ghost"]}]}]})",
            {"bad.json", "Holder.pieces[1]", "a/ghost"}},
        BadFile{
            "float_beyond_float_range",
            R"({"objects": [{"name": "a", "components": [{"type": "Holder", "speed": 1e40}]}]})",
            {"bad.json", "a, Holder.speed", "1e+40", "range of float"}},
        BadFile{"vector_element_beyond_float_range",
                R"({"objects": [{"name": "a", "children": [{"name": "b", "components": [
                    {"type": "Holder", "offset": [1, -3.5e38]}]}]}]})",
                {"bad.json", "a/b, Holder.offset", "-3.5e+38", "range of float"}},
        BadFile{"position_beyond_float_range",
                R"({"objects": [{"name": "a", "position": [0, 1e39, 0]}]})",
                {"bad.json", "a, position", "1e+39", "range of float"}},
        BadFile{
            "number_beyond_double_range",
            R"({"objects": [{"name": "a", "components": [{"type": "Holder", "speed": 1e400}]}]})",
            {"bad.json", "not valid JSON", "1e400"}},
        BadFile{"children_nested_too_deep", nestedChildren(9000), {"bad.json", "deeper than 128"}},
        BadFile{"lists_nested_too_deep", nestedLists(50000), {"bad.json", "deeper than 128"}},
        BadFile{"larger_than_the_limit",
                R"({"objects": [)" + std::string(kMaxJsonFileBytes, ' ') + "]}",
                {"bad.json", "larger than 16 MiB"}},
        BadFile{
            "int_beyond_64_bits",
            R"({"objects": [{"name": "a", "components": [{"type": "Holder", "count": 18446744073709551615}]}]})",
            {"bad.json", "Holder.count", "int"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneIoTest, MissingSceneIsReported) {
  std::vector<std::string> errors;
  // The level is ignored here, so the count below covers lines of any level: one for each failed
  // load and nothing else.
  ScopedLogSink sink([&](LogLevel, std::string_view t) { errors.emplace_back(t); });
  EXPECT_FALSE(engine->scenes().loadNow("nowhere"));
  // Followed from the Scenes folder, this name would lead back to good.json, which exists. The
  // failure therefore comes from the shape of the name, not from a missing file.
  EXPECT_FALSE(engine->scenes().loadNow("../Scenes/good"));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("nowhere"), std::string::npos);
}

TEST_F(SceneIoTest, DumpLoadsBackAsTheSameTree) {
  ASSERT_TRUE(engine->scenes().loadNow("good"));
  // No screen rectangle function is passed, so the comparison rests on the scene data and not on a
  // view.
  Json first = dumpWorld(world(), "good", nullptr);
  dir.write("Scenes/again.json", first.dump(2));
  ASSERT_TRUE(engine->scenes().loadNow("again"));
  // Dumped under the name "good" although the scene is now "again", so that the name passed in
  // cannot make the two results differ.
  Json second = dumpWorld(world(), "good", nullptr);
  EXPECT_EQ(first, second) << first.dump(2) << "\n---\n" << second.dump(2);
  // The dump names what a test reads: paths, flags and fields.
  const Json& piece1 = first["objects"][0]["children"][1];
  EXPECT_EQ(piece1["path"], "Canvas/piece[1]");
  EXPECT_EQ(piece1["active"], false);
  EXPECT_EQ(piece1["siblingIndex"], 1);
  EXPECT_EQ(first["objects"][0]["children"][2]["components"][0]["target"], "Canvas/piece[1]");
}

TEST_F(SceneIoTest, UnnamedEnumValueIsLoggedAndDumpedAsOneThatLoadsBack) {
  ASSERT_TRUE(engine->scenes().loadNow("good"));
  // The enum's underlying type is int, so holding 5 is well defined in C++; it just has no
  // registered name.
  world().find("Canvas/boss")->getComponent<Holder>()->mood = static_cast<Mood>(5);
  std::vector<std::string> errors;
  Json dump;
  {
    // The sink lives only for this block, so the count of one applies to the dump alone and not to
    // the load that follows.
    ScopedLogSink sink([&](LogLevel level, std::string_view t) {
      if (level == LogLevel::Error) errors.emplace_back(t);
    });
    dump = dumpWorld(world(), "good", nullptr);
  }
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Canvas/boss, Holder.mood"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("5"), std::string::npos) << errors[0];
  // The dump falls back to the first name, so the file stays loadable although the value 5 is
  // lost.
  EXPECT_EQ(dump["objects"][0]["children"][2]["components"][0]["mood"], "happy");
  dir.write("Scenes/again.json", dump.dump(2));
  ASSERT_TRUE(engine->scenes().loadNow("again"));
  EXPECT_EQ(world().find("Canvas/boss")->getComponent<Holder>()->mood, Mood::Happy);
}

TEST_F(SceneIoTest, CopyIsDeepAndPointsInsideItself) {
  ASSERT_TRUE(engine->scenes().loadNow("good"));
  Object* canvas = world().find("Canvas");
  Object* other = world().find("Other");
  // The copy goes under Other, the very object the boss's partner refers to. That object lies
  // outside the copied tree, so the reference must keep pointing at it, while target and pieces
  // must move.
  Object* copy = cloneObject(*canvas, other);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), other);
  EXPECT_EQ(copy->childCount(), 3u);
  auto* h = copy->findChild("boss")->getComponent<Holder>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->count, 3);
  EXPECT_EQ(h->label, "猫");
  EXPECT_EQ(h->target.get(), copy->findPath("piece[1]")) << "an inner reference moves to the copy";
  EXPECT_EQ(h->pieces[0].get(), copy->findChild("piece"));
  EXPECT_EQ(h->partner.get(), other->getComponent<Holder>()) << "an outer reference stays";
  EXPECT_EQ(copy->findChild("piece")->localEuler().z, 45);
  EXPECT_EQ(copy->findChild("piece")->anchoredPosition(), (Vec2{10, 20}));
  EXPECT_FALSE(copy->findPath("piece[1]")->activeSelf());
  // The copy woke with its partner already set, so copying follows the same rule as loading:
  // references first, then awake.
  EXPECT_EQ(h->awakeSawPartner, 1);
  // The original is untouched.
  EXPECT_EQ(world().find("Canvas/boss")->getComponent<Holder>()->target.get(),
            world().find("Canvas/piece[1]"));
}

TEST_F(SceneIoTest, ACopyOfAUiObjectAnchoredOffCentreStaysWhereItWas) {
  // A character's picture sits at the bottom of its box, as AnimPlay copies it.
  Object* canvas = world().createObject("Canvas");
  canvas->setRectLayout(RectLayout{.sizeDelta = {1080, 1920}});
  Object* box = world().createObject("box", canvas);
  box->setRectLayout(RectLayout{.anchoredPosition = {-230, 20}, .sizeDelta = {320, 320}});
  struct Case {
    Vec2 anchor;
    Vec2 at;
  };
  for (Case c : {Case{{0.5f, 0}, {0, 12}}, Case{{0, 0}, {40, 30}}, Case{{1, 1}, {-20, -10}},
                 Case{{0.5f, 0.5f}, {5, 6}}}) {
    SCOPED_TRACE(::testing::Message() << c.anchor.x << "," << c.anchor.y);
    Object* body = world().createObject("body", box);
    // Setting both anchors to one point per case varies where the position is measured from. A
    // copy that mixed up anchored and local position would show a shift for some of these.
    body->setRectLayout(RectLayout{.anchorMin = c.anchor,
                                   .anchorMax = c.anchor,
                                   .anchoredPosition = c.at,
                                   .sizeDelta = {10, 10}});
    // Changes only the depth, feeding back the x and y that the layout produced. Depth is not part
    // of the two-component anchored position, so the local position has to be compared too.
    body->setLocalPosition({body->localPosition().x, body->localPosition().y, -2});
    Object* copy = cloneObject(*body, box);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->anchoredPosition(), c.at);
    EXPECT_EQ(copy->localPosition(), body->localPosition());
    body->destroy();
    copy->destroy();
  }
}

TEST_F(SceneIoTest, TemplateInstancesKeepTheirOwnReferences) {
  // The target path starts with the template's own root name, "Bar". It has to resolve inside each
  // instance, even one that the scene gives another name.
  dir.write("Prefab/ui/bar.json", R"({"object": {"name": "Bar", "children": [
      {"name": "home", "components": [{"type": "Holder", "target": "Bar/random", "count": 7}]},
      {"name": "random"}]}})");
  // The first entry overrides name and position, the second keeps what the template says. Both
  // then hold a "home" whose target must be the "random" beside it, not the one in the other
  // instance.
  dir.write("Scenes/with_bar.json", R"({"objects": [
      {"template": "Prefab/ui/bar", "name": "MyBar", "position": [1, 2, 3]},
      {"template": "Prefab/ui/bar"}]})");
  ASSERT_TRUE(engine->scenes().loadNow("with_bar"));
  Object* mine = world().find("MyBar");
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->localPosition(), (Vec3{1, 2, 3}));
  auto* h = mine->findChild("home")->getComponent<Holder>();
  EXPECT_EQ(h->target.get(), mine->findChild("random"));
  Object* second = world().find("Bar");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->findChild("home")->getComponent<Holder>()->target.get(),
            second->findChild("random"));

  auto t = engine->resources().templ("Prefab/ui/bar");
  // Makes an instance directly, without a scene load, and below an object that came from the same
  // template.
  Object* made = instantiate(*t, mine);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->parent(), mine);
  EXPECT_EQ(made->findChild("home")->getComponent<Holder>()->count, 7);
}

TEST_F(SceneIoTest, SelfIncludingTemplateIsRefused) {
  // Includes itself once per level, so the objects grow in a chain and would never end without a
  // limit.
  dir.write("Prefab/loop.json",
            R"({"object": {"name": "L", "children": [{"template": "Prefab/loop"}]}})");
  dir.write("Scenes/loop.json", R"({"objects": [{"template": "Prefab/loop"}]})");
  EXPECT_FALSE(engine->scenes().loadNow("loop"));
}

// Templates that include themselves or each other stay within the template
// depth yet would make millions of objects, or nest them past what the
// builder's recursion can take: the load is refused with one clear line.
TEST_F(SceneIoTest, TemplatesThatWouldMakeTooMuchAreRefused) {
  // Repeats one entry thirty times with commas between, giving the inside of a JSON list.
  auto thirtyOf = [](const std::string& entry) {
    std::string list;
    for (int i = 0; i < 30; ++i) list += (i ? ", " : "") + entry;
    return list;
  };
  // The counts multiply: a leaf makes 1 + 30 = 31 objects, a mid 1 + 30 * 31 = 931, and a wide 1 +
  // 30 * 931 = 27931. That passes the limit of 20000 with templates only three deep, so the object
  // count alone must stop it.
  dir.write("Prefab/leaf.json",
            R"({"object": {"name": "l", "children": [)" + thirtyOf(R"({"name": "x"})") + "]}}");
  dir.write("Prefab/mid.json", R"({"object": {"name": "m", "children": [)" +
                                   thirtyOf(R"({"template": "Prefab/leaf"})") + "]}}");
  dir.write("Prefab/wide.json", R"({"object": {"name": "w", "children": [)" +
                                    thirtyOf(R"({"template": "Prefab/mid"})") + "]}}");
  // One pass nests 60 objects and then includes itself, so the second pass would reach level 120
  // and crosses the limit of 100 after just two inclusions, long before the object count matters.
  std::string deep = R"({"object": )";
  for (int i = 0; i < 60; ++i) deep += R"({"name": "d", "children": [)";
  deep += R"({"template": "Prefab/deep"})";
  for (int i = 0; i < 60; ++i) deep += "]}";
  dir.write("Prefab/deep.json", deep + "}");
  // Each pass adds a single level of objects but three further inclusions, so here it is the
  // nesting of templates that runs out first.
  dir.write("Prefab/three.json", R"({"object": {"name": "T", "children": [
      {"template": "Prefab/three"}, {"template": "Prefab/three"}, {"template": "Prefab/three"}]}})");
  struct Case {
    const char* templ;
    const char* mention;
  } cases[] = {
      {"Prefab/wide", "makes more than 20000 objects in one load"},
      {"Prefab/deep", "nests objects deeper than 100 levels"},
      {"Prefab/three", "templates nest too deep"},
  };
  ASSERT_TRUE(engine->scenes().loadNow("good"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templ);
    // The same scene file is rewritten for each case, so a load has to read it afresh for the
    // expected message to match.
    dir.write("Scenes/bomb.json",
              std::string(R"({"objects": [{"template": ")") + c.templ + R"("}]})");
    std::vector<std::string> errors;
    ScopedLogSink sink([&](LogLevel level, std::string_view t) {
      if (level == LogLevel::Error) errors.emplace_back(t);
    });
    EXPECT_FALSE(engine->scenes().loadNow("bomb"));
    EXPECT_EQ(engine->scenes().activeName(), "good");
    // Many branches of these templates would hit a limit, yet one line is expected: building has
    // to stop at the first refusal instead of reporting each branch.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.mention), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Prefab/"), std::string::npos) << errors[0];

    // An instance made while the game runs is bounded the same way.
    errors.clear();
    auto t = engine->resources().templ(c.templ);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(instantiate(*t, nullptr), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.mention), std::string::npos) << errors[0];
  }
}

TEST_F(SceneIoTest, KeptObjectsSurviveALoadAndTheOthersGo) {
  ASSERT_TRUE(engine->scenes().loadNow("good"));
  Object* other = world().find("Other");
  world().keepAcrossLoads(other);
  // The reference turns empty once its object is gone, which a plain pointer could not show.
  Ref<Object> canvas(world().find("Canvas"));
  ASSERT_TRUE(engine->scenes().loadNow("good"));
  EXPECT_FALSE(canvas);
  // The reloaded scene brings an "Other" of its own, so two objects now share the name. That is
  // why there are still two scene roots beside the one kept root.
  EXPECT_EQ(world().find("Other"), other) << "find sees kept roots first";
  EXPECT_EQ(world().keptRoots().size(), 1u);
  EXPECT_EQ(world().sceneRoots().size(), 2u);
}

TEST_F(SceneIoTest, BackgroundLoadLetsTheRunningSceneGoOn) {
  ASSERT_TRUE(engine->scenes().loadNow("good"));
  dir.write("Scenes/next.json", R"({"objects": [{"name": "Next"}]})");
  engine->scenes().loadAsync("next");
  EXPECT_TRUE(engine->scenes().loading());
  EXPECT_NE(world().find("Canvas"), nullptr);
  // Frames go on until the file is read; until then the running scene stays.
  while (engine->scenes().loading()) {
    engine->frame(1 / 60.f);
    // Asked again because the frame just run may have completed the switch; the old name is only
    // expected while the load is still pending.
    if (engine->scenes().loading()) {
      ASSERT_EQ(engine->scenes().activeName(), "good");
    }
  }
  EXPECT_EQ(engine->scenes().activeName(), "next");
  EXPECT_NE(world().find("Next"), nullptr);
  EXPECT_EQ(world().find("Canvas"), nullptr);
}

TEST_F(SceneIoTest, ALaterLoadWinsOverABackgroundLoadStillUnderWay) {
  dir.write("Scenes/next.json", R"({"objects": [{"name": "Next"}]})");
  dir.write("Scenes/home.json", R"({"objects": [{"name": "Home"}]})");
  struct Case {
    const char* how;
    std::function<void(SceneManager&)> ask;
    const char* winner;
  };
  // The comma operator runs the two requests in the order written, with no frame between them, so
  // the second always arrives before the first has been taken up by a frame.
  const Case cases[] = {
      {"loadNow after loadAsync", [](SceneManager& s) { s.loadAsync("next"), s.loadNow("home"); },
       "home"},
      {"load after loadAsync", [](SceneManager& s) { s.loadAsync("next"), s.load("home"); },
       "home"},
      {"loadAsync after loadAsync",
       [](SceneManager& s) { s.loadAsync("next"), s.loadAsync("home"); }, "home"},
      {"loadAsync after load", [](SceneManager& s) { s.load("home"), s.loadAsync("next"); },
       "next"},
  };
  for (const Case& c : cases) {
    // Done before the callback is replaced, so this switch is not counted among those recorded.
    ASSERT_TRUE(engine->scenes().loadNow("good"));
    std::vector<std::string> switches;
    auto engineOnLoaded = engine->scenes().onLoaded;
    // Wraps the engine's own callback instead of dropping it, so whatever the engine does after a
    // load still happens.
    engine->scenes().onLoaded = [&](const std::string& name) {
      switches.push_back(name);
      engineOnLoaded(name);
    };
    c.ask(engine->scenes());
    // Until the worker is done and its result taken (a dropped one too), so
    // a scene it read has had every chance to run.
    while (engine->scenes().backgroundBusy() || engine->scenes().loading()) engine->frame(1 / 60.f);
    EXPECT_EQ(engine->scenes().activeName(), c.winner) << c.how;
    EXPECT_FALSE(engine->scenes().loading()) << c.how;
    EXPECT_EQ(switches, std::vector<std::string>{c.winner})
        << c.how << ": the earlier scene never ran";
    // The wrapper captures locals of this pass by reference, so it must be gone before the next
    // pass loads a scene.
    engine->scenes().onLoaded = engineOnLoaded;
  }
}

TEST_F(SceneIoTest, ARequestedLoadWaitsForTheNextFrame) {
  ASSERT_TRUE(engine->scenes().loadNow("good"));
  dir.write("Scenes/next.json", R"({"objects": [{"name": "Next"}]})");
  engine->scenes().load("next");
  EXPECT_EQ(engine->scenes().activeName(), "good");
  engine->frame(1 / 60.f);
  EXPECT_EQ(engine->scenes().activeName(), "next");
}

TEST_F(SceneIoTest, MissingPictureIsLoggedOnceAndLeftOut) {
  std::vector<std::string> errors;
  // The memory of lines already logged is not tied to this test, so it is reset; otherwise an
  // earlier request for the same picture could swallow the line expected here.
  resetLogOnce();
  ScopedLogSink sink([&](LogLevel, std::string_view t) { errors.emplace_back(t); });
  EXPECT_EQ(engine->resources().sprite("Sprite/none"), nullptr);
  EXPECT_EQ(engine->resources().sprite("Sprite/none"), nullptr);
  EXPECT_EQ(engine->resources().sprite("../../etc/passwd"), nullptr);
  // Three requests give two lines: the repeat of the first path is silent, and the path leading
  // out of the assets has a message of its own.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Sprite/none"), std::string::npos);
  EXPECT_NE(errors[1].find("not a path inside assets"), std::string::npos);
}

TEST_F(SceneIoTest, SceneReplacedFromInsideTheFrameLeavesTheWalkSafe) {
  struct Case {
    const char* when;
    bool fromUpdate;
  };
  for (Case c : {Case{"update", true}, Case{"onDestroy", false}}) {
    ASSERT_TRUE(engine->scenes().loadNow("good"));
    // Tree order: Canvas (the switch, then two of its pieces), then Other.
    Object* canvas = world().find("Canvas");
    auto* sw = canvas->addComponent<SwitchNow>();
    for (Object* o : {canvas->findPath("piece"), world().find("Other")}) o->addComponent<Ticker>();
    engine->frame(1 / 60.f);  // everything has started
    // The start-up frame already recorded updates, so the list is emptied to leave only those of
    // the frame under test.
    Ticker::ticks.clear();
    if (c.fromUpdate) {
      sw->fromUpdate = "good";
    } else {
      sw->fromDestroy = "good";
      canvas->destroy();  // released at the frame's end, with Other still pending
      world().find("Other")->destroy();
    }
    // Follows the old object itself; looking it up by name after the switch would find the new
    // scene's "Other".
    Ref<Object> oldOther(world().find("Other"));
    engine->frame(1 / 60.f);
    EXPECT_FALSE(oldOther) << c.when;
    EXPECT_NE(world().find("Canvas/boss"), nullptr) << c.when << ": the new scene is running";
    if (c.fromUpdate) {
      // Canvas updates before the two tickers, so a walk that went on through the old tree would
      // have recorded them. The new scene has no ticker in its file and cannot add entries.
      EXPECT_TRUE(Ticker::ticks.empty()) << "the old scene's parts stop with the switch";
    }
    // Runs one more frame so that the new scene is also updated after the switch, and leftovers of
    // the old one would be met here.
    engine->frame(1 / 60.f);
  }
}

TEST_F(SceneIoTest, CopyPastADestroyedComponentKeepsInnerComponentReferences) {
  Object* pair = world().createObject("pair");
  auto* gone = pair->addComponent<Holder>();
  auto* first = pair->addComponent<Holder>();
  auto* second = pair->addComponent<Holder>();
  first->partner.reset(second);
  second->partner.reset(first);
  // The destroyed component is first in the list, so the live ones sit at positions 1 and 2 in the
  // source but 0 and 1 in the copy. Matching the two lists by raw position would link the
  // references to the wrong partners.
  gone->destroy();  // still listed on the object until the frame ends
  Object* copy = cloneObject(*pair, nullptr);
  ASSERT_NE(copy, nullptr);
  auto parts = copy->getComponents<Holder>();
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0]->partner.get(), parts[1]);
  EXPECT_EQ(parts[1]->partner.get(), parts[0]);
}

}  // namespace
}  // namespace engine
