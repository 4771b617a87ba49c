#pragma once

// The lock that UIManager::LockInput hands out: while any is held the UI takes no input, and the
// last unlock turns it on again. Holders that only keep and release a lock need no more than
// this header. Main thread only.

#include <string>

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class UIManager;

// One input lock. Unlock it once; a lock dropped by ClearInputLocks unlocks silently.
class InputLock : public Object {
  REFLECTED;

 public:
  InputLock() = default;
  InputLock(UIManager* manager, int index);
  ~InputLock() override;

  void Unlock();
  bool IsValid() const;
  void UnlockByException();
  std::string LockName() const { return "InputLock" + std::to_string(lockIndex_); }
  int LockIndex() const { return lockIndex_; }

 private:
  friend class UIManager;
  Ref<UIManager> uiManager_;
  int lockIndex_ = 0;
  bool unlockedByException_ = false;
};
