/*
 * Applies alpha and input switches to a UI branch and runs timed fades of that alpha. The alpha
 * lives in the rectangle, with a local copy only until one is found. Fades run as routines outside
 * the group and hold a ticket number; moving the group's number on is what stops them. A shared
 * counter tracks the active groups that ignore their parents.
 */
#include "ui/canvas/canvas_group.h"

#include <algorithm>

#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_rect.h"

REFLECT(CanvasGroup, Component, FIELD(interactable), FIELD(ignoreParentGroups), PROPERTY(Alpha));

int CanvasGroup::ignoringParents_ = 0;

UiRect* CanvasGroup::Rect() {
  if (!rect_) {
    rect_ = GetComponent<UiRect>();
    // An alpha set before the group met its rectangle (a template sets a component's fields
    // before attaching it) becomes the rectangle's, or the template's alpha would be lost.
    if (UiRect* r = rect_.get(); r && alpha_pending_) {
      alpha_pending_ = false;
      r->SetAlpha(alpha_without_rect_);
    }
  }
  return rect_.get();
}

// Even a read may find the rectangle for the first time and hand it the pending alpha, hence the
// const_cast.
float CanvasGroup::Alpha() const {
  UiRect* r = const_cast<CanvasGroup*>(this)->Rect();
  return r ? r->Alpha() : alpha_without_rect_;
}

void CanvasGroup::SetAlpha(float alpha) {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  if (UiRect* r = Rect()) {
    r->SetAlpha(alpha);
  } else {
    alpha_without_rect_ = alpha;
    alpha_pending_ = true;
  }
}

// Walks upwards, so the nearest enabled group decides first: an interactable group that ignores
// its parents returns true even below a switched-off root. With no group at all the answer is
// true.
bool CanvasGroup::TakesInput(const SceneObject* object) {
  for (const SceneObject* o = object; o; o = o->Parent()) {
    auto* g = o->GetComponent<CanvasGroup>();
    if (!g || !g->Enabled()) continue;
    if (!g->interactable) return false;
    if (g->ignoreParentGroups) return true;
  }
  return true;
}

void CanvasGroup::Count(bool on) {
  // Each group counts at most once, so OnDisable followed by OnDestroy subtracts a single time.
  if (on == counted_) return;
  counted_ = on;
  ignoringParents_ += on ? 1 : -1;
}

void CanvasGroup::SetIgnoreParentGroups(bool on) {
  ignoreParentGroups = on;
  // An inactive group only stores the flag here; OnEnable counts it later.
  Count(on && Enabled() && GameObject() && GameObject()->ActiveInHierarchy());
}

void CanvasGroup::Awake() {
  Rect();
}

void CanvasGroup::OnEnable() {
  Count(ignoreParentGroups);
}

void CanvasGroup::OnDisable() {
  ++fade_ticket_;
  Count(false);
}

void CanvasGroup::OnDestroy() {
  ++fade_ticket_;
  Count(false);
}

namespace CanvasGroupExtension {

bool IsCanceled(const CanvasGroup* group, uint64_t ticket) {
  return !group || group->FadeTicket() != ticket;
}

namespace {

Routine FadeAlpha(Ref<CanvasGroup> group, uint64_t ticket, float from, float to, float duration,
                  float delay, Callback<> done) {
  if (delay > 0) co_await Seconds{delay};
  // The group may be destroyed or taken over during any wait, so the ticket is checked before the
  // group is touched again.
  if (IsCanceled(group.get(), ticket)) co_return;
  group->SetAlpha(from);
  float elapsed = 0;
  while (elapsed < duration) {
    co_await NextFrame{};
    if (IsCanceled(group.get(), ticket)) co_return;
    Runtime* rt = Runtime::Current();
    // Without a runtime there is no frame time, so the whole duration is added and the loop ends.
    elapsed += rt ? static_cast<float>(rt->UnscaledDeltaTime()) : duration;
    // Fading 1 to 0 over 0.5 s, an elapsed 0.2 s gives t 0.4 and alpha 0.6.
    float t = std::min(1.0f, elapsed / duration);
    group->SetAlpha(from + (to - from) * t);
  }
  if (IsCanceled(group.get(), ticket)) co_return;
  group->SetAlpha(to);
  done.Fire();
}

}  // namespace

void CrossFadeAlpha(CanvasGroup* group, float from, float to, float duration, float delay,
                    Callback<> done) {
  if (!group) return;
  // Taken before the immediate path too, so a running fade cannot overwrite the alpha set there.
  uint64_t ticket = group->NextFadeTicket();
  if (duration <= 0 && delay <= 0) {
    group->SetAlpha(to);
    done.Fire();
    return;
  }
  Ptr<ApplicationEventDispatcher> hub = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  if (!hub->StartCoroutine(FadeAlpha(group, ticket, from, to, duration, delay, done))) {
    // Without the hub (the application is closing) the fade ends at once, and finished: the
    // caller's callback still runs, or a screen waiting on it would keep its input lock.
    group->SetAlpha(to);
    done.Fire();
  }
}

void CancelFade(CanvasGroup* group) {
  if (group) group->NextFadeTicket();
}

}  // namespace CanvasGroupExtension
