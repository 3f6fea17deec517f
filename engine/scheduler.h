// Delayed calls of a component's operation by name, and routines. Depends
// on component, routine and the registry. Owned by the World, stepped once a
// frame after the per-frame steps.
//
// What happens to pending work:
//  - a delayed call runs while its component exists, even when the component
//    is disabled or its object inactive; it is dropped when the component is
//    destroyed, or with cancelInvoke.
//  - a routine is resumed only while its object is active; deactivating or
//    destroying the object ends the routine for good (it never resumes).
//  - work due at the same time runs in the order it was scheduled; work
//    scheduled while the scheduler runs waits for the next frame.
//  - a delayed call or a routine (its body or its wait condition) that
//    throws is logged once, naming the component and its object, and
//    dropped; the rest of the step and the frame go on.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "engine/handle.h"
#include "engine/routine.h"

namespace engine {

class Component;
class Object;

// One error line for work of a component that threw: naming the
// component's class, its object and `what` failed, with the exception's
// text. With `once`, the same line is written only the first time (for
// hooks that run every frame). The failed work is the caller's to drop.
void reportComponentFailure(const Component* owner, std::string_view what, std::exception_ptr e,
                            bool once = false);

class Scheduler {
 public:
  void callAfter(Component& c, std::string method, float dueTime);
  void cancelCalls(const Component& c);
  void cancelCalls(const Component& c, std::string_view method);
  bool hasCall(const Component& c, std::string_view method) const;

  // Runs the routine to its first wait now; returns its id (0 if it finished at once).
  int startRoutine(Component& c, Routine routine, float now);
  void stopRoutine(int id);
  void stopRoutines(const Component& c);
  // Ends every routine run by components of this object (not its children).
  void stopRoutinesOf(const Object& o);
  size_t routineCount() const { return routines_.size(); }
  size_t callCount() const { return calls_.size(); }

  // Runs every delayed call and routine that is due at `now`.
  void step(float now);
  void clear();

 private:
  struct Call {
    Ref<Component> target;
    const Component* owner;  // identity for cancelling, never dereferenced
    std::string method;
    float due;
    uint64_t order;
  };
  struct Running {
    int id;
    Ref<Component> owner;
    const Component* ownerRaw;
    Routine routine;
    float due = 0;  // for WaitSeconds
    bool nextFrame = false;
    uint64_t startedFrame = 0;
  };
  void park(Running& r, float now);

  std::vector<Call> calls_;
  std::vector<Call> dueNow_;  // taken out by the running step; cancelling still reaches them
  std::vector<Running> routines_;
  uint64_t order_ = 0;
  uint64_t step_ = 0;
  int nextRoutineId_ = 1;
  bool stepping_ = false;
};

}  // namespace engine
