// Random picks: short lists, never the last pick, fairness over many draws,
// taking from a pool, and a seeded run drawing the same again.
#include "framework/random_pick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "framework/testing/scene_fixture.h"

namespace {

using framework_testing::SceneFixture;

class RandomPickTest : public SceneFixture {
 protected:
  void SetUp() override { makeEngine(); }
};

struct ShortCase {
  int count;
  int last;
  int expected;  // the only possible result
};

TEST_F(RandomPickTest, ShortListsHaveOneAnswer) {
  const ShortCase cases[] = {
      {0, -1, -1}, {0, 0, -1}, {-3, -1, -1},  // nothing to pick
      {1, -1, 0},  {1, 0, 0},                 // the only entry, even if it was the last
      {2, 0, 1},   {2, 1, 0},                 // the other one
  };
  for (const ShortCase& c : cases)
    for (int i = 0; i < 20; ++i)
      EXPECT_EQ(randomPick(c.count, c.last), c.expected)
          << "count " << c.count << " last " << c.last;
}

TEST_F(RandomPickTest, NeverTheLastAndEveryOtherComesUp) {
  const int count = 5, last = 2;
  std::map<int, int> seen;
  for (int i = 0; i < 4000; ++i) ++seen[randomPick(count, last)];
  EXPECT_EQ(seen.count(last), 0u);
  ASSERT_EQ(seen.size(), 4u);
  for (auto [index, times] : seen) {
    EXPECT_GE(index, 0);
    EXPECT_LT(index, count);
    // 1000 expected each; a fair draw stays well inside this band.
    EXPECT_GT(times, 850) << index;
    EXPECT_LT(times, 1150) << index;
  }
}

TEST_F(RandomPickTest, LastOutsideTheListExcludesNothing) {
  for (int last : {-1, 3, 99}) {
    std::map<int, int> seen;
    for (int i = 0; i < 600; ++i) ++seen[randomPick(3, last)];
    EXPECT_EQ(seen.size(), 3u) << "last " << last;
    EXPECT_EQ(seen.begin()->first, 0);
    EXPECT_EQ(seen.rbegin()->first, 2);
  }
}

TEST_F(RandomPickTest, TakingEmptiesThePoolOnceEach) {
  std::vector<std::string> pool{"apple", "pear", "plum", "fig"};
  std::vector<std::string> taken;
  int index = 0;
  while (!pool.empty()) {
    size_t before = pool.size();
    taken.push_back(takeRandom(pool, index));
    EXPECT_GE(index, 0);
    EXPECT_LT(index, static_cast<int>(before));
    EXPECT_EQ(pool.size(), before - 1);
  }
  std::sort(taken.begin(), taken.end());
  EXPECT_EQ(taken, (std::vector<std::string>{"apple", "fig", "pear", "plum"}));
  EXPECT_EQ(takeRandom(pool, index), "");
  EXPECT_EQ(index, -1);
}

TEST_F(RandomPickTest, TheSameSeedDrawsTheSameAgain) {
  auto draws = [&] {
    makeEngine();  // the fixture seeds every engine alike
    std::vector<int> out;
    int last = -1;
    for (int i = 0; i < 30; ++i) out.push_back(last = randomPick(7, last));
    return out;
  };
  std::vector<int> first = draws();
  EXPECT_EQ(draws(), first);
  for (size_t i = 1; i < first.size(); ++i) EXPECT_NE(first[i], first[i - 1]);
}

}  // namespace
