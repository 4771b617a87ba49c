/*
 * Sends clicks and drag ends on one control to the analytics service. Awake fixes the control's
 * scene path once; later events go from OnEvent to a pointer handler and on to a Send method,
 * which drops the report if sending is off or the service is absent.
 */
#include "services/analytics/button_analytics.h"

#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "services/analytics/data_science_analytics.h"
#include "ui/scene_extensions.h"

#ifndef STV_ANALYTICS_TRACK_UI_EVENTS
#define STV_ANALYTICS_TRACK_UI_EVENTS 0
#endif

bool ButtonAnalytics::TrackUiEvents = STV_ANALYTICS_TRACK_UI_EVENTS != 0;

// A hook watches whichever of its three controls it was given.
REFLECT(ButtonAnalytics, UiEventHandler, OPTIONAL(button), OPTIONAL(toggle), OPTIONAL(slider),
        FIELD(pathInScene), METHOD(SendClickToAnalytics), METHOD(SendToggleAnalytics),
        METHOD(SendSliderAnalytics));

namespace {
template <class T>
const SceneObject* ObjectOf(const Ref<T>& control) {
  // Reads the reference once, so the null test and the call use the same pointer.
  T* c = control.get();
  return c ? c->GameObject() : nullptr;
}
}  // namespace

void ButtonAnalytics::Awake() {
  // The first control present wins and ends the search; with none, pathInScene keeps NoPath.
  for (const SceneObject* object : {ObjectOf(button), ObjectOf(toggle), ObjectOf(slider)}) {
    if (!object) continue;
    pathInScene = SceneExtensions::GetGameObjectPath(*object);
    return;
  }
}

void ButtonAnalytics::SendClickToAnalytics() {
  if (!TrackUiEvents || !dataScienceAnalytics) return;
  dataScienceAnalytics->TrackButtonPressed(pathInScene);
}

void ButtonAnalytics::SendToggleAnalytics() {
  UiToggle* t = toggle.get();
  if (!TrackUiEvents || !dataScienceAnalytics || !t) return;
  dataScienceAnalytics->TrackToggleValueChanged(pathInScene, t->IsOn());
}

void ButtonAnalytics::SendSliderAnalytics() {
  UiSlider* s = slider.get();
  if (!TrackUiEvents || !dataScienceAnalytics || !s) return;
  dataScienceAnalytics->TrackSliderValueChanged(pathInScene, s->Value());
}

void ButtonAnalytics::OnPointerClick() {
  // A disabled button does not end the search: the click falls through to the toggle. If neither
  // is enabled, the click is still accepted by Handles but nothing is sent.
  if (UiButton* b = button.get(); b && b->Enabled()) {
    SendClickToAnalytics();
  } else if (UiToggle* t = toggle.get(); t && t->Enabled()) {
    SendToggleAnalytics();
  }
}

void ButtonAnalytics::OnEndDrag() {
  if (slider.get()) SendSliderAnalytics();
}

bool ButtonAnalytics::Handles(UiEventKind kind) const {
  // Only for controls it watches, so that it never takes an event from a parent.
  if (kind == UiEventKind::Click) return button.get() || toggle.get();
  return kind == UiEventKind::EndDrag && slider.get();
}

void ButtonAnalytics::OnEvent(UiEventKind kind, UiPointer&) {
  if (kind == UiEventKind::Click) OnPointerClick();
  if (kind == UiEventKind::EndDrag) OnEndDrag();
}
