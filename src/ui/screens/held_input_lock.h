#pragma once

// A lock that a screen, widget or service keeps as a member while an animation or a request of
// its own runs. It reads like the lock it holds (assign one, test it, unlock it through ->), but
// assigning another or nothing lets the held lock go, and so does its owner going: a screen
// closed or destroyed in the middle never leaves the UI held.
//
// A screen switched off (hidden under a whole-view screen, or put out of sight from under a
// popup) stops its parts' routines, and their animations stand still: a lock waiting for their
// end would hold the screen on top for good. A lock taken with TakeWhileOn for a part of a screen
// goes when the screen manager switches that screen off (held_input_locks::LetGoWithin); its
// holder's later release is silent.

#include <cstddef>
#include <source_location>

#include "engine/runtime/object.h"
#include "ui/screens/input_lock.h"

class Component;
class SceneObject;
class UIManager;

class HeldInputLock {
 public:
  HeldInputLock() = default;
  HeldInputLock(const HeldInputLock&) = delete;
  HeldInputLock& operator=(const HeldInputLock&) = delete;
  ~HeldInputLock() { Release(); }

  HeldInputLock& operator=(Ptr<InputLock> lock) {
    if (lock.get() != lock_.get()) Release();
    lock_ = std::move(lock);
    return *this;
  }
  HeldInputLock& operator=(std::nullptr_t) {
    Release();
    return *this;
  }

  // Lets the held lock go and takes a new one from `manager` (none without a manager).
  void Take(UIManager* manager, std::source_location where = std::source_location::current());
  // The same for a lock around `owner`'s own animation, routine or wait, which its screen's
  // switching off stops: the lock goes then, too.
  void TakeWhileOn(UIManager* manager, const Component* owner,
                   std::source_location where = std::source_location::current());
  void Release() {
    if (lock_ && lock_->IsValid()) lock_->Unlock();
    lock_ = nullptr;
  }
  // Hands the lock over without letting it go.
  Ptr<InputLock> Pass() { return std::move(lock_); }

  bool Held() const { return lock_ && lock_->IsValid(); }
  explicit operator bool() const { return static_cast<bool>(lock_); }
  bool operator==(std::nullptr_t) const { return !lock_; }
  InputLock* operator->() const { return lock_.get(); }
  InputLock* get() const { return lock_.get(); }

 private:
  Ptr<InputLock> lock_;
};

namespace held_input_locks {
// Lets go of the locks taken with TakeWhileOn for parts of `screen`, which is being switched off;
// the input comes back once no other lock is held.
void LetGoWithin(const SceneObject* screen);
}  // namespace held_input_locks
