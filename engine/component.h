// Components: the behaviour and data attached to scene objects, with their
// life steps (awake, enable, start, update, disable, destroy), delayed calls
// by name and routines. Depends on handle, routine and the type registry.
//
// A component class declares itself with ENGINE_COMPONENT and registers, in
// its .cpp, with ENGINE_REGISTER_COMPONENT; its static describe() lists the
// fields a scene file may set and the operations callable by name:
//
//   class Spinner : public engine::Component {
//     ENGINE_COMPONENT(Spinner, engine::Component)
//    public:
//     float speed = 90;
//     static void describe(engine::TypeBuilder<Spinner>& t) { t.field("speed", &Spinner::speed); }
//    protected:
//     void update() override;
//   };
//   ENGINE_REGISTER_COMPONENT(Spinner)        // in spinner.cpp
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/handle.h"
#include "engine/routine.h"

namespace engine {

class Object;
class World;
class ComponentType;
template <typename T>
class TypeBuilder;

class Component {
 public:
  using Super = void;
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  static const ComponentType& staticType();
  virtual const ComponentType& type() const { return staticType(); }
  static void describe(TypeBuilder<Component>&) {}

  // The owning object; valid for as long as this component is alive.
  Object* object() const { return object_; }
  World& world() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return life_->destroyed; }
  // Removes this component from its object (after `delay` game seconds).
  void destroy(float delay = 0);

  // --- delayed calls by name -------------------------------------------
  // Runs the operation registered under `method` after `delay` game seconds,
  // through virtual dispatch, so a subclass's override runs in its place.
  // Runs even while this component is disabled or its object inactive;
  // dropped when the component is destroyed. An unknown name is logged.
  void invoke(std::string method, float delay);
  void cancelInvoke();  // all of this component's calls
  void cancelInvoke(std::string_view method);
  bool isInvoking(std::string_view method) const;
  // Runs a registered operation by name now; false (and a log line) if none.
  bool callMethod(std::string_view method);

  // --- routines --------------------------------------------------------
  // Starts a routine owned by this component: it runs to its first wait now
  // and is resumed by the scheduler. It stops when the object is destroyed
  // or deactivated (not when only this component is disabled).
  int startRoutine(Routine routine);
  void stopRoutine(int id);
  void stopAllRoutines();

  // Game clock and frame time, for convenience.
  float now() const;
  float deltaTime() const;

  template <typename T>
  T* getComponent() const;

  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

 protected:
  // Called once, when the object first becomes active in the hierarchy
  // (for loaded scenes: after the whole file is built and its references set).
  virtual void awake() {}
  virtual void onEnable() {}
  // Called once, before the first update; every awake of the scene has run.
  virtual void start() {}
  virtual void update() {}
  // After every update, delayed call and tween of the frame.
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

 private:
  friend class Object;
  friend class World;
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // onEnable has run and onDisable not since
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
};

}  // namespace engine

#include "engine/registry.h"

#define ENGINE_COMPONENT(Class, Base)                    \
 public:                                                 \
  using Super = Base;                                    \
  static const ::engine::ComponentType& staticType();    \
  const ::engine::ComponentType& type() const override { \
    return staticType();                                 \
  }                                                      \
                                                         \
 private:

// Registers a component class under its own name (the "type" of scene files).
#define ENGINE_REGISTER_COMPONENT(Class) ENGINE_REGISTER_COMPONENT_AS(Class, #Class)
#define ENGINE_REGISTER_COMPONENT_AS(Class, TypeName)                                \
  const ::engine::ComponentType& Class::staticType() {                               \
    static const ::engine::ComponentType& type =                                     \
        ::engine::TypeRegistry::global().define<Class>(TypeName);                    \
    return type;                                                                     \
  }                                                                                  \
  [[maybe_unused]] static const ::engine::ComponentType& engine_registered_##Class = \
      Class::staticType();
