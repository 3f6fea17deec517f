// The web requests of a build without libcurl: every request fails, at the
// next poll and never inside get(), and a cancelled one is never answered.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/web_requests.h"

namespace {

// Members are built from top to bottom, so the engine must stay above web, whose constructor takes
// a reference to it. The callback made by get() writes to answers through this, which holds up
// because callbacks run inside poll(), while the fixture is alive.
class OfflineWebRequests : public ::testing::Test {
 protected:
  std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>(engine::EngineConfig{});
  WebRequests web{*engine};
  std::vector<std::string> answers;  // "url: error" for each failed answer

  int get(const std::string& url) {
    return web.get(url, 1 << 20, [this, url](const WebAnswer& a) {
      answers.push_back(a.ok ? url + ": ok" : url + ": " + a.error);
    });
  }
};

TEST_F(OfflineWebRequests, EveryRequestFailsAtTheNextPollInTheOrderAsked) {
  get("https://example.org/a");
  get("https://example.org/b");
  EXPECT_TRUE(answers.empty()) << "nothing is answered from inside get()";
  EXPECT_EQ(web.running(), 2u);
  web.poll();
  EXPECT_EQ(answers,
            (std::vector<std::string>{"https://example.org/a: this build makes no web requests",
                                      "https://example.org/b: this build makes no web requests"}));
  // poll() empties the list of pending requests before it calls back, so the second poll below
  // finds nothing left to answer.
  EXPECT_EQ(web.running(), 0u);
  web.poll();
  EXPECT_EQ(answers.size(), 2u) << "each is answered once";
}

TEST_F(OfflineWebRequests, ACancelledRequestIsNeverAnswered) {
  // The lambda does not pass the id on to its answer, so the test keeps it here for cancel(). Ids
  // count up from 1 in this build, which is why 12345 matches no request.
  int first = get("https://example.org/a");
  get("https://example.org/b");
  web.cancel(first);
  web.cancel(12345);  // unknown: ignored
  EXPECT_EQ(web.running(), 1u);
  web.poll();
  EXPECT_EQ(answers,
            (std::vector<std::string>{"https://example.org/b: this build makes no web requests"}));
}

TEST_F(OfflineWebRequests, ARequestStartedFromAnAnswerWaitsForTheFollowingPoll) {
  web.get("https://example.org/a", 100, [this](const WebAnswer&) {
    answers.push_back("a");
    get("https://example.org/again");
  });
  web.poll();
  EXPECT_EQ(answers, (std::vector<std::string>{"a"}));
  // The new request went into the fresh list while poll() walked the one it had moved away, so it
  // is pending here rather than answered in the same pass.
  EXPECT_EQ(web.running(), 1u);
  web.poll();
  EXPECT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1], "https://example.org/again: this build makes no web requests");
}

}  // namespace
