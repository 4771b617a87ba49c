#pragma once

// The drift HUD's touch controls: one screen area per placed control of the player's layout
// (the drift control manager's `DriftControlsConfig`), each holding its kind's control from
// "HUD/Control-<Kind>", wired to the race's input collector. A rebuild happens only when the
// layout or a control setting changed since the last build, so settings changed in the pause
// take effect on the next `Show`. After every build and show all buttons are bright; the first
// press dims the others. A key or the pad that drives a button's input shows that button
// pressed, as the mouse or a finger does.
//
//   builder->SetInputCollector(collector);
//   builder->Init();     // when the race sets the HUD up
//   builder->Show();     // each time the HUD is shown
//
// The builder's rectangle covers the canvas; areas are placed from its lower-left corner in
// canvas units. With the option to hide the HUD on, no touch control is shown or active (the
// keys and the pad still drive). Main thread.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "wire/DriftHudControl.h"

class AppearingTouchControl;
class DriftControlManager;
class DriftInputCollector;
class UiRect;
namespace wire {
class DriftControlsConfig;
}

class HudControlsBuilder : public Component {
  REFLECTED;

 public:
  struct TouchControl {
    Ref<UiRect> ControlRoot;
    Ref<AppearingTouchControl> AppearingTouch;  // null for the wheel-less kinds
  };

  Inject<DriftControlManager> controlManager{this};

  void SetInputCollector(DriftInputCollector* input);
  DriftInputCollector* InputCollector() const { return input_.get(); }

  void Init();
  // Shows the buttons whose input a key or the pad drives as pressed.
  void Update() override;
  void RebuildControls();
  void Show();
  void HighlightAllControls(bool highlight, AppearingTouchControl* except);
  AppearingTouchControl* GetAppearingControl(wire::DriftHudControl kind) const;
  // The areas' visible parts among `kinds`, in their order, optionally highlighted.
  std::vector<UiRect*> CollectRects(const std::vector<wire::DriftHudControl>& kinds,
                                    bool highlight);
  const std::map<wire::DriftHudControl, TouchControl>& BuiltControls() const {
    return builtControls_;
  }
  int BuildCount() const { return builds_; }
  // The template of a kind's control; empty for the kinds without one.
  static std::string TemplateOf(wire::DriftHudControl kind);

 private:
  void BuildControls(const wire::DriftControlsConfig& config);
  void SetupControl(wire::DriftHudControl kind, SceneObject& control);
  void OnFirstTouch(AppearingTouchControl* touched);

  Ref<DriftInputCollector> input_;
  Ptr<wire::DriftControlsConfig> builtForConfig_;
  std::map<wire::DriftHudControl, TouchControl> builtControls_;
  bool fadeOnFirstTouch_ = false;
  int builds_ = 0;
};
