// Weak handles to things that can disappear: scene objects and components.
// Depends on nothing. Everything a game keeps across frames (a piece, a
// target, the controller) is held as a Ref, never as a raw pointer.
#pragma once

#include <memory>

namespace engine {

// The liveness token each object and component owns. A Ref shares it, so it
// can tell that its target is gone without touching freed memory.
struct LifeToken {
  bool destroyed = false;  // set at destroy time; the memory goes at the frame's end
};

// Returns null once the target is destroyed (even before its memory is
// released at the end of the frame). Keep the Ref, not the pointer.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { reset(target); }
  template <typename U>
  Ref(const Ref<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

  void reset(T* target = nullptr) {
    ptr_ = target;
    life_ = target ? target->lifeToken() : std::weak_ptr<LifeToken>{};
  }
  T* get() const {
    if (!ptr_) return nullptr;
    auto life = life_.lock();
    return life && !life->destroyed ? ptr_ : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  // The raw pointer, alive or not; only for identity (remapping copies).
  T* unsafeRaw() const { return ptr_; }

 private:
  template <typename U>
  friend class Ref;
  T* ptr_ = nullptr;
  std::weak_ptr<LifeToken> life_;
};

}  // namespace engine
