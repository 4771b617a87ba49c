#pragma once

// The control editor, opened from the drift pause: the player picks the steering and the
// acceleration controls and drags and resizes each visible control of the drift layout on a
// canvas-sized area. Every finished drag or resize is written straight into the profile's
// `DriftControlsConfig` (there is no save or cancel); overlapping controls are coloured while
// editing, and leaving with a layout that fails the placement check asks first.
//
//   uiManager->Open<ControlsEditorScreen>();
//
// Editors work in canvas units from the area's lower-left corner (y up). A control is never
// smaller than `minSize`, never larger than the area, never dragged out of it, and is stored
// at least one unit inside the canvas. One pointer at a time. Main thread.

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/ui/ui_events.h"
#include "ui/screens/screen_controller.h"
#include "wire/DriftHudControl.h"

class DriftControlManager;
class SpriteManager;
class UIManager;
class UiPicture;
class UiPlate;
class UiRect;
class UiText;
class UiToggle;
namespace wire {
class DriftControlSetup;
}

class ControlEditor : public UiEventHandler {
  REFLECTED;

 public:
  class EdgeControl;
  Inject<UIManager> uiManager{this};
  Inject<SpriteManager> spriteManager{this};
  Ref<UiPlate> background, frame;
  // Shows the control's atlas picture; the template's own picture stays when the atlas has none.
  Ref<UiPicture> image;
  Ref<UiText> nameTxt;
  glm::vec2 minSize{100, 100};
  // Interface sounds by name: each drag event plays `dragSound`, the end of a move or resize
  // `dropSound`, both at `volume` and `pitch`; empty plays nothing.
  std::string dragSound, dropSound;
  float pitch = 1, volume = 1;
  Callback<> OnRectUpdated;

  void Init(const Ptr<wire::DriftControlSetup>& setup, UiRect* draggableArea);
  bool Handles(UiEventKind kind) const override;
  void OnEvent(UiEventKind kind, UiPointer& pointer) override;
  // A resize handle's events, with how the size follows the drag and how much of the change
  // moves the position.
  void OnHandle(UiEventKind kind, const UiPointer& pointer, glm::vec2 grow, glm::vec2 move);

  void MarkIntersected();
  void MarkNotIntersected();
  bool Intersected() const { return intersected_; }
  bool Selected() const { return selected_; }
  wire::DriftHudControl Control() const;
  // Lower-left corner and size, canvas units, y up.
  glm::vec2 Position() const { return pos_; }
  glm::vec2 Size() const { return size_; }
  bool Overlaps(const ControlEditor& other) const;

 private:
  glm::vec2 Delta(const UiPointer& pointer) const;
  glm::vec2 StoredAnchoredPosition() const;
  glm::vec2 StoredSize() const;
  glm::vec2 AreaSize() const;
  void Move(const UiPointer& pointer);
  void Resize(const UiPointer& pointer, glm::vec2 grow, glm::vec2 move);
  void Apply();
  void WriteControlRect();
  void Colour();
  // Marks the control held or let go, in its colour, and tells the screen.
  void Select(bool selected);
  void Play(const std::string& sound) const;

  Ptr<wire::DriftControlSetup> setup_;
  Ref<UiRect> area_;
  glm::vec2 pos_{0}, size_{0};
  bool selected_ = false, intersected_ = false;
};

// One resize handle of a control editor: an edge or a corner.
class ControlEditor::EdgeControl : public UiEventHandler {
  REFLECTED;

 public:
  glm::vec2 GrowDirection{1, 0};
  glm::vec2 MoveDirection{0, 0};
  bool Handles(UiEventKind kind) const override;
  void OnEvent(UiEventKind kind, UiPointer& pointer) override;
};

class ControlsEditorScreen : public ScreenController {
  REFLECTED;

 public:
  Inject<DriftControlManager> controlManager{this};
  Ref<SceneObject> editorTemplate, resetButton;
  Ref<UiRect> draggableArea;
  // The steering choices, then the acceleration choices.
  Ref<UiToggle> arrowsToggle, wheelToggle, steeringSliderToggle, gyroscopeToggle;
  Ref<UiToggle> pedalToggle, accelerationSliderToggle, autoAccelerationToggle;
  // Played when the back action finds the layout invalid and asks.
  std::string onBadPlacementExit;

  // One finger at a time while the editor is open: multi-touch is off until it closes.
  void OnStart() override;
  void OnClose() override;
  void OnBackPressed() override;

  void RespawnControls();
  void ResetToDefault();
  void UpdateMenuToggles();
  void UpdateControlIntersection();
  const std::vector<Ref<ControlEditor>>& Editors() const { return spawnedEditors_; }
  ControlEditor* EditorOf(wire::DriftHudControl kind) const;
  // The back button.
  void Back();

 private:
  struct Choice {
    Ref<UiToggle> toggle;
    wire::DriftHudControl control;
    bool steering;
  };
  std::vector<Choice> Choices() const;
  std::vector<Ref<ControlEditor>> spawnedEditors_;
  bool multiTouchBefore_ = true;
  bool multiTouchTaken_ = false;
};
