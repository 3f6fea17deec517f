// Tests for the log core: sink delivery, the once-only filter, stderr echo,
// quoting and logging from several threads. Depends on GoogleTest.
#include "engine/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Each test logs through the public functions and checks what a recording sink stored in lines_,
// or what reached stderr. The logger's state is shared by the whole process, so the fixture turns
// the echo off and empties the once-only filter before a test, then turns the echo on and empties
// the filter again afterwards. The sink is registered while the fixture is constructed, ahead of
// SetUp, and removed when it is destroyed, after TearDown.
class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setLogEcho(false);
    resetLogOnce();
  }
  void TearDown() override {
    setLogEcho(true);
    resetLogOnce();
  }

  // Must stay declared above sink_: members are destroyed in reverse order, so the sink is
  // unregistered before the vector it writes to goes away.
  std::vector<std::pair<LogLevel, std::string>> lines_;
  ScopedLogSink sink_{[this](LogLevel level, std::string_view text) {
    // The view may point into a temporary formatted string, so the text is copied. logWrite holds
    // the log mutex here, which lets several threads append without another lock.
    lines_.emplace_back(level, std::string(text));
  }};
};

TEST_F(LogTest, LevelNames) {
  const std::pair<LogLevel, std::string_view> cases[] = {
      {LogLevel::Debug, "debug"},
      {LogLevel::Info, "info"},
      {LogLevel::Warning, "warning"},
      {LogLevel::Error, "error"},
  };
  // The string_view makes this compare characters, not pointers.
  for (const auto& [level, name] : cases) EXPECT_EQ(logLevelName(level), name);
}

TEST_F(LogTest, SinksGetFormattedMessagesWithTheirLevel) {
  logDebug("d {}", 1);
  logInfo("i {}", "two");
  // 3.25 is exact in binary, so one decimal is a tie, which fmt rounds to the even digit: 3.2.
  logWarning("w {:.1f}", 3.25);
  logError("e");
  const std::vector<std::pair<LogLevel, std::string>> expected = {
      {LogLevel::Debug, "d 1"},
      {LogLevel::Info, "i two"},
      {LogLevel::Warning, "w 3.2"},
      {LogLevel::Error, "e"},
  };
  EXPECT_EQ(lines_, expected);
}

TEST_F(LogTest, RemovedSinkHearsNothingMoreWhileOthersStillDo) {
  std::vector<std::string> second;
  int id = addLogSink([&](LogLevel, std::string_view text) { second.emplace_back(text); });
  logInfo("both");
  removeLogSink(id);
  logInfo("first only");
  EXPECT_EQ(second, std::vector<std::string>{"both"});
  ASSERT_EQ(lines_.size(), 2u);
  EXPECT_EQ(lines_[1].second, "first only");
}

TEST_F(LogTest, OnceFilterWritesEachTextOnlyOnceUntilReset) {
  EXPECT_TRUE(logErrorOnce("missing sounds/pop.ogg"));
  EXPECT_FALSE(logErrorOnce("missing sounds/pop.ogg"));
  // Both levels share one set of seen texts, so the earlier error blocks this warning.
  EXPECT_FALSE(logWarningOnce("missing sounds/pop.ogg"));
  EXPECT_TRUE(logWarningOnce("missing images/cat.png"));
  ASSERT_EQ(lines_.size(), 2u);
  EXPECT_EQ(lines_[0], std::pair(LogLevel::Error, std::string("missing sounds/pop.ogg")));
  EXPECT_EQ(lines_[1], std::pair(LogLevel::Warning, std::string("missing images/cat.png")));

  resetLogOnce();
  EXPECT_TRUE(logErrorOnce("missing sounds/pop.ogg"));
}

TEST_F(LogTest, OnceFilterFormatsItsArgumentsAndComparesTheFormattedText) {
  EXPECT_TRUE(logErrorOnce("missing {} {}", "sounds/pop.ogg", 2));
  EXPECT_FALSE(logErrorOnce("missing sounds/pop.ogg 2"));  // the same text, written before
  EXPECT_TRUE(logErrorOnce("missing {} {}", "sounds/pop.ogg", 3));
  EXPECT_TRUE(logWarningOnce("{:.1f} s late", 0.25));
  EXPECT_FALSE(logWarningOnce("{:.1f} s late", 0.25));
  // A text alone is not a format: braces from a file name stay as they are.
  EXPECT_TRUE(logErrorOnce(std::string("no picture {x}.png")));
  const std::vector<std::pair<LogLevel, std::string>> expected = {
      {LogLevel::Error, "missing sounds/pop.ogg 2"},
      {LogLevel::Error, "missing sounds/pop.ogg 3"},
      {LogLevel::Warning, "0.2 s late"},
      {LogLevel::Error, "no picture {x}.png"},
  };
  EXPECT_EQ(lines_, expected);
}

TEST_F(LogTest, EchoWritesOneTaggedLinePerMessageAndCanBeSilenced) {
  setLogEcho(true);
  testing::internal::CaptureStderr();
  logWarning("low {}", "battery");
  // The echo goes off while stderr is still captured, so a leaked second line would fail the
  // comparison below.
  setLogEcho(false);
  logError("not echoed");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[warning] low battery\n");
}

TEST_F(LogTest, SinkThatLogsDoesNotDeadlockOrRecurse) {
  bool inner = false;
  ScopedLogSink chatty([&](LogLevel, std::string_view text) {
    if (text == "outer") {
      // This thread already holds the log mutex, so the nested call returns before locking or
      // dispatching; neither sink receives this text.
      logWarning("from inside a sink");
      inner = true;
    }
  });
  logInfo("outer");
  EXPECT_TRUE(inner);
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_EQ(lines_[0].second, "outer");
}

TEST_F(LogTest, MessagesFromSeveralThreadsArriveWhole) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop changes it while the threads run.
    threads.emplace_back([t] {
      for (int i = 0; i < kPerThread; ++i) logInfo("thread {} message {}", t, i);
    });
  }
  // lines_ is read without a lock below, so every writer must have finished first.
  for (auto& thread : threads) thread.join();

  std::vector<std::string> got;
  for (auto& [level, text] : lines_) got.push_back(text);
  std::vector<std::string> expected;
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kPerThread; ++i)
      expected.push_back(fmt::format("thread {} message {}", t, i));
  }
  // Threads interleave in any order, so both lists are sorted; equality then shows that none of
  // the 800 messages was lost, doubled or torn.
  std::sort(got.begin(), got.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(got, expected);
}

TEST_F(LogTest, QuotingEscapesWhatWouldBreakALine) {
  // The explicit length 9 keeps the text after the embedded NUL, and the UTF-8 case expects bytes
  // above 0x7f to pass unescaped.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"plain", "\"plain\""},
      {"", "\"\""},
      {"two\nlines", "\"two\\nlines\""},
      {"tab\there\r", "\"tab\\there\\r\""},
      {"say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""},
      {std::string_view("nul\0bell\a", 9), "\"nul\\x00bell\\x07\""},
      {"\x7f", "\"\\x7f\""},
      {"小熊", "\"小熊\""},
  };
  for (const auto& [text, quoted] : cases) EXPECT_EQ(logQuoted(text), quoted) << quoted;
}

}  // namespace
}  // namespace engine
