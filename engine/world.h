// The World: the running scene's objects, the objects kept across scene
// loads, the game clock, the scheduler, and the fixed order of one frame's
// logic. Depends on object, component and scheduler.
//
// One frame, in this order (Engine::frame drives it):
//   1. input            the frame's pointer state is fixed
//   2. clock            time += dt, frameCount + 1
//   3. scene switch     a requested (or finished background) load replaces the scene
//   4. layout           systems in Phase::Layout (canvases refit to the screen)
//   5. start            components that have not started yet, in tree order
//   6. update           every active, enabled component, in tree order
//   7. scheduler        delayed calls and routines that are due
//   8. tweens           systems in Phase::Tweens
//   9. animation        systems in Phase::Animation (armatures, animators, particles)
//  10. physics          systems in Phase::Physics
//  11. late update      every active, enabled component
//  12. end of frame     destroyed objects and components are released
//  13. render           (by the app, outside the logic step)
// Objects created during a frame start in the next one. Reparenting and
// sibling moves take effect at once; the walks of steps 5, 6 and 11 run over
// a snapshot, so they are safe to do from any step. Steps 6 and 11 share
// one snapshot, taken again only when the tree's shape has changed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/scheduler.h"

namespace engine {

struct FrameTime {
  float time = 0;       // game seconds since the app started
  float deltaTime = 0;  // seconds of the current frame
  long long frameCount = 0;
};

enum class Phase { Layout, Tweens, Animation, Physics };

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // A new object: a root of the running scene when parent is null.
  Object* createObject(std::string name, Object* parent = nullptr);
  // Roots of the running scene (kept-across-loads roots are separate).
  const std::vector<std::unique_ptr<Object>>& sceneRoots() const { return sceneRoots_; }
  const std::vector<std::unique_ptr<Object>>& keptRoots() const { return keptRoots_; }
  std::vector<Object*> allRoots() const;  // kept roots first, then the scene's

  // By plain name: the first active object of that name anywhere (tree order).
  // By path "a/b/c" (or "/a/b/c"): from a root named "a", inactive included.
  // A segment "a[i]" is the i-th of that name among its siblings (for the
  // first: among all roots, kept ones first), as Object::path writes it.
  Object* find(std::string_view nameOrPath) const;
  template <typename T>
  T* findFirst(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> findAll(bool includeInactive = false) const;

  // Marks a root to survive scene loads (an object below a root marks its root).
  void keepAcrossLoads(Object* o);
  bool isKept(const Object* o) const;
  // Destroys every object, kept ones included, at once (the engine's shutdown).
  void releaseAll();
  // Destroys every object of the running scene at once (not the kept ones).
  // Their memory goes at once too, or at the frame's end when this is called
  // from inside one of the frame's steps.
  void clearScene();
  // The same, sparing one root (a scene being built aside).
  void clearSceneExcept(Object* spare);

  Scheduler& scheduler() { return scheduler_; }
  const FrameTime& time() const { return time_; }
  void setTime(float t) { time_.time = t; }

  // Module systems stepped once a frame in their phase, in the order added.
  int addSystem(Phase phase, std::function<void(float dt)> step);
  void removeSystem(int id);

  // The frame's logic steps 2 and 4 to 12 (see the banner); the Engine adds
  // input and the scene switch.
  void advanceClock(float dt);
  void runPhase(Phase phase);
  void runStarts();
  void runUpdates();
  void runScheduler();
  void runLateUpdates();
  void endFrame();
  void step(float dt);  // everything above in order, for tests

  // While suspended, new components are not woken; resumeAwake wakes the
  // given tree (scene files: after the whole file is built).
  void suspendAwake() { ++awakeSuspended_; }
  void resumeAwake(const std::vector<Object*>& trees);
  bool awakeSuspended() const { return awakeSuspended_ > 0; }

  // Goes up whenever the tree's shape changes: an object made, moved,
  // activated, deactivated or destroyed, a component added, enabled,
  // disabled, started or destroyed. Lists drawn from the tree (what to
  // update, what to draw) are kept while it stays the same.
  uint64_t structureVersion() const { return structureVersion_; }
  void structureChanged() { ++structureVersion_; }

  // Called by Object and Component; not for game code.
  void componentAdded(Component& c);
  void activationChanged(Object& o, bool nowActive);
  void componentEnabledChanged(Component& c);
  void scheduleDestroy(Object& o, float delay);
  void scheduleDestroy(Component& c, float delay);
  void releaseNow(Object& o);           // onDisable/onDestroy and detach
  void releaseStaging(Object& holder);  // drops a loader's holder at once
  std::unique_ptr<Object> takeRoot(Object& o);
  void putRoot(std::unique_ptr<Object> o, int index = -1);
  // Moves a root among the roots of its own kind (kept or scene), clamped.
  void moveRoot(Object& o, int index);

 private:
  void wake(Component& c);
  void enable(Component& c);
  void disable(Component& c);
  void collect(std::vector<Component*>& out) const;
  const std::vector<Component*>& liveComponents();
  void flushDelayedDestroys();

  std::vector<std::unique_ptr<Object>> sceneRoots_;
  std::vector<std::unique_ptr<Object>> keptRoots_;
  std::vector<Ref<Component>> startQueue_;
  struct PendingDestroy {
    Ref<Object> object;
    Ref<Component> component;
    float due;
  };
  std::vector<PendingDestroy> delayedDestroys_;
  std::vector<Object*> pendingRelease_;  // destroyed, released at the frame's end
  std::vector<Component*> pendingComponents_;
  std::vector<std::unique_ptr<Object>> dead_;
  std::vector<std::unique_ptr<Component>> deadComponents_;
  struct System {
    int id;
    Phase phase;
    std::function<void(float)> step;
  };
  std::vector<System> systems_;
  int nextSystemId_ = 1;
  Scheduler scheduler_;
  FrameTime time_;
  int awakeSuspended_ = 0;
  int walking_ = 0;  // frame steps in progress: a scene cleared meanwhile is freed at the end
  uint64_t structureVersion_ = 0;
  // The live, started components in tree order, as of collectedAt_. A walk
  // goes through it as it was when the walk began: an update that changes
  // the tree's shape has it taken again only for the next walk.
  std::vector<Component*> snapshot_;
  uint64_t collectedAt_ = ~uint64_t{0};
};

template <typename T>
T* World::findFirst(bool includeInactive) const {
  for (Object* r : allRoots())
    if (auto* t = r->getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> World::findAll(bool includeInactive) const {
  std::vector<T*> out;
  for (Object* r : allRoots()) {
    auto v = r->getComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), v.begin(), v.end());
  }
  return out;
}

}  // namespace engine
