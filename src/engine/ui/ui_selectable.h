// The base of every control: hover, press, focus and disabled states shown through the
// element's style, and keyboard and pad navigation to the nearest control in a direction
// (or to the ones named explicitly).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/delegate.h"
#include "engine/ui/ui_events.h"

class SceneObject;

enum class SelectState : uint8_t { normal, hover, pressed, focus, disabled };

class UiSelectable : public UiEventHandler {
  REFLECTED;

 public:
  bool interactable = true;
  // Explicit neighbours for navigation; unset ones are found by position.
  Ref<SceneObject> nav_up, nav_down, nav_left, nav_right;
  bool explicit_navigation = false;
  // A disabled control that still answers a press, to say why it is disabled: the keys reach
  // it as the pointer does, and it wears the focus ring over its dimmed look.
  bool explains_when_disabled = false;
  // Drawn over its siblings while it wears the focus ring: a row of a list laid edge to edge
  // with the next would otherwise have its ring's lower half drawn over by that row.
  bool focus_on_top = false;

  bool Interactable() const { return interactable; }
  // Whether the keys and the pad may stop on it: it takes presses, or it explains why not.
  bool TakesKeys() const { return interactable || explains_when_disabled; }
  void SetInteractable(bool on);
  void SetExplainsWhenDisabled(bool on);
  // Shows the current state through the style (a template's pinned state is kept until
  // the first event).
  SelectState State() const;
  bool IsSelected() const { return selected_; }

  // The control nearest in a direction (right and up positive), within 45 degrees of
  // it, that can be selected; with `reachable`, only among the controls it accepts, so that one
  // hidden under a popup does not stand in the way of one beside it.
  UiSelectable* FindNeighbour(glm::vec2 direction,
                              const std::function<bool(SceneObject*)>& reachable = {}) const;
  // The first interactable control of all, in the order they were enabled; null for none.
  static SceneObject* FirstSelectable();
  static const std::vector<UiSelectable*>& All() { return all_; }

  bool Handles(UiEventKind kind) const override;
  void OnEvent(UiEventKind kind, UiPointer& pointer) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The style state a control adds (a toggle's "checked"); empty for none.
  virtual std::string ExtraState() const { return {}; }
  void Refresh();

  bool hovered_ = false;
  bool pressed_ = false;
  bool selected_ = false;
  bool interacted_ = false;

 private:
  void KeepRingOnTop(bool ringed);

  static std::vector<UiSelectable*> all_;
  bool lifted_ = false;  // drawn one step above its siblings for its ring
};
