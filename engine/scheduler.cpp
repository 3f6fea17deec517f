// Delayed calls by name and routines, stepped once a frame.
#include "engine/scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/object.h"

namespace engine {

// Holds two kinds of pending work for components, method calls by name and routines, and runs both
// from step(). A call waits in calls_ until its absolute due time; step() then moves it to
// dueNow_, sorts by time and runs it. A routine runs at once up to its first wait, then sits in
// routines_, where step() resumes it and park() records each new wait. Stopping a routine only
// nulls its ownerRaw; the entry is erased at once between steps, otherwise when the step ends.
void Scheduler::callAfter(Component& c, std::string method, float dueTime) {
  calls_.push_back({Ref<Component>(&c), &c, std::move(method), dueTime, order_++});
}

void Scheduler::cancelCalls(const Component& c) {
  std::erase_if(calls_, [&](const Call& k) { return k.owner == &c; });
  // Calls in dueNow_ can't be erased, because step() may be walking that list by index; an empty
  // target makes it skip them.
  for (Call& k : dueNow_)
    if (k.owner == &c) k.target.reset();
}

void Scheduler::cancelCalls(const Component& c, std::string_view method) {
  std::erase_if(calls_, [&](const Call& k) { return k.owner == &c && k.method == method; });
  for (Call& k : dueNow_)
    if (k.owner == &c && k.method == method) k.target.reset();
}

// Looks only at calls still waiting: one already taken out by the running step no longer counts,
// nor does one whose component is gone.
bool Scheduler::hasCall(const Component& c, std::string_view method) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& k) {
    return k.owner == &c && k.method == method && k.target;
  });
}

void Scheduler::park(Running& r, float now) {
  auto& p = r.routine.promise();
  r.nextFrame = false;
  switch (p.kind) {
    case Routine::WaitKind::Seconds:
      if (p.seconds > 0) {
        r.due = now + p.seconds;
        break;
      }
      // A wait of zero or less becomes a one-frame wait. The kind itself has to change because
      // step() chooses its test by it and would otherwise compare against a due time that was
      // never set for this wait.
      p.kind = Routine::WaitKind::Frame;
      [[fallthrough]];
    case Routine::WaitKind::Frame:
    case Routine::WaitKind::None:
      r.nextFrame = true;
      break;
    case Routine::WaitKind::Until:
      break;
  }
  // Ready from the step after the one in which it parked.
  r.startedFrame = stepping_ ? step_ : step_ + 1;
}

// `e` must hold an exception, since it is rethrown here to get at its text. A null owner is
// allowed and is logged as "a component".
void reportComponentFailure(const Component* owner, std::string_view what, std::exception_ptr e,
                            bool once) {
  std::string who =
      owner ? fmt::format("{} on \"{}\"", owner->type().name(), owner->name()) : "a component";
  std::string line;
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    line = fmt::format("{}: {} failed: {}", who, what, ex.what());
  } catch (...) {
    line = fmt::format("{}: {} failed", who, what);
  }
  if (once)
    logErrorOnce(line);
  else
    logError("{}", line);
}

namespace {
void reportError(Routine& r, const Component* owner) {
  if (auto e = r.promise().error) reportComponentFailure(owner, "a routine", e);
}
}  // namespace

int Scheduler::startRoutine(Component& c, Routine routine, float now) {
  if (!routine.valid()) return 0;
  routine.resume();
  if (routine.done()) {
    reportError(routine, &c);
    return 0;
  }
  // Listed only after its first run, so routines started during that run come earlier in the list
  // and have lower ids. Ids begin at 1, which leaves 0 free to mean that nothing is waiting.
  Running r{nextRoutineId_++, Ref<Component>(&c), &c, std::move(routine)};
  park(r, now);
  routines_.push_back(std::move(r));
  return routines_.back().id;
}

void Scheduler::stopRoutine(int id) {
  for (auto& r : routines_)
    if (r.id == id) r.ownerRaw = nullptr;  // finished; dropped at the next compaction
  // Erasing during a step would shift the indices its loop relies on, and could destroy the very
  // routine that is calling this.
  if (!stepping_) std::erase_if(routines_, [](const Running& r) { return !r.ownerRaw; });
}

void Scheduler::stopRoutines(const Component& c) {
  for (auto& r : routines_)
    if (r.ownerRaw == &c) r.ownerRaw = nullptr;
  if (!stepping_) std::erase_if(routines_, [](const Running& r) { return !r.ownerRaw; });
}

void Scheduler::stopRoutinesOf(const Object& o) {
  // A routine whose component is gone can't be asked for its object, so it is ended here whichever
  // object it belonged to.
  for (auto& r : routines_)
    if (r.ownerRaw && (!r.owner || r.owner->object() == &o)) r.ownerRaw = nullptr;
  if (!stepping_) std::erase_if(routines_, [](const Running& r) { return !r.ownerRaw; });
}

void Scheduler::step(float now) {
  ++step_;
  stepping_ = true;
  // Delayed calls: take out what is due, in due order, then run it; calls
  // scheduled by these wait for the next frame, and one that an earlier
  // call cancels is dropped.
  dueNow_.clear();
  uint64_t limit = order_;
  for (auto it = calls_.begin(); it != calls_.end();) {
    // Calls of destroyed components are dropped here even if they are not yet due.
    if (!it->target) {
      it = calls_.erase(it);
    } else if (it->due <= now && it->order < limit) {
      dueNow_.push_back(std::move(*it));
      it = calls_.erase(it);
    } else {
      ++it;
    }
  }
  // calls_ is in scheduling order and the sort is stable, so due times 2.0, 1.5, 2.0 run as 1.5,
  // then the first 2.0, then the second.
  std::stable_sort(dueNow_.begin(), dueNow_.end(),
                   [](const Call& a, const Call& b) { return a.due < b.due; });
  for (size_t i = 0; i < dueNow_.size(); ++i) {
    Component* target = dueNow_[i].target.get();
    if (!target) continue;
    try {
      target->callMethod(dueNow_[i].method);
    } catch (...) {
      reportComponentFailure(target, "the delayed call \"" + dueNow_[i].method + "\"",
                             std::current_exception());
    }
  }
  dueNow_.clear();

  // Routines: resume those whose wait is over, while their object is active.
  size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    Running* r = &routines_[i];
    if (!r->ownerRaw) continue;
    Component* owner = r->owner.get();
    if (!owner || !owner->object()->activeInHierarchy()) {
      r->ownerRaw = nullptr;
      continue;
    }
    bool ready = false;
    auto& p = r->routine.promise();
    switch (p.kind) {
      case Routine::WaitKind::Seconds:
        // With a 0.5 wait parked at 10.0, due is 10.5: a step at 10.4 passes it by and one at 10.6
        // resumes it. Another 0.5 wait then counts from 10.6, not 10.5.
        ready = now >= r->due;
        break;
      case Routine::WaitKind::Until:
        try {
          ready = !p.until || p.until();
        } catch (...) {
          reportComponentFailure(owner, "the wait condition of a routine",
                                 std::current_exception());
          // Indexed afresh because the condition may have grown the list before throwing, leaving
          // `r` dangling.
          routines_[i].ownerRaw = nullptr;
          continue;
        }
        r = &routines_[i];  // the condition may have started routines and moved the list
        break;
      default:
        // Started between steps 5 and 6, a routine has startedFrame 6, so step 6 leaves it and
        // step 7 resumes it; one parked during step 6 gets the same.
        ready = r->startedFrame < step_;
        break;
    }
    if (!ready) continue;
    Routine* routine = &r->routine;
    bool more = routine->resume();
    r = &routines_[i];  // resuming may have started routines and moved the list
    if (!more) {
      reportError(r->routine, r->ownerRaw);
      r->ownerRaw = nullptr;
    } else {
      park(*r, now);
    }
  }
  stepping_ = false;
  std::erase_if(routines_, [](const Running& r) { return !r.ownerRaw; });
}

// The counters are not reset, so an id handed out earlier never comes to name a newer routine.
void Scheduler::clear() {
  calls_.clear();
  dueNow_.clear();
  routines_.clear();
}

}  // namespace engine
