// The scratch-off cover: set-up of the working copy, the smoothed stroke,
// the round stamp, the coverage timer and the two callbacks.
// Depends on the engine's UI, camera, textures, scheduler and log.
#include "painting/erase_mask.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "painting/picture_point.h"

using engine::Color32;
using engine::Engine;
using engine::Object;
using engine::Vec2;

ENGINE_REGISTER_COMPONENT(EraseMask)

namespace {

constexpr int kDefaultBrushSize = 50;
constexpr int kMaxSegments = 10;

}  // namespace

// Tick is published under the same string that invoke and cancelInvoke use, so a rename has to
// touch all of them.
void EraseMask::describe(engine::TypeBuilder<EraseMask>& t) {
  t.field("camera", &EraseMask::camera)
      .field("uiTex", &EraseMask::uiTex)
      .field("brushSize", &EraseMask::brushSize)
      .field("rate", &EraseMask::rate)
      .field("radius", &EraseMask::radius)
      .field("distance", &EraseMask::distance)
      .method("getTransparentPercent", &EraseMask::getTransparentPercent)
      .method("Tick", &EraseMask::Tick);
}

std::string EraseMask::where() const {
  return fmt::format("EraseMask on {} in scene {}", engine::logQuoted(object()->path()),
                     engine::logQuoted(Engine::get().scenes().activeName()));
}

// --- set-up ----------------------------------------------------------------------

void EraseMask::start() {
  ensureSetUp();
}

// SetTexture raises setUp_ even when it finds no picture, so later presses do not try the set-up
// again or repeat its warning.
void EraseMask::ensureSetUp() {
  if (!setUp_) SetTexture();
}

void EraseMask::checkValues() {
  checked_ = true;
  if (brushSize <= 0) {
    engine::logWarning("{}: brushSize {} must be positive; using {}", where(), brushSize,
                       kDefaultBrushSize);
    brushSize = kDefaultBrushSize;
  }
  // Written as a negation so that NaN is caught too; onDrag divides by radius.
  if (!(radius > 0)) {
    engine::logWarning("{}: radius {} must be positive; using 12", where(), radius);
    radius = 12;
  }
  if (!uiTex) uiTex.reset(getComponent<engine::RawImage>());
}

// Pending Tick calls are cancelled before anything else changes. Without an image or picture the
// method leaves MyTex null and maxColorA at 0, which makes CheckPoint and getTransparentPercent
// return at once.
void EraseMask::SetTexture(std::shared_ptr<engine::Texture> picture) {
  if (!checked_) checkValues();
  setUp_ = true;
  cancelInvoke("Tick");
  engine::RawImage* image = uiTex.get();
  if (picture) tex = std::move(picture);
  // The image's own texture is taken only while tex is unset. After a set-up the image shows the
  // working copy, so reading it again would bring back a scratched picture.
  if (!tex && image) tex = image->texture;
  if (!image || !tex) {
    engine::logWarning("{}: {}, so there is nothing to scratch", where(),
                       image ? "uiTex shows no texture" : "there is no RawImage to show the cover");
    MyTex.reset();
    mWidth = mHeight = 0;
    maxColorA = 0;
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
  maxColorA = static_cast<float>(mWidth) * static_cast<float>(mHeight);
  colorA = 0;
  fate = 0;
  isStartEraser = isEndEraser = false;
  startDraw = twoPoints = false;
  object()->setActive(true);

  const Color32* texels = MyTex->data();
  size_t opaque = 0, n = static_cast<size_t>(mWidth) * mHeight;
  // The same alpha test as in CheckPoint, so this count is the ceiling for colorA. A 100 x 100
  // cover with 50 opaque columns gives 5000 of 10000 texels, 50 percent.
  for (size_t i = 0; i < n; ++i) opaque += texels[i].a != 0;
  opaqueShare_ = n ? 100.0 * static_cast<double>(opaque) / static_cast<double>(n) : 0;
  const std::string& file = tex->path().empty() ? std::string("the cover") : tex->path();
  if (rate > opaqueShare_)
    engine::logWarning(
        "{}: rate {} is above the opaque share {:.2f} of {}, so the cover can never be "
        "scratched off",
        where(), rate, opaqueShare_, engine::logQuoted(file));
  Vec2 size = image->object()->size();
  if (std::fabs(size.x - mWidth) > 0.5f || std::fabs(size.y - mHeight) > 0.5f)
    engine::logWarning(
        "{}: {} is {}x{} texels but shown {}x{}; the stamp clears one texel per layout unit",
        where(), engine::logQuoted(file), mWidth, mHeight, size.x, size.y);
}

// --- the stroke --------------------------------------------------------------------

void EraseMask::onPointerDown(const engine::PointerEvent& e) {
  ensureSetUp();
  if (isEndEraser) return;
  startDraw = true;
  // With the control on the press point, the first curve is a straight line whose points lie at t
  // squared of the way.
  penultPos = e.position;
  // The press is the stroke's first point, so the first drag draws from
  // it: a finger that is already moving fast leaves no gap at the start.
  lastPos = e.position;
  twoPoints = true;
  CheckPoint(e.position);
  engine::logDebug("down {} {}", e.position.x, e.position.y);
}

void EraseMask::onDrag(const engine::PointerEvent& e) {
  if (isEndEraser || !startDraw) return;
  const Vec2 p = e.position;
  if (!twoPoints) {
    twoPoints = true;
    lastPos = p;
  } else if (engine::distance(lastPos, p) <= distance) {
    lastPos = p;  // too short to draw, but the stroke goes on from here
  } else {
    const float d = engine::distance(lastPos, p);
    CheckPoint(p);
    // One segment per radius pixels, rounded down: at radius 12 a move of 100 pixels gives 8, 15
    // gives 1, and 240 would give 20 but is held to 10.
    int segments = std::clamp(static_cast<int>(d / radius), 1, kMaxSegments);
    std::vector<Vec2> pts = Beizier(penultPos, lastPos, p, segments);
    for (Vec2 q : pts) CheckPoint(q);
    lastPos = p;
    // The next curve bends around the last point before the end. A single segment yields just its
    // two ends, so the older control is kept.
    if (pts.size() > 2) penultPos = pts[pts.size() - 2];
  }
  engine::logDebug("drag {} {}", p.x, p.y);
}

void EraseMask::onPointerUp(const engine::PointerEvent& e) {
  if (isEndEraser) return;
  startDraw = twoPoints = false;
  engine::logDebug("up {} {}", e.position.x, e.position.y);
}

// The parameters are not in path order: the curve leaves from mid and is only pulled towards
// start. At t = 0.25 the weights are 0.5625 for mid, 0.375 for start and 0.0625 for end.
std::vector<Vec2> EraseMask::Beizier(Vec2 start, Vec2 mid, Vec2 end, int segments) {
  std::vector<Vec2> out;
  out.reserve(static_cast<size_t>(std::max(segments, 1)) + 1);
  out.push_back(mid);
  for (int k = 1; k < segments; ++k) {
    const float t = (1.f / static_cast<float>(segments)) * static_cast<float>(k);
    const float u = 1 - t;
    out.push_back(mid * (u * u) + start * (2 * t * u) + end * (t * t));
  }
  out.push_back(end);
  return out;
}

// --- the stamp ---------------------------------------------------------------------

std::optional<Vec2> EraseMask::pictureLocal(Vec2 screenPoint) const {
  return picturePoint(uiTex.get(), camera.get(), screenPoint);
}

void EraseMask::CheckPoint(Vec2 pScreenPos) {
  if (!MyTex) return;
  auto local = pictureLocal(pScreenPos);
  if (!local) return;
  const float x = local->x, y = local->y;
  const int halfW = mWidth / 2, halfH = mHeight / 2;
  if (!(-halfW < x && x < halfW && -halfH < y && y < halfH)) return;
  // Holds the texture through the start callback below, which may call SetTexture and replace
  // MyTex before applyRect runs.
  std::shared_ptr<engine::Texture> target = MyTex;
  Color32* texels = target->data();
  const int ix = static_cast<int>(x), iy = static_cast<int>(y), b = brushSize;
  const float bb = static_cast<float>(b) * static_cast<float>(b);
  // The square around the stamp, cut to the picture, upper ends exclusive. Using mWidth - halfW
  // keeps the last column of an odd width: for 5, i runs from -2 to 2, columns 0 to 4.
  const int i0 = std::max(ix - b, -halfW), i1 = std::min(ix + b, mWidth - halfW);
  const int j0 = std::max(iy - b, -halfH), j1 = std::min(iy + b, mHeight - halfH);
  bool changed = false;
  for (int j = j0; j < j1; ++j) {
    const float dy = static_cast<float>(j) - y;
    const float dy2 = dy * dy;
    for (int i = i0; i < i1; ++i) {
      const float dx = static_cast<float>(i) - x;
      if (dx * dx + dy2 > bb) continue;
      // The texel array is indexed with rows flipped against picture coordinates: at height 600, j
      // = -300 is array row 599 and j = 299 is row 0. The applyRect call below takes the unflipped
      // row.
      Color32& c = texels[static_cast<size_t>(mHeight - 1 - (j + halfH)) * mWidth + i + halfW];
      if (c.a == 0) continue;  // already clear: neither changed nor counted
      c.a = 0;
      // Overlapping stamps count a texel once, which matters because onDrag stamps the end point
      // twice and each curve starts where the last one ended.
      colorA += 1;
      changed = true;
    }
  }
  if (!isStartEraser) {
    // Scratching begins with the first stamp inside the picture: the start
    // callback, and the coverage in this frame's delayed calls and every
    // kCoverageSeconds after.
    isStartEraser = true;
    invoke("Tick", 0);
    if (eraserStartEvent) eraserStartEvent();
  }
  if (changed) target->applyRect({i0 + halfW, j0 + halfH, i1 - i0, j1 - j0});
}

// --- coverage ----------------------------------------------------------------------

void EraseMask::Tick() {
  getTransparentPercent();
  // The measurement may have just finished the cover and cancelled Tick; without this test the
  // timer would be armed again.
  if (!isEndEraser) invoke("Tick", kCoverageSeconds);
}

void EraseMask::getTransparentPercent() {
  // The second test also keeps the division below from a zero texel count.
  if (isEndEraser || maxColorA <= 0) return;
  float f = colorA / maxColorA * 100.f;
  // Two decimals, ties to even (the default rounding mode), single precision.
  f = std::nearbyint(f * 100.f) / 100.f;
  fate = f;
  engine::logDebug("当前百分比: {}", f);
  if (fate >= rate) {
    engine::logInfo("完成");
    // The flags, timer and visibility are settled before the end callback, so a SetTexture made
    // from it is not overwritten by these lines.
    isEndEraser = true;
    startDraw = twoPoints = false;
    cancelInvoke("Tick");
    object()->setActive(false);
    if (eraserEndEvent) eraserEndEvent();
  }
}
