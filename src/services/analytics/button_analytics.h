#pragma once
// Reports the use of one control to the game's analytics: a click on the object's button (or,
// without an enabled button, its toggle) and the end of a drag of its slider, each with the
// control's path in the scene. Only builds configured with STV_ANALYTICS_TRACK_UI_EVENTS send
// anything; in others the hooks stay silent. Main thread only.

#include <string>

#include "core/injector.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_events.h"

class DataScienceAnalytics;
class UiButton;
class UiSlider;
class UiToggle;

class ButtonAnalytics : public UiEventHandler {
  REFLECTED;

 public:
  static constexpr const char* NoPath = "No Path";
  // Whether the hooks send: the build option's value (tests turn it on to try the reports).
  static bool TrackUiEvents;

  Ref<UiButton> button;
  Ref<UiToggle> toggle;
  Ref<UiSlider> slider;
  std::string pathInScene = NoPath;

  Inject<DataScienceAnalytics> dataScienceAnalytics{this};

  // The path of the first control present, in the order button, toggle, slider.
  void Awake() override;

  void SendClickToAnalytics();
  void SendToggleAnalytics();
  void SendSliderAnalytics();

  void OnPointerClick();
  void OnEndDrag();

  bool Handles(UiEventKind kind) const override;
  void OnEvent(UiEventKind kind, UiPointer& pointer) override;
};
