// The colouring book: crayons that rise and say their colour, the page
// painted under the finger only where it is paper, the turn of a page, the
// fresh sheet, and the pages kept in the data folder for the rest of the
// day. Depends on the audio service, the game state, the engine's UI,
// camera, tweens, settings and log, and the picture files.
#include "games/42/drow_color.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/settings.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "painting/picture_file.h"
#include "painting/picture_point.h"

using engine::Color32;
using engine::Engine;
using engine::Object;
using engine::Vec2;

// Colours a texture under the pointer and keeps it for the day. FatherUpdate turns the pointer
// into picture points, and the stamps write into MyTex, which is the same texture as the page
// state's painted one, so strokes need no copying back. A stamp that lands marks the page unsaved;
// SavePage then writes a snapshot in the background, and waitForSave must collect that result
// before another write or a deletion. OpenPage brings a page back from memory, from today's file
// or from the clean picture. SetClick sets the colour that later stamps use.
ENGINE_REGISTER_COMPONENT(ColorForDrow)
ENGINE_REGISTER_COMPONENT(DrowColor)

namespace {

constexpr int kDefaultBrushSize = 50;

// Whether a source of the sound service plays the clip now.
bool sounding(AudioManager& audio, const AudioManager::Clip& clip) {
  // A source that has gone gives null and is passed over.
  for (auto& ref : audio.audios)
    if (engine::AudioSource* s = ref.get(); s && s->isPlaying() && s->clip == clip) return true;
  return false;
}

}  // namespace

// --- the crayons ---------------------------------------------------------------------

void ColorForDrow::describe(engine::TypeBuilder<ColorForDrow>& t) {
  t.field("colorr", &ColorForDrow::colorr)
      .field("canmove", &ColorForDrow::canmove)
      .field("moveup", &ColorForDrow::moveup)
      .field("isxiangpi", &ColorForDrow::isxiangpi)
      .method("MoveOn", &ColorForDrow::MoveOn)
      .method("Back", &ColorForDrow::Back);
}

void ColorForDrow::rest() {
  // Taken once, since a later reading could find the crayon raised: with a rest at -500 and a rise
  // of 50, a second reading at -450 would send the next MoveOn to -400.
  if (rested_) return;
  rested_ = true;
  rect = engine::Ref<Object>(object());
  Vec2 a = object()->anchoredPosition();
  pos = {a.x, a.y, 0};
}

void ColorForDrow::start() {
  // The book's own start may already have called MoveOn on this crayon; rest then changes nothing
  // here.
  rest();
  if (moveup) MoveOn();
}

std::string ColorForDrow::nameSound() const {
  bool chinese = GameManager::Main().ischinese();
  return std::string(chinese ? "Audio/42/zh/" : "Audio/42/") + object()->name();
}

engine::Color ColorForDrow::color() {
  // Reading the colour has a side effect, the spoken name, so the book reads it once per pick and
  // paints from its own copy.
  if (!isxiangpi)
    if (AudioManager* audio = AudioManager::Main())
      audio->AddPlay(Engine::get().resources().audio(nameSound()), 0);
  return colorr;
}

void ColorForDrow::MoveOn() {
  rest();
  // The earlier move is ended first, or a Back still running would pull against this rise.
  tween_.kill();
  // The target is counted from the rest position and not from where the crayon is now, so a second
  // MoveOn leaves a raised crayon where it stands.
  tween_ = engine::tweenAnchoredMove(object(), {pos.x, pos.y + kRise}, kRiseSeconds);
}

void ColorForDrow::Back() {
  rest();
  tween_.kill();
  tween_ = engine::tweenAnchoredMove(object(), {pos.x, pos.y}, kRiseSeconds);
}

// --- set-up -------------------------------------------------------------------------

void DrowColor::describe(engine::TypeBuilder<DrowColor>& t) {
  t.field("candrow", &DrowColor::candrow)
      .field("poschange", &DrowColor::poschange)
      .field("绘画方式", &DrowColor::绘画方式)
      .field("camera", &DrowColor::camera)
      .field("uiTex", &DrowColor::uiTex)
      .field("chang", &DrowColor::chang)
      .field("kuan", &DrowColor::kuan)
      .field("brushSize", &DrowColor::brushSize)
      .field("lastclick", &DrowColor::lastclick)
      .field("pages", &DrowColor::pages)
      .method("NextPage", &DrowColor::NextPage)
      .method("NewPage", &DrowColor::NewPage);
}

std::string DrowColor::where() const {
  return fmt::format("DrowColor on {} in scene {}", engine::logQuoted(object()->path()),
                     engine::logQuoted(Engine::get().scenes().activeName()));
}

void DrowColor::start() {
  AudioManager* audio = AudioManager::MainOrMake();
  auto& res = Engine::get().resources();
  eraser_ = res.audio(kEraserSound);
  crayon_ = res.audio(kCrayonSound);
  turn_ = res.audio(kTurnSound);
  fresh_ = res.audio(kFreshSound);
  // Half of brushSize becomes the stamp spacing that Drag divides by, so zero cannot be let
  // through.
  if (brushSize <= 0) {
    engine::logWarning("{}: brushSize {} must be positive; using {}", where(), brushSize,
                       kDefaultBrushSize);
    brushSize = kDefaultBrushSize;
  }
  // Zero is allowed: a half size of 0 still stamps one texel, as the side is 2 * 0 + 1.
  if (chang < 0 || kuan < 0) {
    engine::logWarning("{}: chang {} and kuan {} must not be negative; using 0", where(), chang,
                       kuan);
    chang = std::max(chang, 0);
    kuan = std::max(kuan, 0);
  }
  // Written as a negated test so that NaN is caught too; GetMousePos divides by this value.
  if (!(poschange > 0)) {
    engine::logWarning("{}: poschange {} must be positive; using 1", where(), poschange);
    poschange = 1;
  }
  // A book without a list of pages is the one page uiTex shows.
  if (pages.empty() && uiTex) pages.emplace_back(uiTex->object()->parent());
  // states_ runs parallel to pages, one index for both, so it is sized after the fallback page
  // above has been added.
  states_.assign(pages.size(), {});
  for (size_t i = 0; i < pages.size(); ++i) {
    // Names are kept: while the scene goes, its objects are out of reach.
    if (Object* h = holder(static_cast<int>(i))) states_[i].name = h->name();
    // Taken before OpenPage hangs the painted copy on the paper; read later, this would be the
    // coloured page.
    if (engine::RawImage* paper = paperOf(static_cast<int>(i))) states_[i].clean = paper->texture;
  }

  // The page the child was colouring today, else the first.
  engine::Settings& settings = Engine::get().settings();
  // The stored number counts only when its day is today. It is clamped in case the book has fewer
  // pages now: a stored 5 with four pages opens page 3. The inner max keeps the upper bound at 0
  // for an empty book.
  page = 0;
  if (settings.getString(kPageDayKey) == Engine::get().localDate())
    page =
        std::clamp(settings.getInt(kPageKey), 0, std::max(0, static_cast<int>(pages.size()) - 1));
  for (size_t i = 0; i < pages.size(); ++i)
    if (Object* h = holder(static_cast<int>(i))) {
      // The pages not on show wait hidden at the right, where a turn slides them in from.
      h->setActive(static_cast<int>(i) == page);
      if (static_cast<int>(i) != page)
        h->setAnchoredPosition({kTurnShift, h->anchoredPosition().y});
    }
  OpenPage(page);

  // The menu's music stops; the crayon in hand says its colour.
  if (audio) audio->Stop();
  if (ColorForDrow* inHand = lastclick.get()) {
    color = inHand->color();
    isxiangpi = inHand->isxiangpi;
    inHand->MoveOn();
  } else {
    engine::logWarning("{}: no crayon in hand (lastclick); painting white", where());
  }
}

void DrowColor::onDestroy() {
  // Leaving the book (home, another game, the app closing) keeps the page.
  SavePage();
  // Collects the result while the book still exists, so a failed write can be logged and its day
  // key removed.
  waitForSave();
}

Object* DrowColor::holder(int i) const {
  // Gives null for an index out of range, which lets paperOf and OpenPage take any index.
  return i >= 0 && i < static_cast<int>(pages.size()) ? pages[i].get() : nullptr;
}

engine::RawImage* DrowColor::paperOf(int i) const {
  Object* h = holder(i);
  Object* paper = h ? h->child(0) : nullptr;
  return paper ? paper->getComponent<engine::RawImage>() : nullptr;
}

std::string DrowColor::pageName(int i) const {
  return i >= 0 && i < static_cast<int>(states_.size()) ? states_[i].name : std::string();
}

std::filesystem::path DrowColor::savedFile(const std::string& pageName) {
  const std::filesystem::path& dir = Engine::get().config().dataDir;
  // An empty path means there is nowhere to keep the page; callers test for it. Otherwise "cat"
  // gives colouring/cat.png in the data folder.
  if (dir.empty() || pageName.empty()) return {};
  return dir / "colouring" / (pageName + ".png");
}

std::string DrowColor::dayKey(const std::string& pageName) {
  return "42/day/" + pageName;
}

std::shared_ptr<engine::Texture> DrowColor::reopen(int i) const {
  std::string name = pageName(i);
  std::filesystem::path file = savedFile(name);
  Engine& e = Engine::get();
  // The file alone is not enough: the day stored beside it must equal today's date, so an older
  // file is left unread.
  if (file.empty() || e.settings().getString(dayKey(name)) != e.localDate()) return nullptr;
  std::string error;
  auto kept = loadPicturePng(file, &error);
  if (!kept) {
    engine::logWarning("{}: the kept page cannot be read ({}); it starts clean", where(), error);
    return nullptr;
  }
  const auto& clean = states_[i].clean;
  // OpenPage copies the kept picture into a texture of the clean page's size, so the two sizes
  // must match.
  if (clean && (kept->width() != clean->width() || kept->height() != clean->height())) {
    engine::logWarning("{}: the kept page {} is {}x{} but the page is {}x{}; it starts clean",
                       where(), engine::logQuoted(file.string()), kept->width(), kept->height(),
                       clean->width(), clean->height());
    return nullptr;
  }
  return kept;
}

void DrowColor::OpenPage(int i) {
  engine::RawImage* paper = paperOf(i);
  // The paper is tested first: it is null for an index out of range, and states_ is then not
  // indexed.
  if (!paper || !states_[i].clean) {
    engine::logWarning(
        "{}: page {} has no paper to paint (a RawImage with a texture as its "
        "first child)",
        where(), engine::logQuoted(pageName(i)));
    uiTex = engine::Ref<engine::RawImage>(paper);
    // With no MyTex the stamps return at once, so a page without paper takes no colour.
    MyTex.reset();
    mWidth = mHeight = 0;
    return;
  }
  PageState& s = states_[i];
  // Built on the first opening in a visit; on later turns the texture in memory is used again,
  // with its strokes, and the file is not read.
  if (!s.painted) {
    // Painting goes to a copy, as NewPage needs the clean picture untouched.
    auto copy = std::make_shared<engine::Texture>(s.clean->width(), s.clean->height());
    if (auto kept = reopen(i))
      copy->copyFrom(*kept);
    else
      copy->copyFrom(*s.clean);
    copy->setPath(s.clean->path());
    copy->apply();
    s.painted = copy;
  }
  page = i;
  uiTex = engine::Ref<engine::RawImage>(paper);
  tex = s.clean;
  MyTex = s.painted;
  paper->texture = MyTex;
  mWidth = MyTex->width();
  mHeight = MyTex->height();
  isEndEraser = false;
  // Stamps lie half a radius apart, so that the circles overlap into a line: a brush of 50 gives
  // 25.
  distance = brushSize * 0.5f;
}

bool DrowColor::unsaved() const {
  return page >= 0 && page < static_cast<int>(states_.size()) && states_[page].unsaved;
}

bool DrowColor::SavePage() {
  if (page < 0 || page >= static_cast<int>(states_.size())) return false;
  PageState& s = states_[page];
  Engine& e = Engine::get();
  std::string name = pageName(page);
  std::filesystem::path file = savedFile(name);
  if (file.empty()) return false;  // no data folder: nothing outlives the visit
  engine::Settings& settings = e.settings();
  // Stored even when the page has no new strokes, so the book reopens at the page last left.
  settings.setInt(kPageKey, page);
  settings.setString(kPageDayKey, e.localDate());
  if (s.unsaved && s.painted) {
    waitForSave();  // one write at a time, in order
    // The writer gets its own snapshot, because strokes or a fresh sheet may change the painted
    // texture while the file is being written.
    auto copy = std::make_shared<engine::Texture>(s.painted->width(), s.painted->height());
    copy->copyFrom(*s.painted);
    // Set after the wait above, which still needs the index of the earlier write to report its
    // failure.
    savingPage_ = page;
    auto write = [copy, file] {
      std::string error;
      return savePicturePng(*copy, file, &error) ? std::string() : error;
    };
#ifdef PLAYROOM_NO_THREADS
    // No thread to write on: the page is written now.
    saving_ = std::async(std::launch::deferred, write);
    // A deferred task runs inside wait; its result stays in the future for waitForSave to collect.
    saving_.wait();
#else
    saving_ = std::async(std::launch::async, write);
#endif
    // The day and the cleared flag are set before the outcome is known; waitForSave takes both
    // back if the write failed. Strokes made meanwhile raise the flag again.
    settings.setString(dayKey(name), e.localDate());
    s.unsaved = false;
  }
  settings.save();
  return true;
}

void DrowColor::waitForSave() {
  // The future is invalid before the first write and again after get, so repeated calls return at
  // once.
  if (!saving_.valid()) return;
  std::string error = saving_.get();
  if (error.empty() || savingPage_ < 0 || savingPage_ >= static_cast<int>(states_.size())) return;
  std::string name = pageName(savingPage_);
  engine::logWarning("{}: the page {} is not kept: {}", where(), engine::logQuoted(name), error);
  // Not kept: the next turn or leave tries again, and no older file of the
  // page passes for today's.
  states_[savingPage_].unsaved = true;
  engine::Settings& settings = Engine::get().settings();
  settings.deleteKey(dayKey(name));
  settings.save();
}

// --- the pages ----------------------------------------------------------------------------

void DrowColor::SetClick(Object* click) {
  if (!click) return;
  if (ColorForDrow* crayon = click->getComponent<ColorForDrow>()) {
    // Back comes before MoveOn: when the crayon in hand is touched again, MoveOn replaces the
    // lowering and it stays up.
    if (ColorForDrow* inHand = lastclick.get()) inHand->Back();
    lastclick = engine::Ref<ColorForDrow>(crayon);
    color = crayon->color();
    isxiangpi = crayon->isxiangpi;
    crayon->MoveOn();
    return;
  }
  if (click->name() == "fanye") NextPage();
  if (click->name() == "xinye") NewPage();
}

void DrowColor::NextPage() {
  // A turn under way refuses another, so mashing the button moves one page per slide.
  if (turning_ || pages.size() < 2) return;
  // Must come before OpenPage, which changes the page that SavePage works on.
  SavePage();
  stopWorkingSound();
  // Ends the stroke, which would otherwise run on over the incoming page once painting is allowed
  // again.
  ismove = false;
  // Wraps at the end: from page 3 of four, (3 + 1) % 4 is 0.
  int from = page, to = (page + 1) % static_cast<int>(pages.size());
  Object* out = holder(from);
  Object* in = holder(to);
  if (!in) return;
  if (AudioManager* audio = AudioManager::Main()) audio->AddPlay(turn_, 0);
  turning_ = true;
  candrow = false;
  OpenPage(to);
  float y = in->anchoredPosition().y;
  in->setActive(true);
  // A page turned away earlier was left at the far left, so it is put back on the right before it
  // slides in.
  in->setAnchoredPosition({kTurnShift, y});
  if (out) {
    // The scene may go during the slide, so the callback holds a reference it can test and not a
    // bare pointer.
    engine::Ref<Object> gone(out);
    engine::tweenAnchoredMove(out, {-kTurnShift, out->anchoredPosition().y}, kTurnSeconds)
        .onComplete([gone] {
          if (Object* o = gone.get()) o->setActive(false);
        });
  }
  engine::Ref<DrowColor> self(this);
  engine::tweenAnchoredMove(in, {0, y}, kTurnSeconds).onComplete([self] {
    if (DrowColor* book = self.get()) {
      // Both flags change together when the new page arrives; until then stamps and further turns
      // are refused.
      book->turning_ = false;
      book->candrow = true;
    }
  });
}

void DrowColor::NewPage() {
  if (turning_ || page < 0 || page >= static_cast<int>(states_.size())) return;
  PageState& s = states_[page];
  if (!s.painted || !s.clean) return;
  stopWorkingSound();
  // A write still under way would bring the kept copy back: it ends first.
  waitForSave();
  // Copied into the existing texture, which the paper and MyTex already share, so neither has to
  // be set again.
  s.painted->copyFrom(*s.clean);
  s.painted->apply();
  s.unsaved = false;
  // The kept copy goes too, so the page is clean on the next visit.
  std::string name = pageName(page);
  if (std::filesystem::path file = savedFile(name); !file.empty()) {
    // The error_code form does not throw, and a file that was never written is no error here. The
    // day key goes as well, so reopen would ignore a file that stayed behind.
    std::error_code ec;
    std::filesystem::remove(file, ec);
    Engine::get().settings().deleteKey(dayKey(name));
    Engine::get().settings().save();
  }
  if (AudioManager* audio = AudioManager::Main()) audio->AddPlay(fresh_, 0);
  if (engine::RawImage* paper = uiTex.get())
    GameManager::Main().Lizi(::Lizi::xiao, object(), paper->object()->worldPosition(), 1);
}

// --- the frame -------------------------------------------------------------------------------

void DrowColor::FatherUpdate() {
  GameManager& gm = GameManager::Main();
  // The press sets lastPos before Drag runs, so a new stroke does not join up with the end of the
  // last one. The release is handled after Drag, so the final movement is still stamped.
  if (gm.GetClick()) {
    PointerDown();
    ismove = true;
    lastPos = GetMousePos();
  }
  if (ismove) Drag();
  if (gm.GetClickUp() || pointerCancelled()) {
    ismove = false;
    stopWorkingSound();
  }
}

void DrowColor::PointerDown() {
  Vec2 p = GetMousePos();
  if (绘画方式 == ::绘画方式::方形)
    CheckPointCube(p);
  else
    CheckPoint(p);
}

void DrowColor::Drag() {
  Vec2 cur = GetMousePos();
  float d = engine::distance(lastPos, cur);
  dis = d;
  if (d <= distance) return;  // short moves add up until they reach a stamp
  // With a spacing of 25, a move of 60 gives two stamps, at 25 and 50.
  int n = static_cast<int>(d / distance);
  dis = static_cast<float>(n);
  Vec2 dir = (cur - lastPos) / d;
  for (int k = 1; k <= n; ++k) {
    engine::logDebug("{}", k);
    pos = lastPos + dir * (k * distance);
    CheckPoint(pos);
  }
  // The stroke continues from the last stamp, not from the pointer, so the 10 left over in that
  // example count towards the next one.
  lastPos = pos;
}

Vec2 DrowColor::GetChange(Vec2 p) {
  Object* picture = uiTex ? uiTex->object() : nullptr;
  if (!picture) return p;
  Vec2 a = picture->anchoredPosition();
  float w = static_cast<float>(Engine::get().screenWidth());
  // At a zoom of 1 both offsets are zero and the point is unchanged.
  return {p.x + a.x * (poschange - 1), p.y + a.y * (poschange - 1) * w / 1080.f};
}

Vec2 DrowColor::GetMousePos() {
  Engine& e = Engine::get();
  Vec2 s = GetChange(pointerScreenPosition());
  float hw = static_cast<float>(e.screenWidth() / 2), hh = static_cast<float>(e.screenHeight() / 2);
  // Undoes the zoom about the screen's centre: on a screen 1080 wide with zoom 2, x = 740 becomes
  // (740 - 540) / 2 + 540 = 640. The result also replaces pos.
  pos = {(s.x - hw) / poschange + hw, (s.y - hh) / poschange + hh};
  return pos;
}

// --- stamps ------------------------------------------------------------------------------------

std::optional<Vec2> DrowColor::pictureLocal(Vec2 screenPoint) const {
  return picturePoint(uiTex.get(), camera.get(), screenPoint);
}

bool DrowColor::paintTexel(Color32* texels, int col, int row, Color32 c) {
  // Rows count from the bottom here but are stored from the top: in a page 880 high, row 0 is
  // stored row 879. Callers must clip col and row to the picture first.
  Color32& t = texels[static_cast<size_t>(mHeight - 1 - row) * mWidth + col];
  if (t.a == 0) return false;  // not paper: the colour stays inside the picture
  t = c;
  return true;
}

void DrowColor::CheckPoint(Vec2 pScreenPos) {
  if (!candrow || !MyTex) return;
  auto local = pictureLocal(pScreenPos);
  if (!local) return;
  const float x = local->x, y = local->y;
  const int halfW = mWidth / 2, halfH = mHeight / 2;
  // The brush's centre must lie inside the picture; a circle that merely overlaps the edge from
  // outside paints nothing.
  if (!(-halfW < x && x < halfW && -halfH < y && y < halfH)) return;
  std::shared_ptr<engine::Texture> target = MyTex;
  Color32* texels = target->data();
  const Color32 c = Color32::from(color);
  const int ix = static_cast<int>(x), iy = static_cast<int>(y), b = brushSize;
  const float bb = static_cast<float>(b) * static_cast<float>(b);
  // The box is clipped to the picture, with the upper ends exclusive. In a page 880 wide, x = 430
  // and a radius of 50 give 380 up to 440, which are columns 820 to 879.
  const int i0 = std::max(ix - b, -halfW), i1 = std::min(ix + b, mWidth - halfW);
  const int j0 = std::max(iy - b, -halfH), j1 = std::min(iy + b, mHeight - halfH);
  bool changed = false;
  for (int j = j0; j < j1; ++j) {
    const float dy = static_cast<float>(j) - y;
    const float dy2 = dy * dy;
    for (int i = i0; i < i1; ++i) {
      const float dx = static_cast<float>(i) - x;
      if (dx * dx + dy2 <= bb) changed |= paintTexel(texels, i + halfW, j + halfH, c);
    }
  }
  if (changed) {
    // One upload covers the whole clipped box, after the loops, rather than one per texel.
    target->applyRect({i0 + halfW, j0 + halfH, i1 - i0, j1 - j0});
    states_[page].unsaved = true;
  }
  workingSound(changed);
}

void DrowColor::CheckPointCube(Vec2 pPos) {
  if (!candrow || !MyTex) return;
  auto local = pictureLocal(pPos);
  if (!local) return;
  const float x = local->x, y = local->y;
  const int halfW = mWidth / 2, halfH = mHeight / 2;
  if (!(-halfW < x && x < halfW && -halfH < y && y < halfH)) return;
  std::shared_ptr<engine::Texture> target = MyTex;
  Color32* texels = target->data();
  const Color32 c = Color32::from(color);
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  // Here the upper ends are inclusive, hence the - 1 and the <= in the loops: a chang of 10 around
  // 0 covers -10 to 10, which is 21 columns.
  const int i0 = std::max(ix - chang, -halfW), i1 = std::min(ix + chang, mWidth - halfW - 1);
  const int j0 = std::max(iy - kuan, -halfH), j1 = std::min(iy + kuan, mHeight - halfH - 1);
  bool changed = false;
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i) changed |= paintTexel(texels, i + halfW, j + halfH, c);
  if (changed) {
    // The + 1 turns the inclusive ends into a width and a height.
    target->applyRect({i0 + halfW, j0 + halfH, i1 - i0 + 1, j1 - j0 + 1});
    states_[page].unsaved = true;
  }
}

// The eraser rubs and a crayon scribbles while it paints; each sound plays
// beside the crayon's name, which it never cuts short.
void DrowColor::workingSound(bool painted) {
  // A stamp that misses the paper starts no sound, but it does not stop one already playing
  // either.
  if (!painted) return;
  AudioManager* audio = AudioManager::Main();
  const auto& clip = isxiangpi ? eraser_ : crayon_;
  // A drag can make many stamps in a frame; the check keeps them from piling up copies of the same
  // sound.
  if (audio && clip && !sounding(*audio, clip)) audio->AddPlay(clip, 0);
}

void DrowColor::stopWorkingSound() {
  AudioManager* audio = AudioManager::Main();
  if (!audio) return;
  // Both sounds are stopped, whichever tool is in hand.
  if (eraser_) audio->StopAll(eraser_);
  if (crayon_) audio->StopAll(crayon_);
}
