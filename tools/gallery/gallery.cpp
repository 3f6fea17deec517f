// playroom_gallery: renders every scene headless at its opening and after a
// little play, and composes one contact sheet of small pictures with each
// scene's name under its pair (docs/gallery.png). Depends on the whole
// engine, the plugin stand-in, the monkey's hands and engine set-up,
// SDL_image and SDL_ttf.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render.h"
#include "framework/game_manager.h"
#include "platform/native_plugin.h"
#include "tools/monkey/hands.h"
#include "tools/monkey/soak.h"

namespace {

const char* kUsage = R"(usage: playroom_gallery [flags]
  --assets DIR       the assets folder (default: ./assets)
  --out FILE         the contact sheet to write (default: docs/gallery.png)
  --scenes A,B,...   only these scenes (default: every scene file)
  --columns N        scenes a row (default 6)
  --thumb W          width of one picture in pixels (default 120)
  --seed N           the play's seed (default 1)
)";

struct Shot {
  std::string scene;
  SDL_Surface* opening = nullptr;  // one second in
  SDL_Surface* play = nullptr;     // after a few seconds of taps and drags; null if it left
};

// The last rendered frame, shrunk to w x h (RGBA).
SDL_Surface* thumbnail(const engine::HeadlessRenderer& r, int w, int h) {
  SDL_Surface* full = SDL_ConvertSurfaceFormat(r.surface(), SDL_PIXELFORMAT_RGBA32, 0);
  SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (full && small) SDL_SoftStretchLinear(full, nullptr, small, nullptr);
  SDL_FreeSurface(full);
  return small;
}

void run(engine::Engine& e, int frames, monkey::Hands* hands) {
  for (int i = 0; i < frames; ++i) {
    if (hands && !hands->busy()) {
      // Only what plays the game: buttons would lead out of the scene.
      auto targets = monkey::findTargets(e);
      std::erase_if(targets, [](auto& t) { return t.kind == monkey::TargetKind::Button; });
      hands->plan(targets);
    }
    if (hands) hands->feed(e.input());
    e.frame(1 / 60.f);
  }
}

std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= s.size()) {
    size_t comma = s.find(',', start);
    if (comma == std::string::npos) comma = s.size();
    if (comma > start) out.push_back(s.substr(start, comma - start));
    start = comma + 1;
  }
  return out;
}

template <typename T>
bool number(const std::string& s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && out > 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets = "assets", out = "docs/gallery.png";
  std::vector<std::string> scenes;
  int columns = 6, thumbW = 120;
  uint64_t seed = 1;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--help" || flag == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    bool ok = i + 1 < args.size();
    std::string v = ok ? args[++i] : "";
    if (ok && flag == "--assets")
      assets = v;
    else if (ok && flag == "--out")
      out = v;
    else if (ok && flag == "--scenes")
      scenes = split(v);
    else if (ok && flag == "--columns")
      ok = number(v, columns);
    else if (ok && flag == "--thumb")
      ok = number(v, thumbW);
    else if (ok && flag == "--seed")
      ok = number(v, seed);
    else
      ok = false;
    if (!ok) {
      std::fprintf(stderr, "playroom_gallery: bad flag or value at %s\n\n%s", flag.c_str(), kUsage);
      return 2;
    }
  }
  if (scenes.empty()) scenes = monkey::listScenes(assets);
  if (scenes.empty()) {
    std::fprintf(stderr, "playroom_gallery: no scenes under %s/Scenes\n", assets.c_str());
    return 1;
  }
  engine::setLogEcho(false);
  monkey::MediaLibraries media;
  const int thumbH = thumbW * 16 / 9;

  // One engine for the whole gallery, visiting the scenes in a run's order,
  // so the menu finds the catalogue the title screen hands it.
  monkey::EngineSetup setup;
  setup.assetsDir = assets;
  setup.seed = seed;
  auto engine = monkey::makeHeadlessEngine(setup);
  // A parent has agreed already: the consent screen would cover every picture.
  plugin::answerConsentScreen(*engine, true);
  engine::HeadlessRenderer renderer(setup.width, setup.height);
  std::vector<Shot> shots;
  for (const std::string& name : scenes) {
    if (!engine->scenes().loadNow(name)) {
      std::fprintf(stderr, "playroom_gallery: scene %s does not load; left out\n", name.c_str());
      continue;
    }
    Shot shot{name};
    run(*engine, 60, nullptr);
    renderer.render(*engine);
    shot.opening = thumbnail(renderer, thumbW, thumbH);
    // A few seconds of play; a stray tap may leave the scene (the menu is
    // mostly game buttons), so it starts over with other gestures, thrice at most.
    for (uint64_t attempt = 0; attempt < 3 && !shot.play; ++attempt) {
      if (engine->scenes().activeName() != name && !engine->scenes().loadNow(name)) break;
      monkey::Hands hands(monkey::mixSeed(seed + attempt, name), engine::DeviceType::Desktop,
                          setup.width, setup.height);
      run(*engine, 240, &hands);
      while (hands.fingersDown() > 0) run(*engine, 1, &hands);
      if (engine->scenes().activeName() == name) {
        renderer.render(*engine);
        shot.play = thumbnail(renderer, thumbW, thumbH);
      }
    }
    std::printf("gallery: %s%s\n", name.c_str(), shot.play ? " (opening, play)" : " (opening)");
    shots.push_back(shot);
  }
  engine.reset();

  // The sheet: a cell a scene, its two pictures side by side, the name below.
  const int gap = 8, label = 30;
  const int cellW = 2 * thumbW + gap, cellH = thumbH + label;
  const int cols = std::min<int>(columns, static_cast<int>(shots.size()));
  const int rows = (static_cast<int>(shots.size()) + cols - 1) / cols;
  const int sheetW = gap + cols * (cellW + 2 * gap), sheetH = gap + rows * (cellH + gap);
  SDL_Surface* sheet =
      SDL_CreateRGBSurfaceWithFormat(0, sheetW, sheetH, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 250, 247, 240, 255));
  TTF_Font* font = nullptr;
  {
    engine::Resources fonts(assets);
    if (auto f = fonts.font()) font = TTF_OpenFontIndex(f->file().c_str(), 20, f->faceIndex());
  }
  for (size_t i = 0; i < shots.size(); ++i) {
    int x = gap + static_cast<int>(i % cols) * (cellW + 2 * gap) + gap;
    int y = gap + static_cast<int>(i / cols) * (cellH + gap);
    SDL_Rect a{x, y, thumbW, thumbH}, b{x + thumbW + gap, y, thumbW, thumbH};
    SDL_BlitSurface(shots[i].opening, nullptr, sheet, &a);
    if (shots[i].play)
      SDL_BlitSurface(shots[i].play, nullptr, sheet, &b);
    else
      SDL_FillRect(sheet, &b, SDL_MapRGBA(sheet->format, 225, 222, 215, 255));
    if (font) {
      SDL_Surface* text =
          TTF_RenderUTF8_Blended(font, shots[i].scene.c_str(), SDL_Color{60, 50, 40, 255});
      if (text) {
        SDL_Rect t{x + (cellW - text->w) / 2, y + thumbH + (label - text->h) / 2, text->w, text->h};
        SDL_BlitSurface(text, nullptr, sheet, &t);
        SDL_FreeSurface(text);
      }
    }
    SDL_FreeSurface(shots[i].opening);
    SDL_FreeSurface(shots[i].play);
  }
  if (font) TTF_CloseFont(font);
  int code = 0;
  if (IMG_SavePNG(sheet, out.c_str()) != 0) {
    std::fprintf(stderr, "playroom_gallery: cannot write %s: %s\n", out.c_str(), IMG_GetError());
    code = 1;
  } else {
    std::printf("gallery: %zu scenes in %s (%dx%d)\n", shots.size(), out.c_str(), sheetW, sheetH);
  }
  SDL_FreeSurface(sheet);
  return code;
}
