// The plugin's callbacks crossing threads: the plugin's worker runs jobs in
// order off the main thread, and the two bridges hand what a real second
// thread reports to the main thread, in order, once, drained every frame.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "platform/lumo_ads.h"
#include "platform/plugin_thread.h"
#include "platform/privacy_manager.h"

namespace {

// Reading seen without a lock is sound only because one worker thread writes it and waitIdle
// returns true before the reads.
TEST(PluginThread, RunsJobsInOrderOffTheCallersThread) {
  plugin::PluginThread worker;
  std::vector<int> seen;  // written by the worker only, read after waitIdle
  std::atomic<bool> offMain{true};
  const auto main = std::this_thread::get_id();
  for (int i = 0; i < 500; ++i)
    worker.post([&, i] {
      seen.push_back(i);
      if (std::this_thread::get_id() == main) offMain = false;
    });
  // Must stop the test on failure: with jobs still running, the reads of seen below would race
  // with the worker's push_back.
  ASSERT_TRUE(worker.waitIdle(std::chrono::seconds(5)));
  ASSERT_EQ(seen.size(), 500u);
  for (int i = 0; i < 500; ++i) ASSERT_EQ(seen[i], i);
  EXPECT_TRUE(offMain);
  EXPECT_NE(worker.id(), main);
}

// Both atomics are declared outside the inner block so they outlive the worker, whose destructor
// still has to run the jobs that use them.
TEST(PluginThread, DeliversWhatWasPostedBeforeItStops) {
  std::atomic<int> ran{0};
  std::atomic<bool> allPosted{false};
  {
    plugin::PluginThread worker;
    // The first job holds the worker until everything is queued, so the
    // stop comes while the rest still wait.
    worker.post([&] {
      while (!allPosted) std::this_thread::yield();
    });
    for (int i = 0; i < 100; ++i) worker.post([&] { ++ran; });
    // Has to be set before the block ends: the first job spins until then, and a destructor that
    // finishes the queue would never return.
    allPosted = true;
  }
  EXPECT_EQ(ran, 100);
}

TEST(PluginThread, WaitIdleGivesUpOnAStuckJob) {
  plugin::PluginThread worker;
  std::atomic<bool> release{false};
  worker.post([&] {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  // EXPECT rather than ASSERT, so that a failure still goes on to set release and the looping job
  // can end.
  EXPECT_FALSE(worker.waitIdle(std::chrono::milliseconds(30)));
  release = true;
  // Besides showing that the worker recovers after a timeout, this sees the job finished before
  // the locals go: release is destroyed before worker, and the job reads it by reference.
  EXPECT_TRUE(worker.waitIdle(std::chrono::seconds(5)));
}

// Each test gets its own engine, and so its own bridges with empty queues. Queued callbacks run
// only inside frame(), on the thread that built the fixture, which main_ records.
class Bridge : public ::testing::Test {
 protected:
  Bridge() : engine_(engine::EngineConfig{}) {}
  void frame() { engine_.frame(1 / 60.f); }
  engine::Engine engine_;
  const std::thread::id main_ = std::this_thread::get_id();
};

TEST_F(Bridge, ConsentFromAnotherThreadReachesTheHandlerOnTheMainThreadOnce) {
  std::vector<bool> answers;
  bool onMain = true;
  PrivacyManager& privacy = PrivacyManager::Instance();
  privacy.Init("privacy.html", "protocol.html", [&](bool traceable) {
    answers.push_back(traceable);
    onMain &= std::this_thread::get_id() == main_;
  });
  frame();
  EXPECT_TRUE(answers.empty()) << "the consent screen is waiting";

  auto listener = privacy.listener();
  ASSERT_NE(listener, nullptr);
  std::thread plugin([listener] { listener->onPrivacyClosed(false); });
  // Joining first means the report is already queued when answers is checked, so an empty vector
  // shows that it waits for a frame and is not merely late.
  plugin.join();
  EXPECT_TRUE(answers.empty()) << "nothing runs on the plugin's thread";
  frame();
  ASSERT_EQ(answers, std::vector<bool>{false});
  EXPECT_TRUE(onMain);

  // A repeated report finds no handler any more: the answer is taken once.
  std::thread again([listener] { listener->onPrivacyClosed(true); });
  again.join();
  frame();
  EXPECT_EQ(answers.size(), 1u);
}

// The listener fetched between the two Init calls belongs to the first ask. Its report must run
// neither handler, and the second ask must stay open for its own listener.
TEST_F(Bridge, ALateAnswerToAnEarlierAskIsNotTakenForTheNewOne) {
  std::vector<std::string> got;
  PrivacyManager& privacy = PrivacyManager::Instance();
  privacy.Init("a.html", "b.html", [&](bool) { got.push_back("first"); });
  auto old = privacy.listener();
  privacy.Init("a.html", "b.html", [&](bool) { got.push_back("second"); });
  std::thread plugin([old] { old->onPrivacyClosed(true); });
  plugin.join();
  frame();
  EXPECT_TRUE(got.empty());
  auto current = privacy.listener();
  std::thread now([current] { current->onPrivacyClosed(true); });
  now.join();
  frame();
  EXPECT_EQ(got, std::vector<std::string>{"second"});
}

TEST_F(Bridge, TheBridgeObjectsSurviveSceneLoadsAndAreMadeOnce) {
  PrivacyManager* privacy = &PrivacyManager::Instance();
  LumoAds* ads = &LumoAds::Instance();
  engine_.world().clearScene();
  frame();
  EXPECT_EQ(&PrivacyManager::Instance(), privacy);
  EXPECT_EQ(&LumoAds::Instance(), ads);
  // Comparing addresses is not enough: Instance() would return the same service even if
  // ensureObject had made a second object. Counting the kept roots by name shows that.
  int privacyObjects = 0, adsObjects = 0;
  for (auto& root : engine_.world().keptRoots()) {
    privacyObjects += root->name() == PrivacyManager::kObjectName;
    adsObjects += root->name() == LumoAds::kObjectName;
  }
  EXPECT_EQ(privacyObjects, 1);
  EXPECT_EQ(adsObjects, 1);
}

// A second thread floods the services' callbacks while the main thread runs
// frames: every one arrives, on the main thread, in the order it was made.
TEST_F(Bridge, ServiceCallbacksFromAnotherThreadArriveInOrderOnTheMainThread) {
  LumoAds& ads = LumoAds::Instance();
  std::vector<std::string> got;
  bool onMain = true;
  auto note = [&](std::string what) {
    got.push_back(std::move(what));
    onMain &= std::this_thread::get_id() == main_;
  };
  // Init is never called here, so there is no orientation to restore and no ads manager; the
  // splash message goes straight to its handlers.
  ads.onSplashCompleteCallback.push_back([&] { note("splash"); });
  ads.onInterstitialClosedCallback = [&] { note("interstitial"); };
  ads.onVideoClosedCallback = [&] { note("video"); };
  ads.onErrorCallback = [&](const std::string& m) { note("error " + m); };
  ads.onAdLoadedCallback = [&](const std::string& t) { note("loaded " + t); };

  // Five callbacks a round make 2000 entries. The round number in the error text exposes a lost or
  // swapped round, which the repeated names alone could hide.
  constexpr int kRounds = 400;
  std::vector<std::string> expected;
  for (int i = 0; i < kRounds; ++i) {
    expected.push_back("splash");
    expected.push_back("interstitial");
    expected.push_back("video");
    expected.push_back("error " + std::to_string(i));
    expected.push_back("loaded banner");
  }
  auto listener = ads.listener();
  std::atomic<bool> done{false};
  std::thread plugin([&] {
    for (int i = 0; i < kRounds; ++i) {
      listener->OnSplashComplete();
      listener->OnInterstitialClosed();
      listener->OnRewardedClosed();
      listener->OnError(std::to_string(i));
      listener->OnAdLoaded("banner");
    }
    done = true;
  });
  int frames = 0;
  // Both conditions are needed: done says the last callback is queued, the size says it has been
  // run. A lost callback would keep the size short for good, so the frame limit ends the loop and
  // the comparison below fails instead of hanging.
  while (!done || got.size() < expected.size()) {
    frame();
    if (++frames > 100000) break;
  }
  plugin.join();
  // One more frame after the join runs whatever is still queued, so a callback delivered twice
  // would show up as an extra entry.
  frame();
  EXPECT_EQ(got, expected);
  EXPECT_TRUE(onMain);
}

}  // namespace
