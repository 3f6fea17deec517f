// Line breaking, font faces opened per pixel size (kept in Font::data) and
// rendering a label into a white texture that its colour tints. Depends on
// text.h, engine (resources), the log and SDL2_ttf.
#include "engine/text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Text)

// --- line breaking -----------------------------------------------------------

namespace {

// Keeps the byte range beside the value, so lines can be cut from the original bytes without
// splitting a character.
struct CodePoint {
  char32_t value;
  size_t begin, end;  // byte range in the text
};

// Decodes UTF-8; a broken byte stands for itself, so nothing is lost.
std::vector<CodePoint> decode(std::string_view s) {
  std::vector<CodePoint> out;
  size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xE4 >> 4 is 14, so three bytes. A stray
    // continuation byte matches no pattern and counts as one.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    // A sequence cut off by the end of the text is taken as a single byte, which keeps the loop
    // below from reading past the end.
    if (i + len > s.size()) len = 1;
    // The mask drops the length bits of the lead byte. For E4 B8 AD, 0x7F >> 3 leaves 4, and six
    // bits from each following byte make it 0x138 and then 0x4E2D.
    char32_t cp = len == 1 ? b : b & (0x7F >> len);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back({cp, i, i + len});
    i += len;
  }
  return out;
}

// U+3000, the ideographic space, also lies in the ranges of isCjk, so the wrapping code has to
// test for spaces as well.
bool isSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == 0x3000;
}

// Scripts written without spaces, where a line may break between any two
// characters; emoji too.
bool isCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x1F300 && c <= 0x1FAFF) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

// Marks that must not begin a line.
bool closes(char32_t c) {
  static constexpr std::u32string_view marks = U"，。、！？；：）」』】》〉〕…‥・ー,.!?;:)]}’”％";
  return marks.find(c) != std::u32string_view::npos;
}

// Marks that must not end a line.
bool opens(char32_t c) {
  static constexpr std::u32string_view marks = U"（「『【《〈〔([{‘“";
  return marks.find(c) != std::u32string_view::npos;
}

std::string_view trimEnd(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  // U+3000 takes three bytes in UTF-8. The call starts over after removing one, so mixed runs of
  // wide and plain spaces go too.
  if (s.size() >= 3 && s.substr(s.size() - 3) == "\u3000")
    return trimEnd(s.substr(0, s.size() - 3));
  return s;
}

// Works in two passes: it cuts the paragraph into units that may not be broken, then fills each
// line with as many units as fit. Units keep their trailing spaces, which are trimmed only when a
// line is measured or stored.
void wrapParagraph(std::string_view para, float maxWidth,
                   const std::function<float(std::string_view)>& measure,
                   std::vector<std::string>& lines) {
  auto cps = decode(para);
  // Split into units between which a line may break.
  std::vector<std::string_view> units;
  size_t unitStart = 0;
  for (size_t i = 1; i < cps.size(); ++i) {
    char32_t prev = cps[i - 1].value, cur = cps[i].value;
    // The break comes after the last space of a run, so "ab  cd" splits into "ab  " and "cd".
    bool gap = isSpace(prev) && !isSpace(cur);
    // For "你好，世" the units are "你", "好，" and "世": the comma may not start a line, so it stays with
    // the character before it.
    bool between = !isSpace(prev) && !isSpace(cur) && (isCjk(prev) || isCjk(cur)) && !closes(cur) &&
                   !opens(prev);
    if (gap || between) {
      units.push_back(para.substr(unitStart, cps[i].begin - unitStart));
      unitStart = cps[i].begin;
    }
  }
  units.push_back(para.substr(unitStart));

  // Trailing spaces do not count, so they cannot push a word to the next line.
  auto fits = [&](std::string_view s) { return measure(trimEnd(s)) <= maxWidth; };
  std::string line;
  for (std::string_view unit : units) {
    // The whole candidate is measured, as the widths of separate pieces need not add up to the
    // width of the joined text.
    std::string candidate = line + std::string(unit);
    if (line.empty() || fits(candidate)) {
      line = std::move(candidate);
    } else {
      lines.emplace_back(trimEnd(line));
      line = std::string(unit);
    }
    // A unit wider than a whole line: cut it between characters.
    while (!fits(line)) {
      auto parts = decode(line);
      // A single character wider than the line is kept as it is; without this the loop would never
      // end.
      if (parts.size() <= 1) break;
      // Starting at one guarantees progress. With characters 10 wide and a limit of 25, "abcde"
      // gives "ab" and "cd", and "e" stays in `line` for the next unit to join.
      size_t keep = 1;
      while (keep < parts.size() && fits(std::string_view(line).substr(0, parts[keep].end))) ++keep;
      lines.emplace_back(trimEnd(std::string_view(line).substr(0, parts[keep - 1].end)));
      line.erase(0, parts[keep - 1].end);
    }
  }
  lines.emplace_back(trimEnd(line));
}

}  // namespace

std::vector<std::string> wrapText(std::string_view text, float maxWidth,
                                  const std::function<float(std::string_view)>& measure) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Every newline ends a line, even an empty one: "a\n\nb" gives three lines, and empty text gives
  // one empty line.
  while (true) {
    size_t nl = text.find('\n', start);
    std::string_view para =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    // Drops the carriage return of a CRLF line end, which would otherwise be measured and drawn.
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
    if (maxWidth > 0 && !para.empty())
      wrapParagraph(para, maxWidth, measure, lines);
    else
      lines.emplace_back(para);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

// --- font faces ----------------------------------------------------------------

namespace {

bool ttfReady() {
  // Runs once per process, so a failed start is logged once and the answer stays false.
  static const bool ready = [] {
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    logError("text cannot be drawn: SDL_ttf failed to start: {}", TTF_GetError());
    return false;
  }();
  return ready;
}

// A font's open faces by pixel size. A size that failed stays null, so the
// failure is reported once and not retried every frame.
struct FontFaces {
  std::map<int, TTF_Font*> bySize;
  ~FontFaces() { closeAll(); }
  // Clearing the map also forgets sizes that failed, so they are tried again afterwards.
  void closeAll() {
    for (auto& [size, face] : bySize)
      if (face) TTF_CloseFont(face);
    bySize.clear();
  }
};

// Window resizes bring new sizes; past this many the faces are reopened.
constexpr size_t kMaxFaces = 16;

// Labels that share a Font share its faces through font.data. The returned face belongs to that
// cache, and a later call may close it, so use it at once and do not keep it.
TTF_Font* faceOf(Font& font, int pixelSize) {
  if (!ttfReady()) return nullptr;
  auto faces = std::static_pointer_cast<FontFaces>(font.data);
  if (!faces) {
    faces = std::make_shared<FontFaces>();
    font.data = faces;
  }
  if (auto it = faces->bySize.find(pixelSize); it != faces->bySize.end()) return it->second;
  // Safe for finished labels, because their textures no longer need the face.
  if (faces->bySize.size() >= kMaxFaces) faces->closeAll();
  // SDL_ttf counts points at 72 dpi, so a point is a pixel here.
  TTF_Font* face = TTF_OpenFontIndex(font.file().string().c_str(), pixelSize, font.faceIndex());
  if (!face)
    logErrorOnce("cannot open font file {} (face {}) at size {}: {}", font.file().string(),
                 font.faceIndex(), pixelSize, TTF_GetError());
  // Stored even when null, so the lookup above finds the failure next time.
  faces->bySize[pixelSize] = face;
  return face;
}

}  // namespace

// --- the Text component --------------------------------------------------------

void Text::describe(TypeBuilder<Text>& t) {
  t.field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("font", &Text::font);
}

void Text::awake() {
  if (!font) font = Engine::get().resources().font();
}

// Pixels per reference unit, or 1 for an object outside a canvas.
float Text::pixelScale() const {
  Canvas* c = canvasOf(*object());
  return c ? c->scaleFactor() : 1.f;
}

// Holds what affects the texels, in pixels, so a new canvas scale causes a new render. Colour,
// position and vertical alignment are left out because draw() applies them.
Text::Key Text::currentKey() const {
  float scale = pixelScale();
  Rect r = object()->localRect();
  Key k;
  k.text = text;
  k.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
  // A hair of slack so a line that exactly fits the rectangle stays whole.
  k.wrapWidth = r.w > 0 ? static_cast<int>(std::floor(r.w * scale + 0.01f)) : 0;
  // Relies on TextAnchor listing three columns per row: MiddleRight is 5, so column 2 and, in
  // draw(), row 1.
  k.column = static_cast<int>(alignment) % 3;
  k.font = font.get();
  return k;
}

const std::shared_ptr<Texture>& Text::renderedTexture() {
  Key k = currentKey();
  if (!haveKey_ || !(k == key_)) {
    render(k);
    key_ = std::move(k);
    // Set even if render() produced nothing, so a label that cannot be drawn is not tried again
    // until its key changes.
    haveKey_ = true;
  }
  return rendered_;
}

void Text::render(const Key& key) {
  // Cleared first, so each early return below leaves a null texture instead of the old text.
  rendered_.reset();
  if (key.text.empty() || !font) return;
  // Tests the field itself, since the key's pixelSize has already been raised to at least 1.
  if (fontSize <= 0) {
    logErrorOnce(
        fmt::format("Text on \"{}\": fontSize {} is not a size", object()->path(), fontSize));
    return;
  }
  TTF_Font* face = faceOf(*font, key.pixelSize);
  if (!face) return;
  auto measure = [face](std::string_view s) {
    // SDL_ttf needs a terminating zero, which a view into a longer line does not have.
    std::string piece(s);
    int w = 0, h = 0;
    TTF_SizeUTF8(face, piece.c_str(), &w, &h);
    return static_cast<float>(w);
  };
  auto lines = wrapText(key.text, static_cast<float>(key.wrapWidth), measure);

  std::vector<SDL_Surface*> rows;
  int width = 1;
  for (auto& line : lines) {
    // An empty line keeps a null row, so the rows after it still land at their own height.
    SDL_Surface* s =
        line.empty() ? nullptr : TTF_RenderUTF8_Blended(face, line.c_str(), {255, 255, 255, 255});
    if (!line.empty() && !s)
      logErrorOnce("Text on \"{}\": cannot render {}: {}", object()->path(), logQuoted(line),
                   TTF_GetError());
    if (s) width = std::max(width, s->w);
    rows.push_back(s);
  }
  int skip = TTF_FontLineSkip(face);
  // The last row needs the full font height, not the line skip. Three rows with skip 48 and height
  // 45 take 2 * 48 + 45 = 141 pixels.
  int height = std::max(1, skip * (static_cast<int>(rows.size()) - 1) + TTF_FontHeight(face));

  // White texels with coverage in alpha; transparent ones stay white too, so
  // filtering at glyph edges does not darken them.
  auto tex = std::make_shared<Texture>(width, height, Color32{255, 255, 255, 0});
  Color32* dst = tex->data();
  for (size_t i = 0; i < rows.size(); ++i) {
    SDL_Surface* s = rows[i];
    if (!s) continue;
    assert(s->format->BytesPerPixel == 4);
    // In a texture 100 wide, a row of 60 starts at 0, 20 or 40.
    int x0 = key.column == 0 ? 0 : key.column == 1 ? (width - s->w) / 2 : width - s->w;
    int y0 = static_cast<int>(i) * skip;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h && y0 + y < height; ++y) {
      // Rows are found by pitch, in bytes, because a surface may pad its rows.
      auto* src =
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w; ++x) {
        auto a = static_cast<uint8_t>((src[x] & s->format->Amask) >> s->format->Ashift);
        dst[static_cast<size_t>(y0 + y) * width + x0 + x].a = a;
      }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
  }
  tex->setPath("text " + logQuoted(key.text));
  // Writes through data() mark nothing, so the upload is requested once all rows are in.
  tex->apply();
  rendered_ = std::move(tex);
}

// Dividing by the scale turns pixels back into reference units: 300 pixels at scale 1.5 are 200.
// The text is wrapped to the present rectangle first, so its width affects the result.
Vec2 Text::preferredSize() {
  const auto& tex = renderedTexture();
  if (!tex) return {};
  float scale = pixelScale();
  return {tex->width() / scale, tex->height() / scale};
}

void Text::draw(DrawContext& ctx) {
  Color c = drawColor();
  // A fully transparent label returns before rendering, so hidden text costs no texture.
  if (c.a <= 0 || text.empty()) return;
  const auto& tex = renderedTexture();
  if (!tex) return;
  float scale = pixelScale();
  Rect r = object()->localRect();
  float w = tex->width() / scale, h = tex->height() / scale;
  int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  float x = column == 0 ? r.x : column == 1 ? r.x + (r.w - w) / 2 : r.x + r.w - w;
  // y grows upwards, so the upper row is the one that adds the spare height. With r.y 0, r.h 100
  // and h 30, y is 70, 35 or 0.
  float y = row == 0 ? r.y + r.h - h : row == 1 ? r.y + (r.h - h) / 2 : r.y;
  addRect(ctx, tex, {x, y, w, h}, UvBox{}, c);
}

}  // namespace engine
