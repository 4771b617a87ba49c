#pragma once

// A lock that a screen, widget or service keeps as a member while an animation or a request of
// its own runs. It reads like the lock it holds (assign one, test it, unlock it through ->), but
// assigning another or nothing lets the held lock go, and so does its owner going: a screen
// closed or destroyed in the middle never leaves the UI held.

#include <cstddef>
#include <source_location>

#include "engine/runtime/object.h"
#include "ui/screens/input_lock.h"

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
