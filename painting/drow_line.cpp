// The painting surface: set-up of the working copy, the brush position in
// pointer and tool mode, round and square stamps, the coverage and the win.
// Depends on the game state, the audio service, the engine's UI, camera,
// scene copies and log.
#include "painting/drow_line.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_io.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "framework/get_hand.h"
#include "painting/picture_point.h"

using engine::Color32;
using engine::Engine;
using engine::Object;
using engine::Vec2;

ENGINE_REGISTER_COMPONENT(DrowLine)

namespace {

constexpr int kDefaultBrushSize = 50;

}  // namespace

void DrowLine::describe(engine::TypeBuilder<DrowLine>& t) {
  t.field("mousedrow", &DrowLine::mousedrow)
      .field("candrow", &DrowLine::candrow)
      .field("poschange", &DrowLine::poschange)
      .field("绘画方式", &DrowLine::绘画方式)
      .field("camera", &DrowLine::camera)
      .field("pen", &DrowLine::pen)
      .field("uiTex", &DrowLine::uiTex)
      .field("chang", &DrowLine::chang)
      .field("kuan", &DrowLine::kuan)
      .field("brushSize", &DrowLine::brushSize)
      .field("rate", &DrowLine::rate);
}

std::string DrowLine::where() const {
  return fmt::format("DrowLine {} on {} in scene {}", type().name(),
                     engine::logQuoted(object()->path()),
                     engine::logQuoted(Engine::get().scenes().activeName()));
}

// --- set-up ----------------------------------------------------------------------

void DrowLine::start() {
  // A game scene started on its own (a developer's --scene 06) has had no
  // title screen to make the sound service; make it as the title would.
  AudioManager::MainOrMake();

  // Scene values that would break the arithmetic are reported and replaced.
  if (brushSize <= 0) {
    engine::logWarning("{}: brushSize {} must be positive; using {}", where(), brushSize,
                       kDefaultBrushSize);
    brushSize = kDefaultBrushSize;
  }
  if (chang < 0 || kuan < 0) {
    engine::logWarning("{}: chang {} and kuan {} must not be negative; using 0", where(), chang,
                       kuan);
    chang = std::max(chang, 0);
    kuan = std::max(kuan, 0);
  }
  if (!(poschange > 0)) {
    engine::logWarning("{}: poschange {} must be positive; using 1", where(), poschange);
    poschange = 1;
  }
  if (!mousedrow && !pen)
    engine::logWarning("{}: no pen to paint with; set pen or mousedrow", where());
  SetTexture();
}

void DrowLine::SetTexture() {
  engine::RawImage* image = uiTex.get();
  tex = image ? image->texture : nullptr;
  if (!tex) {
    // Without a picture nothing is set up and every stamp does nothing.
    engine::logWarning("{}: uiTex shows no texture, so there is nothing to paint", where());
    MyTex.reset();
    mWidth = mHeight = 0;
    return;
  }
  auto copy = std::make_shared<engine::Texture>(tex->width(), tex->height());
  copy->copyFrom(*tex);
  copy->setPath(tex->path());
  copy->apply();
  MyTex = copy;
  image->texture = MyTex;
  mWidth = MyTex->width();
  mHeight = MyTex->height();
  colorA = 0;
  isEndEraser = false;
  maxColorA = static_cast<float>(mWidth) * static_cast<float>(mHeight);
  distance = brushSize * 0.5f;

  // Two content faults that leave a child stuck or painting beside the
  // brush; each is one clear line, and the game goes on as set.
  const Color32* texels = MyTex->data();
  size_t opaque = 0, n = static_cast<size_t>(mWidth) * mHeight;
  for (size_t i = 0; i < n; ++i) opaque += texels[i].a != 0;
  opaqueShare_ = 100.0 * static_cast<double>(opaque) / static_cast<double>(n);
  const std::string& file = tex->path().empty() ? std::string("the picture") : tex->path();
  if (rate > opaqueShare_)
    engine::logWarning(
        "{}: rate {} is above the opaque share {:.2f} of {}, so the picture can never be "
        "finished",
        where(), rate, opaqueShare_, engine::logQuoted(file));
  Vec2 size = image->object()->size();
  if (std::fabs(size.x - mWidth) > 0.5f || std::fabs(size.y - mHeight) > 0.5f)
    engine::logWarning(
        "{}: {} is {}x{} texels but shown {}x{}; the brush paints one texel per layout unit",
        where(), engine::logQuoted(file), mWidth, mHeight, size.x, size.y);
}

// --- the frame -------------------------------------------------------------------

void DrowLine::update() {
  // A tool let go may jump back to where it was picked up (a game's
  // MoveEnd); the stroke ends where the finger left the tool, so in the
  // frame of a release the painting runs before the drag-follow. Otherwise
  // the jump would be painted as one long stroke across the picture.
  if (GameManager::Main().GetClick()) BringToolToFinger();
  if (StrokeEnds()) {
    FatherUpdate();
    Move();
  } else {
    Move();
    FatherUpdate();
  }
}

bool DrowLine::StrokeEnds() {
  return GameManager::Main().GetClickUp() || pointerCancelled();
}

bool DrowLine::pressIsOnPicture() const {
  engine::RawImage* image = uiTex.get();
  if (!image || !MyTex || !image->object()->activeInHierarchy()) return false;
  // Inside the picture itself (it is usually no hit-test target).
  Vec2 finger = pointerScreenPosition();
  auto local = pictureLocal(finger);
  if (!local || std::fabs(local->x) >= mWidth / 2.f || std::fabs(local->y) >= mHeight / 2.f)
    return false;
  // Something the child can press lies there (the tool, a cup): the press is
  // that thing's, not the picture's. Drop targets and plain pictures do not count.
  auto* raycaster = image->object()->root()->getComponent<engine::GraphicRaycaster>();
  if (!raycaster) return true;
  for (engine::Graphic* hit : raycaster->raycast(finger))
    for (GetHand* receiver : hit->object()->getComponents<GetHand>())
      if (receiver->enabled() && !dynamic_cast<MovePos*>(receiver)) return false;
  return true;
}

bool DrowLine::BringToolToFinger() {
  if (mousedrow || move || isEndEraser) return false;
  Object* tool = pen.get();
  if (!tool || !tool->activeInHierarchy()) return false;
  auto* toPos = tool->getComponent<GetMoveToPos>();
  auto* plain = tool->getComponent<GetMove>();
  bool dragsToPos = toPos && toPos->enabled();
  if (!dragsToPos && !(plain && plain->enabled())) return false;  // the tool is not to be carried
  if (!pressIsOnPicture()) return false;
  takePress();
  // As a press on the tool: the game hears of it where the tool rests.
  if (auto* click = tool->getComponent<GetClick>(); click && click->enabled()) SetClick(tool);
  // The finger in layout units, as GetPos maps a tool point to the screen.
  Engine& e = Engine::get();
  Vec2 vv = screensetsize.x > 0 && screensetsize.y > 0 ? screensetsize : kReferenceSize;
  float w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
  float k = vv.x / vv.y > w / h ? w / vv.x : h / vv.y;
  Vec2 finger = pointerScreenPosition();
  Vec2 wanted{(finger.x - w * 0.5f) * poschange / k, (finger.y - h * 0.5f) * poschange / k};
  tool->setAnchoredPosition(tool->anchoredPosition() + (wanted - GetChange(GetPenPos())));
  keepInPlayArea(*tool, GrabArea(*tool));
  if (dragsToPos)
    SetmoveToPos(tool);
  else
    Setmove(tool);
  return true;
}

void DrowLine::FatherUpdate() {
  GameManager& gm = GameManager::Main();
  if (gm.GetClick()) {
    PointerDown();
    ismove = true;
    lastPos = GetPos(screensetsize);
  }
  if (ismove) {
    Drag();
    getTransparentPercent();
  }
  if (StrokeEnds()) ismove = false;
}

void DrowLine::PointerDown() {
  if (isEndEraser || !hasBrush()) return;
  Vec2 p = GetPos(screensetsize);
  if (绘画方式 == ::绘画方式::方形)
    CheckPointCube(p);
  else
    CheckPoint(p);
}

void DrowLine::Drag() {
  if (isEndEraser || !hasBrush()) return;
  drag();
  Vec2 cur = GetPos(screensetsize);
  float d = engine::distance(lastPos, cur);
  dis = d;
  if (d <= distance) return;  // short moves add up until they reach a stamp
  int n = static_cast<int>(d / distance);
  dis = static_cast<float>(n);
  for (int k = 1; k <= n; ++k) {
    engine::logDebug("{}", k);
    Vec2 dir = GetPos(screensetsize) - lastPos;
    dir = dir / dir.length();
    pos = lastPos + dir * (k * distance);
    CheckPoint(pos);
  }
  // The rest of the move (d - n * distance) carries over to the next frame.
  lastPos = pos;
}

bool DrowLine::hasBrush() const {
  return mousedrow || pen;
}

// --- the brush position ------------------------------------------------------------

Vec2 DrowLine::GetPenPos() {
  Object* p = pen.get();
  return p ? p->anchoredPosition() : Vec2{};
}

Vec2 DrowLine::GetChange(Vec2 p) {
  Object* picture = uiTex ? uiTex->object() : nullptr;
  Vec2 shift = picture ? picture->anchoredPosition() * (poschange - 1) : Vec2{};
  return p + shift;
}

Vec2 DrowLine::GetMousePos() {
  Engine& e = Engine::get();
  Vec2 s = GetChange(pointerScreenPosition());
  // Integer halves, as the zoom is about the middle pixel.
  float hw = static_cast<float>(e.screenWidth() / 2), hh = static_cast<float>(e.screenHeight() / 2);
  pos = {(s.x - hw) / poschange + hw, (s.y - hh) / poschange + hh};
  return pos;
}

Vec2 DrowLine::GetPos(Vec2 vv) {
  if (mousedrow) return GetMousePos();
  Engine& e = Engine::get();
  if (vv.x <= 0 || vv.y <= 0) vv = kReferenceSize;
  Vec2 p = GetChange(GetPenPos());
  float w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
  // The layout is fitted inside the screen: a screen narrower than the
  // reference scales by its width, any other by its height.
  float k = vv.x / vv.y > w / h ? w / vv.x : h / vv.y;
  pos = {p.x * k / poschange + w * 0.5f, p.y * k / poschange + h * 0.5f};
  return pos;
}

// --- stamps ------------------------------------------------------------------------

std::optional<Vec2> DrowLine::pictureLocal(Vec2 screenPoint) const {
  return picturePoint(uiTex.get(), camera.get(), screenPoint);
}

bool DrowLine::clearRun(Color32* texels, int row, int col0, int col1) {
  if (col0 > col1) return false;
  Color32* c = texels + static_cast<size_t>(mHeight - 1 - row) * mWidth;
  int cleared = 0;
  // No call inside: the compiler turns the loop into vector code.
  for (int i = col0; i <= col1; ++i) {
    cleared += c[i].a != 0;  // already clear: neither changed nor counted
    c[i].a = 0;
  }
  if (cleared == 0) return false;
  colorA += static_cast<float>(cleared);
  draginRun(cleared);
  return true;
}

void DrowLine::CheckPoint(Vec2 pScreenPos) {
  if (!candrow || !MyTex) return;
  auto local = pictureLocal(pScreenPos);
  if (!local) return;
  const float x = local->x, y = local->y;
  const int halfW = mWidth / 2, halfH = mHeight / 2;
  if (!(-halfW < x && x < halfW && -halfH < y && y < halfH)) return;
  // Held for the whole stamp: a hook that swaps the picture cannot pull the
  // texels out from under the loop.
  std::shared_ptr<engine::Texture> target = MyTex;
  Color32* texels = target->data();
  const int ix = static_cast<int>(x), iy = static_cast<int>(y), b = brushSize;
  const float bb = static_cast<float>(b) * static_cast<float>(b);
  // The disc's square, clipped to the texture (columns 0..W-1, rows 0..H-1).
  const int i0 = std::max(ix - b, -halfW), i1 = std::min(ix + b, mWidth - halfW);
  const int j0 = std::max(iy - b, -halfH), j1 = std::min(iy + b, mHeight - halfH);
  bool changed = false;
  // A texel (i, j) is in the disc when (i - x)^2 + (j - y)^2 <= b^2. In each
  // row those form one run of columns: its ends come from a square root and
  // are then settled by that same test, so rounding cannot add or drop one.
  for (int j = j0; j < j1; ++j) {
    const float dy = static_cast<float>(j) - y;
    const float dy2 = dy * dy;
    if (dy2 > bb) continue;
    auto inside = [&](int i) {
      const float dx = static_cast<float>(i) - x;
      return dx * dx + dy2 <= bb;
    };
    const float half = std::sqrt(bb - dy2);
    int lo = std::max(i0, static_cast<int>(std::ceil(x - half)));
    int hi = std::min(i1 - 1, static_cast<int>(std::floor(x + half)));
    while (lo > i0 && inside(lo - 1)) --lo;
    while (lo <= hi && !inside(lo)) ++lo;
    while (hi < i1 - 1 && inside(hi + 1)) ++hi;
    while (hi >= lo && !inside(hi)) --hi;
    changed |= clearRun(texels, j + halfH, lo + halfW, hi + halfW);
  }
  // One upload a stamp, of the rectangle it touched only.
  if (changed) target->applyRect({i0 + halfW, j0 + halfH, i1 - i0, j1 - j0});
}

void DrowLine::CheckPointCube(Vec2 pPos) {
  if (!candrow || !MyTex) return;
  auto local = pictureLocal(pPos);
  if (!local) return;
  const float x = local->x, y = local->y;
  const int halfW = mWidth / 2, halfH = mHeight / 2;
  if (!(-halfW < x && x < halfW && -halfH < y && y < halfH)) return;
  std::shared_ptr<engine::Texture> target = MyTex;
  Color32* texels = target->data();
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  // Both bounds included.
  const int i0 = std::max(ix - chang, -halfW), i1 = std::min(ix + chang, mWidth - halfW - 1);
  const int j0 = std::max(iy - kuan, -halfH), j1 = std::min(iy + kuan, mHeight - halfH - 1);
  bool changed = false;
  for (int j = j0; j <= j1; ++j) changed |= clearRun(texels, j + halfH, i0 + halfW, i1 + halfW);
  if (changed) target->applyRect({i0 + halfW, j0 + halfH, i1 - i0 + 1, j1 - j0 + 1});
}

// --- coverage ------------------------------------------------------------------------

void DrowLine::getTransparentPercent() {
  if (isEndEraser || maxColorA <= 0) return;
  float f = colorA / maxColorA * 100.f;
  // Two decimals, ties to even (the default rounding mode), kept in single precision.
  f = std::nearbyint(f * 100.f) / 100.f;
  fate = f;
  engine::logDebug("当前百分比: {}", f);
  if (fate >= rate) {
    engine::logInfo("完成");
    isEndEraser = true;
    if (engine::RawImage* image = uiTex.get()) image->object()->setActive(false);
    win();
  }
}
