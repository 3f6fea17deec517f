// The scene manager's switch step: hooks that run after the old scene's
// last frame, background loads on the game clock, and loads that decode
// the next scene's pictures while the running one goes on.
#include "engine/scene_manager.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/testing/temp_dir.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace engine {
namespace {

// Notes its first start, to tell whether a scene has begun.
class Starter : public Component {
  ENGINE_COMPONENT(Starter, Component)
 public:
  static inline std::vector<std::string> started;
  static void describe(TypeBuilder<Starter>&) {}

 protected:
  void start() override { started.push_back(object()->name()); }
};
ENGINE_REGISTER_COMPONENT(Starter)

// Counts its updates, to tell whether a scene is still running.
class Ticker : public Component {
  ENGINE_COMPONENT(Ticker, Component)
 public:
  static inline int updates = 0;
  static void describe(TypeBuilder<Ticker>&) {}

 protected:
  void update() override { ++updates; }
};
ENGINE_REGISTER_COMPONENT(Ticker)

class SceneManagerTest : public ::testing::Test {
 protected:
  SceneManagerTest() {
    for (const char* name : {"first", "second", "third"})
      dir.write(std::string("Scenes/") + name + ".json",
                std::string(R"({"objects": [{"name": ")") + name +
                    R"(", "components": [{"type": "Starter"}]}]})");
    dir.write("Scenes/broken.json", "{ not json");
    EngineConfig c;
    c.assetsDir = dir.path();
    engine = std::make_unique<Engine>(c);
    Starter::started.clear();
  }
  SceneManager& scenes() { return engine->scenes(); }
  void frame() { engine->frame(1 / 60.f); }
  // "pictured": a canvas of `count` images, Canvas/p0 onwards, each a
  // 32-pixel SVG shown at 100 x 100 (rasterized at 100); "ticking": a
  // Ticker, to tell that the running scene goes on.
  // Loads as a window makes them, a load's pictures decoded in `mode`
  // over frames, as few a frame as there can be.
  void decodeOverFrames(LoadMode mode) {
    engine->setLoadMode(mode);
    scenes().setPicturesDecodedOverFrames(true);
    scenes().setLoadStepBudget(std::chrono::nanoseconds(0));
  }

  // "ticking" running and no picture decoded, so that a load of
  // "pictured" decodes all of its own; false if "ticking" did not load.
  bool tickingWithNothingDecoded() {
    if (!scenes().loadNow("ticking")) return false;
    engine->resources().trim(0);
    return true;
  }

  void writePicturedScene(int count) {
    std::string images;
    for (int i = 0; i < count; ++i) {
      dir.write(fmt::format("Sprite/p{}.svg", i),
                R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">)"
                R"(<circle cx="16" cy="16" r="16" fill="#08f"/></svg>)");
      images += fmt::format(R"({}{{"name": "p{}", "rect": {{"sizeDelta": [100, 100]}},
                             "components": [{{"type": "Image", "sprite": "Sprite/p{}"}}]}})",
                            i ? "," : "", i, i);
    }
    dir.write("Scenes/pictured.json", R"({"objects": [{"name": "Canvas",
        "components": [{"type": "Canvas"}], "children": [)" +
                                          images + "]}]}");
    dir.write("Scenes/ticking.json",
              R"({"objects": [{"name": "ticking", "components": [{"type": "Ticker"}]}]})");
  }

  testing::TempDir dir;
  std::unique_ptr<Engine> engine;
};

TEST_F(SceneManagerTest, SwitchHooksRunAfterTheOldScenesLastFrameAndBeforeTheNewOneStarts) {
  ASSERT_TRUE(scenes().loadNow("first"));
  frame();
  std::vector<std::string> seen;
  int id = scenes().addSwitchHook([&](const std::string& from, const std::string& to) {
    seen.push_back(from + ">" + to + (engine->world().find(from) ? " old there" : " old gone") +
                   (Starter::started.back() == from ? ", new not started" : ", new started"));
  });
  scenes().load("second");
  EXPECT_EQ(seen, std::vector<std::string>{}) << "nothing before the switch step";
  frame();
  EXPECT_EQ(seen, std::vector<std::string>{"first>second old there, new not started"});
  EXPECT_EQ(Starter::started.back(), "second");

  scenes().load("broken");
  frame();
  EXPECT_EQ(seen.size(), 1u) << "a load that fails switches nothing";
  EXPECT_EQ(scenes().activeName(), "second");

  scenes().removeSwitchHook(id);
  // A hook that removes a later one before its turn: that one is not called.
  int later = 0;
  int remover = scenes().addSwitchHook([&](const std::string&, const std::string&) {
    scenes().removeSwitchHook(later);
    seen.push_back("removed the later one");
  });
  later = scenes().addSwitchHook(
      [&](const std::string&, const std::string&) { seen.push_back("never"); });
  scenes().load("third");
  frame();
  EXPECT_EQ(scenes().activeName(), "third");
  EXPECT_EQ(seen, (std::vector<std::string>{"first>second old there, new not started",
                                            "removed the later one"}))
      << "the first hook was removed, and the later one before its turn";

  scenes().removeSwitchHook(remover);
  scenes().load("first");
  frame();
  EXPECT_EQ(seen.size(), 2u) << "no hooks left";
}

TEST_F(SceneManagerTest, OnTheGameClockABackgroundLoadSwitchesAtTheNextFrame) {
  struct Case {
    const char* how;
    std::function<void(SceneManager&)> ask;
    const char* winner;
  };
  const Case cases[] = {
      {"loadAsync", [](SceneManager& s) { s.loadAsync("second"); }, "second"},
      {"load after loadAsync", [](SceneManager& s) { s.loadAsync("second"), s.load("third"); },
       "third"},
      {"loadAsync after loadAsync",
       [](SceneManager& s) { s.loadAsync("second"), s.loadAsync("third"); }, "third"},
  };
  scenes().setBackgroundLoadsOnGameClock(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ASSERT_TRUE(scenes().loadNow("first"));
    std::vector<std::string> switches;
    int id = scenes().addSwitchHook(
        [&](const std::string&, const std::string& to) { switches.push_back(to); });
    c.ask(scenes());
    EXPECT_EQ(scenes().activeName(), "first") << "the running scene goes on until the switch step";
    frame();
    EXPECT_EQ(scenes().activeName(), c.winner)
        << "switched in the first frame, however slow the worker";
    EXPECT_FALSE(scenes().loading());
    EXPECT_EQ(switches, std::vector<std::string>{c.winner});
    scenes().removeSwitchHook(id);
  }
}

// Decoded over frames, a load's pictures are decoded while the running
// scene goes on updating, and switches once they are all in the
// cache, with the same hooks; on the main thread, with no time to spare in
// a frame, that is one picture a frame.
TEST_F(SceneManagerTest, TheRunningSceneGoesOnWhileTheNextScenesPicturesDecode) {
  constexpr int kPictures = 3;
  writePicturedScene(kPictures);
  struct Case {
    const char* how;
    LoadMode mode;
    bool async;
  };
  const Case cases[] = {
      {"threads, load", LoadMode::Threads, false},
      {"threads, loadAsync", LoadMode::Threads, true},
      {"main thread, load", LoadMode::MainThread, false},
      {"main thread, loadAsync", LoadMode::MainThread, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    decodeOverFrames(c.mode);
    ASSERT_TRUE(tickingWithNothingDecoded());
    std::vector<std::string> switches;
    int id = scenes().addSwitchHook([&](const std::string& from, const std::string& to) {
      switches.push_back(from + ">" + to);
    });
    if (c.async)
      scenes().loadAsync("pictured");
    else
      scenes().load("pictured");
    if (c.mode == LoadMode::MainThread) {
      EXPECT_FALSE(scenes().backgroundBusy()) << "no worker reads the file";
    }
    // Workers on a loaded machine may take a while: the bound is time, not
    // a number of frames, and a frame waits a little for them.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int frames = 0;
    while (scenes().activeName() != "pictured" && std::chrono::steady_clock::now() < deadline) {
      const int before = Ticker::updates;
      frame();
      ++frames;
      if (c.mode == LoadMode::Threads) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (scenes().activeName() != "pictured") {
        ASSERT_EQ(Ticker::updates, before + 1) << "the running scene updates in frame " << frames;
        ASSERT_TRUE(scenes().loading());
      }
    }
    EXPECT_EQ(switches, std::vector<std::string>{"ticking>pictured"});
    EXPECT_FALSE(scenes().loading());
    if (c.mode == LoadMode::MainThread) {
      EXPECT_EQ(frames, kPictures) << "one picture a frame, the switch in the last one's";
    }
    for (int i = 0; i < kPictures; ++i) {
      Object* o = engine->world().find(fmt::format("Canvas/p{}", i));
      ASSERT_NE(o, nullptr);
      auto* image = o->getComponent<Image>();
      ASSERT_TRUE(image && image->sprite);
      EXPECT_EQ(image->sprite->texture()->width(), 100) << "rasterized at the size it is shown";
    }
    scenes().removeSwitchHook(id);
  }
}

// Once a scene's pictures are decoded over frames, their textures are
// handed to the upload ahead before the switch, which waits while it says
// they are not all sent, for as many frames as there are textures at most.
// Decoded on the main thread with no time to spare, a picture a frame, the
// three pictures are ready in the third frame.
TEST_F(SceneManagerTest, DecodedPicturesGoToTheUploadAheadBeforeTheSwitch) {
  constexpr int kPictures = 3;
  writePicturedScene(kPictures);
  struct Case {
    const char* how;
    int readyAtCall;  // the call that answers true; 0: never
    bool gameClock;
    int switchFrame;
    int calls;
  };
  const Case cases[] = {
      {"sent at the first call", 1, false, kPictures, 1},
      {"sent at the third call", 3, false, kPictures + 2, 3},
      {"never all sent: the switch comes anyway", 0, false,
       kPictures + SceneManager::kUploadStepsPerTexture * kPictures,
       SceneManager::kUploadStepsPerTexture * kPictures},
      {"on the game clock: no upload ahead", 1, true, 1, 0},
  };
  decodeOverFrames(LoadMode::MainThread);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    scenes().setBackgroundLoadsOnGameClock(c.gameClock);
    ASSERT_TRUE(tickingWithNothingDecoded());
    int calls = 0;
    std::vector<int> widths;
    scenes().uploadAhead = [&](const std::vector<std::shared_ptr<Texture>>& textures,
                               std::chrono::nanoseconds budget) {
      ++calls;
      EXPECT_EQ(budget, SceneManager::kUploadBudget);
      widths.clear();
      for (const auto& t : textures) widths.push_back(t->width());
      return calls == c.readyAtCall;
    };
    scenes().load("pictured");
    int frames = 0;
    while (scenes().activeName() != "pictured" && frames < 50) {
      const int before = Ticker::updates;
      frame();
      ++frames;
      if (scenes().activeName() != "pictured") {
        ASSERT_EQ(Ticker::updates, before + 1) << "the running scene goes on in frame " << frames;
      }
    }
    EXPECT_EQ(frames, c.switchFrame);
    EXPECT_EQ(calls, c.calls);
    if (c.calls) {
      EXPECT_EQ(widths, std::vector<int>(kPictures, 100)) << "the scene's own rasters";
    }
    scenes().uploadAhead = nullptr;
  }
}

// A window whose frames come early gives the time before the next one to
// the load: the decoded pictures are sent then, and the frames send nothing.
// Sent in spare time, the last is followed by one frame of the running
// scene, and the switch is due after it.
// A frame with no spare time before it sends its step itself, so a load
// moves on however busy the window is. Three pictures, a frame each.
TEST_F(SceneManagerTest, PicturesAreSentInTheSpareTimeBetweenFramesAndElseInAFrame) {
  constexpr int kPictures = 3;
  constexpr std::chrono::milliseconds kSpare{3};
  writePicturedScene(kPictures);
  struct Case {
    const char* how;
    int spareUntilFrame;  // spare time after each frame up to this one
    int readyAtCall;      // the call that answers true
    bool gameClock;
    int switchFrame;
    int spareCalls, frameCalls;
  };
  const Case cases[] = {
      {"spare time after every frame: sent after the frame that decodes the last", 99, 1, false,
       kPictures + 2, 1, 0},
      {"three steps, each in spare time", 99, 3, false, kPictures + 4, 3, 0},
      {"spare time before the pictures are decoded only: the frame sends", 1, 1, false, kPictures,
       0, 1},
      {"spare time then none: the frames send the rest", kPictures, 3, false, kPictures + 3, 1, 2},
      {"on the game clock: nothing is sent", 99, 1, true, 1, 0, 0},
  };
  decodeOverFrames(LoadMode::MainThread);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    scenes().setBackgroundLoadsOnGameClock(c.gameClock);
    ASSERT_TRUE(tickingWithNothingDecoded());
    int frames = 0;
    bool inFrame = false;
    int spareCalls = 0, frameCalls = 0;
    int sentAfterFrame = 0;  // the frame after which spare time sent the last
    scenes().uploadAhead = [&](const std::vector<std::shared_ptr<Texture>>& textures,
                               std::chrono::nanoseconds budget) {
      EXPECT_EQ(textures.size(), size_t(kPictures));
      EXPECT_EQ(budget, inFrame ? std::chrono::nanoseconds(SceneManager::kUploadBudget)
                                : std::chrono::nanoseconds(kSpare));
      ++(inFrame ? frameCalls : spareCalls);
      const bool all = spareCalls + frameCalls == c.readyAtCall;
      if (all && !inFrame) sentAfterFrame = frames;
      return all;
    };
    scenes().load("pictured");
    while (scenes().activeName() != "pictured" && frames < 50) {
      inFrame = true;
      frame();
      inFrame = false;
      ++frames;
      if (frames <= c.spareUntilFrame) scenes().useSpareTime(kSpare);
      if (scenes().activeName() != "pictured") {
        EXPECT_EQ(scenes().switchDue(), sentAfterFrame > 0 && frames > sentAfterFrame)
            << "after frame " << frames;
      }
    }
    EXPECT_FALSE(scenes().switchDue()) << "switched";
    EXPECT_EQ(frames, c.switchFrame);
    EXPECT_EQ(spareCalls, c.spareCalls);
    EXPECT_EQ(frameCalls, c.frameCalls);
    scenes().uploadAhead = nullptr;
  }
  scenes().useSpareTime(kSpare);  // nothing staged: nothing to do
}

// A scene file unchanged since its last parse is not read again; a changed
// one is, and only the latest few parses are kept. A broken file is never
// kept, so it is reported at each load.
TEST_F(SceneManagerTest, AnUnchangedSceneFileIsParsedOnce) {
  scenes().setBackgroundLoadsOnGameClock(true);  // the background load switches in the next frame
  for (LoadMode mode : {LoadMode::Threads, LoadMode::MainThread}) {
    SCOPED_TRACE(mode == LoadMode::Threads ? "threads" : "main thread");
    engine->setLoadMode(mode);
    const size_t start = scenes().filesParsed();
    ASSERT_TRUE(scenes().loadNow("first"));
    ASSERT_TRUE(scenes().loadNow("second"));
    scenes().loadAsync("first");
    frame();
    EXPECT_EQ(scenes().activeName(), "first");
    EXPECT_NE(engine->world().find("first"), nullptr);
    EXPECT_EQ(scenes().filesParsed(), start + 2) << "first came from its kept parse";

    // Changed, even to the same length within the file system's time step:
    // parsed again.
    dir.write("Scenes/first.json",
              R"({"objects": [{"name": "FIRST", "components": [{"type": "Starter"}]}]})");
    ASSERT_TRUE(scenes().loadNow("first"));
    EXPECT_NE(engine->world().find("FIRST"), nullptr);
    EXPECT_EQ(scenes().filesParsed(), start + 3);

    EXPECT_FALSE(scenes().loadNow("broken"));
    EXPECT_FALSE(scenes().loadNow("broken"));
    EXPECT_EQ(scenes().filesParsed(), start + 5) << "a broken file is parsed at each load";

    // Past the kept few, the oldest is read again.
    for (size_t i = 0; i < SceneManager::kKeptParses; ++i) {
      dir.write(fmt::format("Scenes/more{}.json", i), R"({"objects": []})");
      ASSERT_TRUE(scenes().loadNow(fmt::format("more{}", i)));
    }
    const size_t before = scenes().filesParsed();
    ASSERT_TRUE(scenes().loadNow("more3"));
    EXPECT_EQ(scenes().filesParsed(), before) << "the latest is kept";
    ASSERT_TRUE(scenes().loadNow("first"));
    EXPECT_EQ(scenes().filesParsed(), before + 1) << "the oldest was let go";
    dir.write("Scenes/first.json",
              R"({"objects": [{"name": "first", "components": [{"type": "Starter"}]}]})");
  }
}

// On the game clock, both ways switch in the frame after the request.
TEST_F(SceneManagerTest, OnTheGameClockEitherLoadModeSwitchesAtTheNextFrame) {
  dir.write("Sprite/p.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>)");
  dir.write("Scenes/pictured.json", R"({"objects": [{"name": "Canvas",
      "components": [{"type": "Canvas"}], "children": [{"name": "p",
      "components": [{"type": "Image", "sprite": "Sprite/p"}]}]}]})");
  scenes().setBackgroundLoadsOnGameClock(true);
  scenes().setPicturesDecodedOverFrames(true);  // the game clock wins
  for (LoadMode mode : {LoadMode::Threads, LoadMode::MainThread}) {
    engine->setLoadMode(mode);
    scenes().setLoadStepBudget(std::chrono::nanoseconds(0));
    ASSERT_TRUE(scenes().loadNow("first"));
    engine->resources().trim(0);
    scenes().loadAsync("pictured");
    frame();
    EXPECT_EQ(scenes().activeName(), "pictured");
    EXPECT_FALSE(scenes().loading());
  }
}

}  // namespace
}  // namespace engine
