// The panel of the maker's other apps against a catalogue service of our
// own on 127.0.0.1: https with a certificate the test trusts, and plain
// http that must be refused. Three slots filled side by side, the "more"
// picture on Android only, nothing sent from a desktop, and what a hostile
// network sends (bad JSON, a slow or endless answer, bad links, wrong
// types, a missing or oversized icon, a redirect to http) filling nothing
// it should not; the scene left mid-download ends its transfers.
#include "platform/get_net_app.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/testing/temp_dir.h"
#include "engine/texture.h"
#include "engine/ui.h"
#include "platform/web_requests.h"

// Each test gets its own server process, whose two ports are read from its output and whose
// request log shows what really went over the network. The fixture's make builds a fresh engine
// with a panel and its slots, settle runs frames until the transfers end, and the tests then
// compare textures, links, captured warnings and the log. A slot counts as untouched when it still
// points at the scene's own texture, and as filled when the first pixel has the expected colour.
// Tests must call make before settle, and nothing is sent until the first frame.
extern char** environ;

namespace {

using engine::Object;
using engine::PlatformKind;

const std::string kTestData = PLAYROOM_SOURCE_DIR "/platform/testdata";

// platform/testdata/catalogue_server.py, started for one test and ended
// with it; it logs every request it is sent.
class CatalogueServer {
 public:
  // The server is started with its input and output on pipes, and the constructor blocks until it
  // has reported its ports. A failure on the way leaves a port at 0, which up() reports and SetUp
  // turns into a failed test.
  explicit CatalogueServer(const std::filesystem::path& log) : log_(log) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // The child must not keep the writing end of its own input, or it would never see the end of
    // input that tells it to stop.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string python = "/usr/bin/python3", script = kTestData + "/catalogue_server.py",
                file = log.string();
    char* argv[] = {python.data(), script.data(), file.data(), nullptr};
    if (posix_spawn(&pid_, python.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // With the parent's copy of the writing end closed, a server that dies early, or was never
    // started, gives end of file below instead of a read that waits for good.
    close(out[1]);
    stdin_ = in[1];
    FILE* f = fdopen(out[0], "r");
    // Room for the 15 characters that the scan allows and the closing zero.
    char scheme[16];
    int port = 0;
    // Reads two lines of a scheme and a port, in either order; a scheme other than "https" sets
    // the plain port.
    for (int i = 0; f && i < 2 && std::fscanf(f, "%15s %d", scheme, &port) == 2; ++i)
      (std::string(scheme) == "https" ? https_ : http_) = port;
    if (f) std::fclose(f);
  }
  ~CatalogueServer() {
    if (stdin_ >= 0) close(stdin_);  // the server ends when its input does
    if (pid_ > 0) {
      // Gives the server up to 200 waits of 10 ms, about two seconds, to end by itself.
      for (int i = 0; i < 200 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool up() const { return https_ > 0 && http_ > 0; }
  std::string https(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(https_) + path;
  }
  std::string http(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(http_) + path;
  }
  // The requests it was sent, "https /path?query" a line.
  std::vector<std::string> requests() const {
    // The log is read afresh on each call, so a test can watch it grow. A file that cannot be
    // opened gives an empty list.
    std::ifstream in(log_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Counts the lines holding part, not the number of times it occurs. "http " with its space finds
  // only plain requests, since in an "https " line an 's' follows the "http".
  size_t requestsFor(const std::string& part) const {
    size_t n = 0;
    for (auto& r : requests()) n += r.find(part) != std::string::npos;
    return n;
  }

 private:
  std::filesystem::path log_;
  pid_t pid_ = 0;
  int stdin_ = -1;
  int https_ = 0, http_ = 0;
};

// A slot as the scene makes it: a button with an icon and a "more" picture,
// each showing the scene's own texture.
struct Slot {
  NetApp* app = nullptr;
  engine::RawImage* icon = nullptr;
  engine::RawImage* more = nullptr;
};

// The order of the members matters. The directory comes before the server that logs into it, and
// the sink after the engine and the warnings it writes to, so on destruction the sink goes first.
class Catalogue : public ::testing::Test {
 protected:
  engine::testing::TempDir dir;
  CatalogueServer server{dir.path() / "requests.log"};
  std::unique_ptr<engine::Engine> engine;
  std::vector<Slot> slots;
  std::vector<std::string> opened;
  std::vector<std::string> warnings;
  std::unique_ptr<engine::ScopedLogSink> sink;
  std::shared_ptr<engine::Texture> sceneIcon = std::make_shared<engine::Texture>(4, 4);
  std::shared_ptr<engine::Texture> sceneMore = std::make_shared<engine::Texture>(4, 4);
  GetNetApp* panel = nullptr;
  Object* ipad = nullptr;

  void SetUp() override { ASSERT_TRUE(server.up()) << "the test's catalogue server did not start"; }

  // An engine on `platform` with a panel of `count` slots (and the hidden
  // tablet slot) asking `path` of the test server; the panel starts at the
  // first frame.
  void make(PlatformKind platform, const std::string& address, int count = 3, int width = 1080,
            long totalTimeoutMs = WebRequests::kTotalTimeoutMs) {
    // May be called more than once in a test: the old sink and engine go first, but opened and
    // warnings keep what they hold, and so does the server's log.
    slots.clear();
    panel = nullptr;
    sink.reset();
    engine.reset();
    // Messages logged once would otherwise stay silent for a second engine in the same process,
    // and a test waiting for such a warning would fail.
    engine::resetLogOnce();
    engine::EngineConfig c;
    c.platform = platform;
    c.screenWidth = width;
    c.seed = 4;
    engine = std::make_unique<engine::Engine>(c);
    sink = std::make_unique<engine::ScopedLogSink>([this](engine::LogLevel l, std::string_view t) {
      // Errors are collected too, as they rank above warnings; the message about an unusable
      // address setting is one of them.
      if (l >= engine::LogLevel::Warning) warnings.emplace_back(t);
    });
    engine->setLinkOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    // The address and the trusted certificate have to be set before the first frame, when the
    // panel's start reads the setting and sends the request.
    engine->settings().setString(kCatalogueAddressKey, address);
    WebRequests& web = engine->service<WebRequests>();
    web.setTrustedCertificates(kTestData + "/catalogue_server.pem");
    web.setTimeouts(2000, totalTimeoutMs);
    Object* root = engine->world().createObject("Panel");
    panel = root->addComponent<GetNetApp>();
    // Runs once more than count. With a count of 3, app0 to app2 go into the panel and into slots,
    // while app3 becomes the inactive tablet slot.
    for (int i = 0; i <= count; ++i) {
      Object* o = engine->world().createObject("app" + std::to_string(i), root);
      o->addComponent<engine::Button>();
      Slot s{o->addComponent<NetApp>()};
      // The nesting is what the slot code looks for: the icon is the button's first child and the
      // "more" picture is the icon's first child.
      Object* icon = engine->world().createObject("icon", o);
      s.icon = icon->addComponent<engine::RawImage>();
      s.icon->texture = sceneIcon;
      s.more = engine->world().createObject("more", icon)->addComponent<engine::RawImage>();
      s.more->texture = sceneMore;
      if (i < count) {
        panel->apps.emplace_back(s.app);
        slots.push_back(s);
      } else {
        o->setActive(false);
        panel->ipadapp.reset(s.app);
        ipad = o;
        tabletSlot = s;
      }
    }
  }
  // Frames until every transfer has ended (or `seconds` of wall time).
  void settle(double seconds = 8) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // This frame comes before the loop because the panel has no transfers until it has started;
    // the loop would otherwise end at once.
    engine->frame(1 / 60.f);
    while (panel && panel->transfers() > 0 && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      engine->frame(1 / 60.f);
    }
  }
  // The colour of the picture a slot's image shows now.
  static engine::Color32 colourOf(const engine::RawImage* image) {
    return image && image->texture ? image->texture->getPixel(0, 0) : engine::Color32{};
  }
  // An index past the slots throws from at() instead of reading beyond the vector.
  void click(size_t slot) { slots.at(slot).app->getComponent<engine::Button>()->click(); }
  bool warned(const std::string& part) const {
    for (auto& w : warnings)
      if (w.find(part) != std::string::npos) return true;
    return false;
  }

  Slot tabletSlot;
};

// The colours expected at the first pixel of the served pictures: red, green and blue for the
// icons of slots 0 to 2, yellow for "more".
constexpr engine::Color32 kRed{230, 60, 60, 255}, kGreen{60, 200, 90, 255}, kBlue{60, 90, 230, 255},
    kYellow{250, 200, 40, 255};

TEST_F(Catalogue, ThreeSlotsGetThreeAppsSideBySideAndEachOpensItsOwnLink) {
  make(PlatformKind::Android, server.https("/appinfo/three.php"));
  // Once the answer came, the three icons and the "more" picture were all
  // asked for before any of them came back.
  size_t most = 0;
  engine->frame(1 / 60.f);
  // Written out instead of calling settle, so that the highest count of transfers can be noted
  // between frames. The sleeps add up to 8 seconds at most.
  for (int i = 0; i < 1600 && panel->transfers() > 0; ++i) {
    most = std::max(most, panel->transfers());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    engine->frame(1 / 60.f);
  }
  ASSERT_EQ(panel->transfers(), 0u);
  // The catalogue request is no longer counted when its answer starts the pictures, which makes 3
  // + 1 = 4. Loading them one after another would give 1.
  EXPECT_EQ(most, 4u) << "three icons and the \"more\" picture side by side";

  // The request: the script, then app_id, platform and r in that order.
  std::vector<std::string> asked = server.requests();
  ASSERT_FALSE(asked.empty());
  const std::string first = asked.front();
  // Searching backwards from position 0 can match only at the start, so this is a test for a
  // prefix.
  EXPECT_EQ(first.rfind("https /appinfo/three.php?app_id=com.playroom.toddlergames&platform="
                        "android&r=",
                        0),
            0u)
      << first;
  const int r = std::stoi(first.substr(first.rfind("r=") + 2));
  EXPECT_GE(r, 0);
  EXPECT_LT(r, 1000);

  const engine::Color32 icons[] = {kRed, kGreen, kBlue};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(colourOf(slots[i].icon), icons[i]) << "slot " << i;
    EXPECT_EQ(colourOf(slots[i].more), kYellow) << "slot " << i;
    // Compares the pointers, not the pixels: a picture decoded separately for each slot would fail
    // here though it looked the same.
    EXPECT_EQ(slots[i].more->texture, slots[0].more->texture) << "one picture on every slot";
  }
  EXPECT_EQ(server.requestsFor("/img/more.png"), 1u) << "fetched once";
  for (size_t i = 0; i < 3; ++i) {
    // Emptied before each click, so the comparison also catches a slot that opens two links or its
    // neighbour's.
    opened.clear();
    click(i);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/app" + std::to_string(i)});
  }
  EXPECT_TRUE(panel->date.is_object());
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

struct PlatformCase {
  const char* name;
  PlatformKind platform;
  int width;
  size_t catalogueRequests;
  size_t morePictures;
  bool tabletSlot;
  const char* query;  // what the request says of the platform
};

class CataloguePlatforms : public Catalogue, public ::testing::WithParamInterface<PlatformCase> {};

// The table sets the platform against the width: 1536 pixels is past the limit of 1400 and brings
// in the tablet slot on iOS, but not on a desktop. The tablet slot raises the panel's count from 3
// to 4.
TEST_P(CataloguePlatforms, AskOnlyOnPhonesAndTabletsAndFetchMoreOnlyOnAndroid) {
  const PlatformCase& p = GetParam();
  make(p.platform, server.https("/appinfo/three.php"), 3, p.width);
  settle();
  EXPECT_EQ(server.requestsFor("/appinfo/"), p.catalogueRequests);
  EXPECT_EQ(server.requestsFor("/img/more.png"), p.morePictures);
  EXPECT_EQ(ipad->activeSelf(), p.tabletSlot);
  EXPECT_EQ(panel->apps.size(), p.tabletSlot ? 4u : 3u);
  for (const Slot& s : slots) {
    if (p.morePictures)
      EXPECT_EQ(colourOf(s.more), kYellow);
    else
      EXPECT_EQ(s.more->texture, sceneMore);
  }
  if (p.catalogueRequests) {
    // The query texts have an '&' on both sides, so the platform has to match as a whole value and
    // not as the beginning of a longer one.
    EXPECT_NE(server.requests().front().find(p.query), std::string::npos)
        << server.requests().front();
    EXPECT_EQ(colourOf(slots[2].icon), kBlue);
  } else {
    EXPECT_EQ(slots[0].icon->texture, sceneIcon);
    EXPECT_EQ(panel->transfers(), 0u);
  }
  // The answer has three apps: a fourth, tablet slot keeps what the scene gave it.
  EXPECT_EQ(tabletSlot.icon->texture, sceneIcon);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, CataloguePlatforms,
    ::testing::Values(
        PlatformCase{"android", PlatformKind::Android, 1080, 1, 1, false, "&platform=android&"},
        PlatformCase{"ios", PlatformKind::Ios, 1080, 1, 0, false, "&platform=ios&"},
        PlatformCase{"ios_tablet", PlatformKind::Ios, 1536, 1, 0, true, "&platform=ios&"},
        PlatformCase{"desktop", PlatformKind::Desktop, 1536, 0, 0, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- what a hostile network sends -----------------------------------------------------

struct HostileCase {
  const char* name;
  const char* path;   // below the https server, or "http:" and a path for the plain one
  const char* warns;  // a part of the warning that says what went wrong
};

class CatalogueHostile : public Catalogue, public ::testing::WithParamInterface<HostileCase> {};

// Each case must leave the slots exactly as the scene made them and also log the expected reason,
// so a case that fails for some other cause does not pass unnoticed.
TEST_P(CatalogueHostile, FillsNothingAndCrashesNothing) {
  const std::string path = GetParam().path;
  // The mark is cut off after five characters: "http:/appinfo/three.php" asks the plain server for
  // "/appinfo/three.php".
  const bool plain = path.rfind("http:", 0) == 0;
  // The total timeout is cut to 1.5 seconds so that the slow answer ends well inside the 6 seconds
  // allowed below, which in turn is less than the 8 that settle would wait.
  make(PlatformKind::Android, plain ? server.http(path.substr(5)) : server.https(path), 3, 1080,
       /*totalTimeoutMs=*/1500);
  const auto began = std::chrono::steady_clock::now();
  settle();
  EXPECT_EQ(panel->transfers(), 0u) << "every transfer ended";
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(6))
      << "dropped at the timeout or the cap, not left running";
  for (const Slot& s : slots) {
    EXPECT_EQ(s.icon->texture, sceneIcon);
    EXPECT_EQ(s.more->texture, sceneMore);
    EXPECT_TRUE(s.app->links().empty());
  }
  // Here the failure text must allow for an empty list, because having no warning at all is one
  // way for this check to fail.
  EXPECT_TRUE(warned(GetParam().warns)) << (warnings.empty() ? "" : warnings.front());
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, CatalogueHostile,
    ::testing::Values(HostileCase{"BadJson", "/appinfo/bad.php", "not a JSON object"},
                      HostileCase{"SlowPastTheTimeout", "/appinfo/slow.php", "failed"},
                      HostileCase{"EndlessPastTheCap", "/appinfo/endless.php", "longer than"},
                      HostileCase{"PlainHttp", "http:/appinfo/three.php", "not an https address"},
                      HostileCase{"RedirectToHttp", "/appinfo/tohttp.php", "failed"},
                      HostileCase{"NoSuchScript", "/appinfo/none.php", "HTTP status 404"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Catalogue, PlainHttpIsNeverAsked) {
  make(PlatformKind::Android, server.http("/appinfo/three.php"));
  settle();
  EXPECT_EQ(server.requestsFor("http "), 0u) << "nothing reached the plain server";
  // Now the setting itself passes, so the request goes out; what is tested is the redirect in the
  // answer.
  make(PlatformKind::Android, server.https("/appinfo/tohttp.php"));
  settle();
  EXPECT_EQ(server.requestsFor("https /appinfo/tohttp.php"), 1u);
  EXPECT_EQ(server.requestsFor("http "), 0u) << "the redirect to http was not followed";
}

// The catalogue comes over https but its pictures point to plain http. The panel joins picture
// addresses without looking at the scheme, so it is the web requests that refuse them, while the
// links are still set.
TEST_F(Catalogue, IconsOverPlainHttpAreNotFetched) {
  make(PlatformKind::Android, server.https("/appinfo/httpicons.php"));
  settle();
  for (const Slot& s : slots) {
    EXPECT_EQ(s.icon->texture, sceneIcon);
    EXPECT_EQ(s.more->texture, sceneMore);
  }
  EXPECT_EQ(slots[0].app->links(), std::vector<std::string>{"https://example.com/app0"});
  EXPECT_EQ(server.requestsFor("http "), 0u);
  EXPECT_TRUE(warned("\"http\" not supported"));
}

// The web requests themselves: https only, and only to a certificate that
// checks out.
TEST_F(Catalogue, RequestsGoOnlyToHttpsWithAVerifiedCertificate) {
  // No frame is run on this engine, so the panel sends nothing and the server's log holds only the
  // requests made below.
  make(PlatformKind::Desktop, server.https("/appinfo/three.php"));
  struct Case {
    std::string url;
    bool trusted;
    bool ok;
  };
  const Case cases[] = {
      {server.https("/appinfo/three.php"), true, true},
      {server.https("/appinfo/three.php"), false, false},  // self-signed, not trusted
      {server.http("/appinfo/three.php"), true, false},
      {"ftp://127.0.0.1/x", true, false},
  };
  for (const Case& c : cases) {
    // A new object for each case, so the certificate trusted in one does not carry over to the
    // next.
    WebRequests web(*engine);
    if (c.trusted) web.setTrustedCertificates(kTestData + "/catalogue_server.pem");
    std::optional<WebAnswer> answer;
    web.get(c.url, 1 << 20, [&](const WebAnswer& a) { answer = a; });
    // Nobody runs frames here, so the test polls by itself, for about 5 seconds at most.
    for (int i = 0; i < 1000 && !answer; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      web.poll();
    }
    ASSERT_TRUE(answer) << c.url;
    EXPECT_EQ(answer->ok, c.ok) << c.url << ": " << answer->error;
    if (c.ok)
      EXPECT_TRUE(nlohmann::json::parse(answer->body, nullptr, false).is_object());
    else
      EXPECT_TRUE(answer->body.empty());
  }
  EXPECT_EQ(server.requestsFor("http "), 0u);
  // Two cases use the https address but only one request is logged: the other ends while the
  // certificate is checked, before a request is sent.
  EXPECT_EQ(server.requestsFor("https "), 1u) << "the untrusted server got no request";
}

TEST_F(Catalogue, OnlyHttpsAndMarketLinksOpen) {
  make(PlatformKind::Android, server.https("/appinfo/links.php"));
  settle();
  EXPECT_TRUE(slots[0].app->links().empty()) << "an http link";
  EXPECT_TRUE(slots[1].app->links().empty()) << "a javascript: link";
  EXPECT_EQ(slots[2].app->links(),
            std::vector<std::string>{"market://details?id=com.example.three"});
  // A refused link adds no handler, so these clicks have nothing to run.
  click(0);
  click(1);
  EXPECT_TRUE(opened.empty());
  click(2);
  EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.example.three"});
  EXPECT_TRUE(warned("http://example.com/plain"));
  EXPECT_TRUE(warned("javascript:alert(1)"));
  // Each slot's icon still came.
  EXPECT_EQ(colourOf(slots[0].icon), kRed);
}

TEST_F(Catalogue, AWrongTypeFillsNothingOfItsEntry) {
  make(PlatformKind::Android, server.https("/appinfo/types.php"));
  settle();
  // Entry 0 is a number, entry 1's link a number: those slots stay as made.
  for (size_t i : {0u, 1u}) {
    EXPECT_TRUE(slots[i].app->links().empty()) << i;
    EXPECT_EQ(slots[i].icon->texture, sceneIcon) << i;
  }
  // The third entry still goes to the third slot: bad entries are passed over without moving the
  // later ones up.
  EXPECT_EQ(slots[2].app->links(), std::vector<std::string>{"https://example.com/app2"});
  EXPECT_EQ(colourOf(slots[2].icon), kBlue);
  // "more" is a number: no picture is asked for, the slots keep theirs.
  EXPECT_EQ(server.requestsFor("more"), 0u);
  EXPECT_EQ(slots[2].more->texture, sceneMore);
}

TEST_F(Catalogue, FewerAppsThanSlotsFillWhatTheyCan) {
  make(PlatformKind::Android, server.https("/appinfo/two.php"));
  settle();
  EXPECT_EQ(colourOf(slots[0].icon), kRed);
  EXPECT_EQ(colourOf(slots[1].icon), kGreen);
  EXPECT_EQ(slots[2].icon->texture, sceneIcon);
  EXPECT_TRUE(slots[2].app->links().empty());
  EXPECT_EQ(colourOf(slots[2].more), kYellow) << "the shared picture goes on every slot";
}

// Three icons fail at different stages: one by its HTTP status, one when its size in pixels is
// checked on decoding, and one at the byte cap of the transfer. None of them may hold back the
// links or the "more" picture.
TEST_F(Catalogue, AMissingHugeOrOversizedIconLeavesItsSlotsPicture) {
  make(PlatformKind::Android, server.https("/appinfo/icon404.php"));
  settle();
  EXPECT_EQ(slots[0].icon->texture, sceneIcon) << "404";
  EXPECT_EQ(slots[1].icon->texture, sceneIcon) << "30000 pixels a side";
  EXPECT_EQ(slots[2].icon->texture, sceneIcon) << "past 2 MiB";
  EXPECT_EQ(colourOf(slots[0].more), kYellow) << "the other pictures still come";
  EXPECT_EQ(slots[0].app->links(), std::vector<std::string>{"https://example.com/app0"})
      << "the link does not depend on the picture";
  EXPECT_TRUE(warned("HTTP status 404"));
  EXPECT_TRUE(warned("more than 4096 a side"));
  EXPECT_TRUE(warned("longer than"));
}

TEST_F(Catalogue, LeavingTheSceneMidDownloadEndsTheTransfers) {
  make(PlatformKind::Android, server.https("/appinfo/slow.php"));
  engine->frame(1 / 60.f);
  // Waits until the request shows up in the server's log, so the scene is left while an answer is
  // really under way and not before anything was sent.
  for (int i = 0; i < 400 && server.requestsFor("slow") == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    engine->frame(1 / 60.f);
  }
  ASSERT_EQ(panel->transfers(), 1u);
  panel->object()->destroy();
  // The fixture's pointer would dangle after the destruction, and settle tests it for null.
  panel = nullptr;
  engine->frame(1 / 60.f);
  EXPECT_EQ(engine->service<WebRequests>().running(), 0u);
  // More frames give a late answer the chance to arrive; it would have to find the panel gone and
  // do nothing.
  for (int i = 0; i < 10; ++i) engine->frame(1 / 60.f);
  engine.reset();  // under AddressSanitizer: nothing touched after it went
}

TEST_F(Catalogue, AnUnusableAddressSettingSendsNothing) {
  // The addresses fail for different reasons: a plain http scheme, a path outside "/appinfo/", a
  // scheme that is not for the web, and a query of their own.
  for (const char* address : {"http://127.0.0.1/appinfo/x.php", "https://127.0.0.1/other/x.php",
                              "javascript:x", "https://127.0.0.1/appinfo/x.php?inject=1"}) {
    // Needed because make keeps the warnings; one left from the address before would let this
    // check pass without a new message.
    warnings.clear();
    make(PlatformKind::Ios, address);
    settle();
    EXPECT_EQ(panel->transfers(), 0u) << address;
    EXPECT_TRUE(warned(kCatalogueAddressKey)) << address;
  }
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
