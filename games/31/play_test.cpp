// Scene 31 played through the executable, headless, as a child would: a
// word typed and sent, "I LOVE YOU" with its two answers, taps between the
// keys, two fingers at once, a mashed keyboard, and the chat pulled far up
// and let go off the top of the screen. Reads the events file and the dump.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "games/testing/play_through.h"

namespace {

using Json = nlohmann::json;

// The keys' centres in screen pixels on a 1080x1920 screen (origin at the
// bottom left), as the scene lays them out.
std::map<std::string, std::pair<int, int>> keyCentres() {
  std::map<std::string, std::pair<int, int>> at;
  const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  const int ys[] = {-445, -580, -715};
  for (int r = 0; r < 3; ++r) {
    const std::string row = rows[r];
    const double x0 = -(static_cast<double>(row.size()) - 1) * 106 / 2;
    for (size_t i = 0; i < row.size(); ++i)
      at[std::string(1, row[i])] = {static_cast<int>(540 + x0 + i * 106), 960 + ys[r]};
  }
  at[" "] = {540, 960 - 855};
  at["send"] = {960, 960 - 290};
  at["clear"] = {110, 960 - 290};
  return at;
}

class Script {
 public:
  void tap(const std::string& key) {
    auto [x, y] = keys_.at(key);
    line(std::to_string(t_) + " tap " + std::to_string(x) + " " + std::to_string(y));
    t_ += 0.25;
  }
  void type(const std::string& text) {
    for (char c : text) tap(std::string(1, c));
  }
  void line(const std::string& l) { text_ += l + "\n"; }
  void wait(double s) { t_ += s; }
  double now() const { return t_; }
  const std::string& text() const { return text_; }

 private:
  std::map<std::string, std::pair<int, int>> keys_ = keyCentres();
  double t_ = 0.5;
  std::string text_;
};

// The objects below `path` in a dump, depth first.
const Json* find(const Json& dump, const std::string& path) {
  std::vector<const Json*> todo;
  for (const Json& o : dump["objects"]) todo.push_back(&o);
  while (!todo.empty()) {
    const Json& o = *todo.back();
    todo.pop_back();
    if (o.value("path", "") == path) return &o;
    if (o.contains("children"))
      for (const Json& c : o["children"]) todo.push_back(&c);
  }
  return nullptr;
}

// The picture of each answer bubble in the chat column, in order.
std::vector<std::string> answerPictures(const Json& column) {
  std::vector<std::string> out;
  for (const Json& bubble : column["children"])
    for (const Json& child : bubble.value("children", Json::array()))
      for (const Json& c : child["components"])
        if (c["type"] == "Image" && child["name"] == "pic")
          out.push_back(c["sprite"].is_string() ? c["sprite"].get<std::string>() : "");
  return out;
}

TEST(MessengerPlayThrough, TypingSendingAndTheAnswersAsAChildPlays) {
  Script s;
  s.type("HI");
  s.tap("send");
  s.wait(1.5);
  s.type("I LOVE YOU");
  s.tap("send");
  s.wait(2);
  // Taps between keys and on the tray type nothing.
  s.line(std::to_string(s.now()) + " tap 593 515");       // between H and J
  s.line(std::to_string(s.now() + 0.2) + " tap 540 40");  // below the space bar
  s.wait(0.5);
  // Two fingers on two keys at once, then a mashed keyboard sent.
  s.line(std::to_string(s.now()) + " down 434 515 0");
  s.line(std::to_string(s.now()) + " down 752 380 1");
  s.line(std::to_string(s.now() + 0.1) + " up 434 515 0");
  s.line(std::to_string(s.now() + 0.1) + " up 752 380 1");
  s.wait(0.3);
  for (int i = 0; i < 3; ++i) s.type("QWERTYUIOPASDFGHJKLZXCVBNM");
  s.tap("send");
  s.wait(1.5);
  // The chat pulled far up and let go off the top of the screen.
  const double t = s.now();
  s.line(std::to_string(t) + " down 540 900");
  for (int i = 1; i <= 20; ++i)
    s.line(std::to_string(t + i * 0.03) + " move 540 " + std::to_string(900 + i * 60));
  s.line(std::to_string(t + 0.7) + " up 540 1940");
  s.wait(2);
  const double end = s.now();

  games_testing::PlayThrough play;
  games_testing::Events ev =
      play.run("31", end, s.text(), {"--seed", "31", "--device", "handheld", "--lang", "zh"});
  EXPECT_EQ(ev.problems(), std::vector<std::string>{})
      << "no missing picture, sound or bad content";

  std::map<std::string, int> count;
  for (const std::string& clip : ev.soundsStarted()) ++count[clip];
  EXPECT_EQ(count["Audio/31/2"], 3) << "three lines sent";
  EXPECT_EQ(count["Audio/31/3"], 4) << "one answer, the love letter and the hug, one answer";
  EXPECT_GE(count["Audio/31/1"], 2 + 10 + 78) << "every key press clicks";
  EXPECT_GE(count["Audio/Voice/en/letter/h"], 4) << "the letters are spoken";

  Json dump = play.dump();
  const Json* column = find(dump, "Canvas/viewport/rect");
  ASSERT_NE(column, nullptr);
  ASSERT_EQ((*column)["children"].size(), 7u) << "three messages and four answers";
  std::vector<std::string> pictures = answerPictures(*column);
  ASSERT_EQ(pictures.size(), 4u);
  EXPECT_EQ(pictures[1], "Sprite/31/love");
  EXPECT_EQ(pictures[2], "Sprite/31/hug");
  EXPECT_NE(pictures[3], pictures[0]) << "random answers never repeat back to back";

  // The pulled chat sprang back so that the newest bubble is at the bottom.
  const Json& rect = (*column)["screenRect"];
  const Json* viewport = find(dump, "Canvas/viewport");
  ASSERT_NE(viewport, nullptr);
  EXPECT_NEAR(rect[1].get<double>(), (*viewport)["screenRect"][1].get<double>(), 1)
      << "the column's bottom meets the viewport's";

  // The field was cleared by the last send; the Chinese logo shows.
  const Json* field = find(dump, "Canvas/field/text");
  ASSERT_NE(field, nullptr);
  for (const Json& c : (*field)["components"])
    if (c["type"] == "Text") {
      EXPECT_EQ(c["text"], "");
    }
  const Json* logo = find(dump, "Canvas/logo");
  ASSERT_NE(logo, nullptr);
  for (const Json& c : (*logo)["components"])
    if (c["type"] == "Image") {
      EXPECT_EQ(c["sprite"], "Sprite/31/logo");
    }
}

}  // namespace
