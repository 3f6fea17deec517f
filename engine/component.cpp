// Component life steps, delayed calls by name and routines.
#include "engine/component.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/world.h"

namespace engine {

const ComponentType& Component::staticType() {
  // The function-local static runs define() on the first call only, and later calls return the
  // same reference.
  static const ComponentType& type = TypeRegistry::global().define<Component>("Component");
  return type;
}

World& Component::world() const {
  return object_->world();
}
const std::string& Component::name() const {
  return object_->name();
}

// The flag is stored before the world is told, so its handlers already read the new value. Setting
// the same value again notifies nobody, and without an owning object only the flag changes.
void Component::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (!object_) return;
  object_->world().structureChanged();
  object_->world().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed() && object_ && object_->activeInHierarchy();
}

void Component::destroy(float delay) {
  if (destroyed() || !object_) return;
  object_->world().scheduleDestroy(*this, delay);
}

void Component::invoke(std::string method, float delay) {
  if (destroyed()) return;
  // Checking the name here reports an unknown one at the call instead of after the delay.
  if (!type().findMethod(method)) {
    logError("{} on \"{}\" has no operation \"{}\" to call later", type().name(), name(), method);
    return;
  }
  // The scheduler gets an absolute game time: at now() 12 with a delay of 0.5 the call is due at
  // 12.5.
  world().scheduler().callAfter(*this, std::move(method), now() + delay);
}

void Component::cancelInvoke() {
  world().scheduler().cancelCalls(*this);
}
void Component::cancelInvoke(std::string_view method) {
  world().scheduler().cancelCalls(*this, method);
}
bool Component::isInvoking(std::string_view method) const {
  return world().scheduler().hasCall(*this, method);
}

bool Component::callMethod(std::string_view method) {
  const MethodInfo* m = type().findMethod(method);
  if (!m) {
    logError("{} on \"{}\" has no operation \"{}\"", type().name(), name(), method);
    return false;
  }
  m->call(*this);
  return true;
}

int Component::startRoutine(Routine routine) {
  // The test is on the object's activity, not on enabled_, so a disabled component on an active
  // object can still start one. A refusal returns 0.
  if (destroyed() || !object_->activeInHierarchy()) {
    logWarning("a routine cannot start on inactive \"{}\"", name());
    return 0;
  }
  return world().scheduler().startRoutine(*this, std::move(routine), now());
}

// The id alone picks the routine; this component is not passed, unlike in stopAllRoutines().
void Component::stopRoutine(int id) {
  world().scheduler().stopRoutine(id);
}
void Component::stopAllRoutines() {
  world().scheduler().stopRoutines(*this);
}

float Component::now() const {
  return world().time().time;
}
float Component::deltaTime() const {
  return world().time().deltaTime;
}

}  // namespace engine
