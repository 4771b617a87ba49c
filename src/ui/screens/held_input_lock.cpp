/*
 * Keeps a list, shared by all holders, of the locks tied to a part of a screen, so that switching
 * the screen off can release them without knowing their holders. TakeWhileOn adds entries,
 * LetGoWithin takes out those below the given screen, and both first drop entries whose lock is
 * gone or released.
 */
#include "ui/screens/held_input_lock.h"

#include <utility>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/scene_object.h"
#include "ui/screens/ui_manager.h"

namespace {
// The locks taken while their part's screen is on, with the part each was taken for.
struct WhileOn {
  Ref<InputLock> lock;
  Ref<SceneObject> part;
  Ref<UIManager> manager;
};
std::vector<WhileOn>& LocksWhileOn() {
  static std::vector<WhileOn> locks;
  return locks;
}
void ForgetReleased() {
  std::erase_if(LocksWhileOn(), [](const WhileOn& w) { return !w.lock || !w.lock->IsValid(); });
}
// The root counts as within itself. A null object is within nothing, so a destroyed part matches
// no screen.
bool IsWithin(const SceneObject* object, const SceneObject* root) {
  for (const SceneObject* o = object; o; o = o->Parent())
    if (o == root) return true;
  return false;
}
}  // namespace

void HeldInputLock::Take(UIManager* manager, std::source_location where) {
  Release();
  if (manager) lock_ = manager->LockInput(where);
}

void HeldInputLock::TakeWhileOn(UIManager* manager, const Component* owner,
                                std::source_location where) {
  // Passes the place on explicitly; the default argument would name this line instead of the
  // caller's.
  Take(manager, where);
  ForgetReleased();
  if (lock_ && owner && owner->GameObject())
    LocksWhileOn().push_back({lock_.get(), owner->GameObject(), manager});
}

namespace held_input_locks {

void LetGoWithin(const SceneObject* screen) {
  ForgetReleased();
  if (!screen) return;
  // Matching entries leave the shared list before any lock is released, so nothing that runs
  // during a release can disturb the walk over it.
  std::vector<WhileOn> within;
  std::erase_if(LocksWhileOn(), [&](const WhileOn& w) {
    if (!IsWithin(w.part.get(), screen)) return false;
    within.push_back(w);
    return true;
  });
  for (WhileOn& w : within) {
    if (InputLock* lock = w.lock.get()) lock->UnlockByException();
    UIManager* manager = w.manager.get();
    // A lock still held elsewhere keeps the count above zero, and the input stays off.
    if (manager && manager->InputLockCount() == 0) manager->SetIsInputEnabled(true);
  }
}

}  // namespace held_input_locks
