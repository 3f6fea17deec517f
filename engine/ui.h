// The UI layer: canvases that fit the screen, graphics drawn in tree order
// (images and raw images here, texts in text.h), buttons, hit testing and
// pointer events. Depends on component, draw_list, camera and engine.
//
// A canvas root is a UI object (RectLayout) at the top of a tree of UI
// objects. In "camera" mode it fills the main camera's view planeDistance
// in front of it and is drawn at that depth among world objects; in
// "overlay" mode it maps straight onto the screen and is drawn after
// everything else. Its rectangle always measures screen / scaleFactor in
// reference units, so a 1080x1920 layout keeps its look on other screens.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/canvas_fit.h"
#include "engine/component.h"
#include "engine/draw_list.h"
#include "engine/object.h"

namespace engine {

enum class CanvasRenderMode { Camera, Overlay };
enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
enum class ButtonTransition { None, ColorTint };

}  // namespace engine

ENGINE_ENUM(engine::CanvasRenderMode, "camera", "overlay")
ENGINE_ENUM(engine::ImageType, "simple", "filled")
ENGINE_ENUM(engine::FillMethod, "horizontal", "vertical", "radial360")
ENGINE_ENUM(engine::ButtonTransition, "none", "colorTint")

namespace engine {

class Engine;
class Graphic;

// --- canvases ------------------------------------------------------------

class Canvas : public Component {
  ENGINE_COMPONENT(Canvas, Component)
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::Camera;
  float planeDistance = 100;  // camera mode: world units in front of the camera
  int sortingOrder = 0;       // among canvases at the same depth: higher on top
  static void describe(TypeBuilder<Canvas>& t);

  // Sizes, places and scales the canvas object to the screen now. Only a
  // root canvas fits itself; one below another canvas is a plain part of
  // that canvas's tree. The UI system calls this every frame.
  void refit();
  // Reference units to screen pixels, as of the last refit.
  float scaleFactor() const { return scaleFactor_; }
  bool isRoot() const;
  bool overlay() const { return renderMode == CanvasRenderMode::Overlay; }
  // The view its elements are drawn and hit-tested in.
  View view(Engine& engine) const;
  // The depth its graphics are drawn at: the canvas's world z, or below
  // every depth for an overlay canvas.
  float drawDepth() const;

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  float scaleFactor_ = 1;
};

// The depth given to overlay canvases: drawn after everything else.
inline constexpr float kOverlayDepth = -3.0e38f;

class CanvasScaler : public Component {
  ENGINE_COMPONENT(CanvasScaler, Component)
 public:
  Vec2 referenceResolution{1080, 1920};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
  float matchWidthOrHeight = 0;  // 0: match the width, 1: the height
  static void describe(TypeBuilder<CanvasScaler>& t);

  // Screen pixels per reference unit on a screen of this size. "expand"
  // keeps the whole reference area on screen (the smaller ratio), "shrink"
  // fills the screen with it (the larger), matchWidthOrHeight blends the
  // two ratios logarithmically.
  float scaleFactorFor(int screenWidth, int screenHeight) const;

 protected:
  void onEnable() override;
  void onDisable() override;
};

// The outermost enabled canvas on or above `o`, or null.
Canvas* canvasOf(const Object& o);
// The view `o` is drawn in: its canvas's view, else the main view.
View viewOf(Engine& engine, const Object& o);

// The point of `o`'s local plane (z = 0) under a screen point, in its local
// units relative to its pivot: the inverse of its world matrix, so rotated,
// scaled and tilted elements work. Empty when the plane is seen edge-on.
std::optional<Vec2> screenToLocal(const Object& o, Vec2 screenPoint, const View& view);
// Whether the screen point falls inside the UI object's rectangle.
bool containsScreenPoint(const Object& o, Vec2 screenPoint, const View& view);

// --- graphics ------------------------------------------------------------

// A UI element that draws: drawn by its canvas in tree order, later
// siblings and children on top; not drawn outside a canvas.
class Graphic : public Component, public Drawable {
  ENGINE_COMPONENT(Graphic, Component)
 public:
  Color color = Color::white();
  bool raycastTarget = true;  // false: pointers pass through it
  static void describe(TypeBuilder<Graphic>& t);

  // A multiplier over `color` owned by the element's control (a button's
  // pressed tint), kept apart so it never fights a tween of `color`.
  Color stateTint() const { return stateTint_; }
  void setStateTint(Color c) { stateTint_ = c; }
  Color drawColor() const { return color * stateTint_; }

 protected:
  // Texture coordinates of a rectangle's bottom-left and top-right corners
  // (uv in SDL's convention: v runs down the texture).
  struct UvBox {
    Vec2 bottomLeft{0, 1};
    Vec2 topRight{1, 0};
  };
  static UvBox uvOf(const Sprite& sprite);
  // A convex polygon in local units, fanned from its first point; texture
  // coordinates are `box` spread linearly over `frame`.
  void addPolygon(DrawContext& ctx, const std::shared_ptr<Texture>& texture,
                  const std::vector<Vec2>& points, Rect frame, UvBox box, Color color) const;
  void addRect(DrawContext& ctx, const std::shared_ptr<Texture>& texture, Rect r, UvBox box,
               Color color) const;

 private:
  Color stateTint_ = Color::white();
};

// A sprite stretched over the rectangle, or a plain coloured rectangle
// without one; "filled" shows only fillAmount of it.
class Image : public Graphic {
  ENGINE_COMPONENT(Image, Graphic)
 public:
  std::shared_ptr<Sprite> sprite;
  // Not "type": that key of a scene file's component names its class.
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top;
  // radial360: 0 bottom, 1 right, 2 top, 3 left (filling clockwise).
  int fillOrigin = 0;
  float fillAmount = 1;         // clamped to [0, 1] when drawn
  bool preserveAspect = false;  // fit the sprite inside the rectangle, aligned by the pivot
  static void describe(TypeBuilder<Image>& t);

  // Sizes the rectangle to the sprite's native size (no-op without one).
  void setNativeSize();
  void draw(DrawContext& ctx) override;
};

// A texture (often a live one being painted) over the rectangle. uvPosition
// and uvSize choose the part shown, in texture fractions from the bottom left.
class RawImage : public Graphic {
  ENGINE_COMPONENT(RawImage, Graphic)
 public:
  std::shared_ptr<Texture> texture;
  Vec2 uvPosition{0, 0};
  Vec2 uvSize{1, 1};
  static void describe(TypeBuilder<RawImage>& t);
  void draw(DrawContext& ctx) override;
};

// --- pointer events ------------------------------------------------------

struct PointerEvent {
  Vec2 position;       // screen pixels
  Vec2 delta;          // since the previous event of this press
  Vec2 pressPosition;  // where the press began
  int pointerId = -1;  // -1: the mouse; else the touch's id
  // The topmost element under the pointer (null over nothing).
  Object* hit = nullptr;
  bool canceled = false;  // an up from a cancelled touch
};

// A component that also derives from PointerHandler receives the pointer:
// down when a press begins over it or a descendant (the nearest handler at
// or above the topmost element under the pointer gets it); drag and up go
// to whatever got the down; click follows an up over that same handler.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void onPointerDown(const PointerEvent&) {}
  virtual void onDrag(const PointerEvent&) {}
  virtual void onPointerUp(const PointerEvent&) {}
  virtual void onPointerClick(const PointerEvent&) {}
};

class Button : public Component, public PointerHandler {
  ENGINE_COMPONENT(Button, Component)
 public:
  bool interactable = true;
  ButtonTransition transition = ButtonTransition::ColorTint;
  Ref<Graphic> targetGraphic;  // tinted; the Graphic on this object when unset
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  // Called on every click, in order.
  std::vector<std::function<void()>> onClick;
  // A scene's way to react: the registered operation onClickMethod of
  // onClickTarget (or of another component on its object that has it).
  Ref<Component> onClickTarget;
  std::string onClickMethod;
  static void describe(TypeBuilder<Button>& t);

  void addListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
  // Runs the listeners and the scene's call, as a tap would (when interactable).
  void click();
  bool pressed() const { return pressed_; }

  void onPointerDown(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  void onPointerClick(const PointerEvent& e) override;

 protected:
  void awake() override;
  void update() override;
  void onDisable() override;

 private:
  void applyTint();
  bool pressed_ = false;  // a press that began on this button is held
  bool inside_ = false;   // ...and the pointer is over it now
};

// Finds what is under a screen point in its canvas. Without one, a canvas
// takes no pointer input (pictures only).
class GraphicRaycaster : public Component {
  ENGINE_COMPONENT(GraphicRaycaster, Component)
 public:
  // Every active, enabled Graphic with raycastTarget below this canvas
  // whose rectangle holds the point, topmost first.
  std::vector<Graphic*> raycast(Vec2 screenPoint) const;
};

// The engine's UI state (Engine::service<UiSystem>()): the live canvases,
// refitted every frame in the layout phase, then the pointer's events.
class UiSystem {
 public:
  explicit UiSystem(Engine& engine);
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // Every hit element across canvases with a raycaster, topmost first:
  // overlay canvases (higher sortingOrder first), then camera canvases
  // nearest first, then by sortingOrder, then later in tree order first.
  std::vector<Graphic*> raycastAll(Vec2 screenPoint) const;
  bool overUi(Vec2 screenPoint) const { return !raycastAll(screenPoint).empty(); }

  // The frame's layout step, both parts in this order.
  void refitCanvases();
  void processPointer();

  // The object whose handlers got the current press's down, or null.
  Object* pressedObject() const { return press_.active ? press_.target.get() : nullptr; }
  // The live root canvases, in the order they were enabled.
  std::vector<Canvas*> rootCanvases() const;
  bool anySortingOrder() const;  // some live canvas has a sortingOrder other than 0

  // For Canvas only.
  void addCanvas(Canvas* c) { canvases_.push_back(c); }
  void removeCanvas(Canvas* c) { std::erase(canvases_, c); }

 private:
  enum class Stage { Down, Drag, Up, Click };
  void beginPress(Vec2 p, int id);
  void movePress(Vec2 p);
  void endPress(Vec2 p, bool canceled);
  Object* handlerAt(Vec2 p, Object** hit) const;
  void deliver(Object* target, Stage stage, const PointerEvent& e);

  Engine& engine_;
  std::vector<Canvas*> canvases_;
  struct Press {
    bool active = false;
    int id = -1;
    Ref<Object> target;
    Vec2 pressPosition, last;
  } press_;
};

}  // namespace engine
