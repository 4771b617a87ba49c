// The alpha and input switches of a whole UI branch, and the fades of that alpha.
//
// A canvas group sits on an element with a rectangle: its alpha is the rectangle's group
// alpha, so everything below fades with it. `interactable` false makes the input module
// drop pointer presses and navigation that land below it. `ignoreParentGroups` makes a group
// the last one asked: the groups above it no longer switch its branch's input off (a tutorial
// keeps the control it points at usable while the rest of the UI is locked).
#pragma once

#include <cstdint>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"

class UiRect;

class CanvasGroup : public Component {
  REFLECTED;

 public:
  bool interactable = true;
  bool ignoreParentGroups = false;

  float Alpha() const;
  void SetAlpha(float alpha);
  bool Interactable() const { return interactable; }
  void SetInteractable(bool on) { interactable = on; }

  // The number of the fade that owns this group; a new fade, deactivation or destruction
  // moves it on, which ends the fade in progress without its callback.
  uint64_t FadeTicket() const { return fade_ticket_; }
  uint64_t NextFadeTicket() { return ++fade_ticket_; }

  // Whether the branch of `object` takes input: false when a group on it or above it is
  // not interactable.
  static bool TakesInput(const SceneObject* object);
  // Whether an enabled group that ignores its parents' groups exists: presses must then be
  // offered to it even while the UI's input is locked.
  static bool AnyIgnoringParents() { return ignoringParents_ > 0; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void SetIgnoreParentGroups(bool on);

 private:
  void Count(bool on);
  static int ignoringParents_;
  bool counted_ = false;
  UiRect* Rect();
  Ref<UiRect> rect_;
  float alpha_without_rect_ = 1;
  bool alpha_pending_ = false;  // alpha_without_rect_ waits for the rectangle
  uint64_t fade_ticket_ = 0;
};

// Fades of a canvas group's alpha in unscaled time, run by the application event hub so
// that they outlive the screen that asked for them.
namespace CanvasGroupExtension {

// Starts a fade from `from` to `to` over `duration` seconds after `delay` seconds; `done`
// runs at its end unless a later fade of the same group, the group's deactivation or its
// destruction ended it first. A duration of 0, or a fade asked for once the application's
// routine runner is gone, sets the alpha and runs `done` at once.
void CrossFadeAlpha(CanvasGroup* group, float from, float to, float duration, float delay,
                    Callback<> done);
// Ends the group's fade in progress without its callback.
void CancelFade(CanvasGroup* group);
// Whether the fade that took `ticket` has been ended: the group is gone, or a later fade, a
// cancel or the group's deactivation took the group over.
bool IsCanceled(const CanvasGroup* group, uint64_t ticket);

}  // namespace CanvasGroupExtension
