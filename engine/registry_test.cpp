// Field types of the app's own: a type with readValue / writeValue overloads
// (as the boot scene's listeners are) reads, writes and copies through the
// registry like a built-in one, alone and in a list.
#include "engine/registry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/scene_io.h"

namespace engine {
namespace {

// {"at": "Canvas/x", "times": 2}: a reference and a number.
struct Cue {
  Ref<Object> at;
  int times = 1;
};

// Returns false unless the value is an object with an integer "times", so 5 and {"at": "a"} are
// both refused, and the second test expects an error naming the field for each. "at" may be left
// out: v.at is then not touched, which leaves a fresh Cue with a null reference.
bool readValue(const Json& j, Cue& v, LoadContext& ctx) {
  if (!j.is_object() || !j.contains("times") || !j["times"].is_number_integer()) return false;
  v.times = j["times"].get<int>();
  return !j.contains("at") || readAny(j["at"], v.at, ctx);
}

// Both keys are written even when the reference is unset, so a cue read from {"times": 2} comes
// back as {"at": null, "times": 2}.
Json writeValue(const Cue& v, const SaveContext& ctx) {
  return {{"at", writeAny(v.at, ctx)}, {"times", v.times}};
}

}  // namespace

// An explicit specialization has to sit in a namespace that encloses the primary template, so the
// unnamed namespace is closed before it and reopened after.
template <>
struct FieldTraits<Cue> {
  static constexpr bool isRef = false;
  // This text ends up in error messages, as in "Cues.first should be cue {at, times}, not an
  // integer"; changing it breaks the expectations in the second test.
  static std::string name() { return "cue {at, times}"; }
};

namespace {

class Cues : public Component {
  ENGINE_COMPONENT(Cues, Component)
 public:
  Cue first;
  std::vector<Cue> rest;
  static void describe(TypeBuilder<Cues>& t) {
    t.field("first", &Cues::first).field("rest", &Cues::rest);
  }
};
ENGINE_REGISTER_COMPONENT(Cues)

class RegistryTest : public ::testing::Test {
 protected:
  RegistryTest() : engine(EngineConfig{}) {}

  // Builds {"objects": [...]} and returns the errors.
  std::vector<std::string> build(const std::string& objects) {
    // Filled by the call but not returned: the tests look objects up by name in the world instead.
    std::vector<Object*> roots;
    std::vector<std::string> errors;
    buildObjects(engine.world(), Json::parse(objects), "cues.json", nullptr, roots, errors);
    return errors;
  }

  Engine engine;
};

TEST_F(RegistryTest, AnOwnFieldTypeReadsWritesAndCopiesAloneAndInAList) {
  ASSERT_EQ(build(R"([{"name": "a"}, {"name": "b"},
      {"name": "cues", "components": [{"type": "Cues",
        "first": {"at": "a", "times": 3},
        "rest": [{"at": "b", "times": 1}, {"times": 2}]}]}])"),
            std::vector<std::string>{});
  Object* holder = engine.world().find("cues");
  ASSERT_NE(holder, nullptr);
  auto* c = holder->getComponent<Cues>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->first.at.get(), engine.world().find("a"));
  EXPECT_EQ(c->first.times, 3);
  ASSERT_EQ(c->rest.size(), 2u);
  EXPECT_EQ(c->rest[0].at.get(), engine.world().find("b"));
  // This entry had no "at" in the JSON.
  EXPECT_EQ(c->rest[1].at.get(), nullptr);
  EXPECT_EQ(c->rest[1].times, 2);

  Json dumped = dumpObject(*holder, nullptr)["components"][0];
  EXPECT_EQ(dumped["first"], Json::parse(R"({"at": "a", "times": 3})"));
  EXPECT_EQ(dumped["rest"], Json::parse(R"([{"at": "b", "times": 1}, {"at": null, "times": 2}])"));

  Object* copy = cloneObject(*holder, nullptr);
  ASSERT_NE(copy, nullptr);
  auto* cc = copy->getComponent<Cues>();
  EXPECT_EQ(cc->first.at.get(), engine.world().find("a"));  // outside the copy: kept
  EXPECT_EQ(cc->rest[1].times, 2);
}

TEST_F(RegistryTest, AnOwnFieldTypeOfTheWrongShapeIsReportedByItsPlace) {
  // The second case gives an object that lacks "times", so its message names an object as the
  // wrong kind. The third has the right shape and fails only on the path its reference names.
  struct Case {
    const char* component;
    const char* mentions;
  } cases[] = {
      {R"({"type": "Cues", "first": 5})", "Cues.first should be cue {at, times}, not an integer"},
      {R"({"type": "Cues", "rest": [{"times": 1}, {"at": "a"}]})",
       "Cues.rest[1] should be cue {at, times}, not an object"},
      {R"({"type": "Cues", "first": {"at": "nowhere", "times": 1}})",
       "no object at reference path \"nowhere\""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors = build(
        std::string(R"([{"name": "a"}, {"name": "x", "components": [)") + c.component + "]}]");
    // Has to stop the test on a mismatch, since errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u) << c.component;
    EXPECT_NE(errors[0].find("cues.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.mentions), std::string::npos) << errors[0];
    // The cases share one engine, so an "x" left by one would still be found in the next.
    EXPECT_EQ(engine.world().find("x"), nullptr) << "a broken list builds nothing";
  }
}

}  // namespace
}  // namespace engine
