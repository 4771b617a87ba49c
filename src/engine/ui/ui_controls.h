// The canvas family's controls, each a thin face of the core: buttons, toggles and their
// groups, sliders, scroll rectangles, text entry and event triggers.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/delegate.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_selectable.h"

class UiRect;
class UiToggleGroup;

// A button, clicked by a pointer or by submit while selected, that may call a method by name.
class UiButton : public UiSelectable {
  REFLECTED;

 public:
  std::string on_click;  // of the nearest component with it, on this object or above it
  Event<> clicked;

  void Press();  // what a click does

  bool Handles(UiEventKind kind) const override;
  void OnEvent(UiEventKind kind, UiPointer& pointer) override;
};

// A toggle: on or off, alone or one of a group where at most one is on.
class UiToggle : public UiSelectable {
  REFLECTED;

 public:
  bool is_on = false;
  Ref<UiToggleGroup> group;
  Event<bool> changed;

  bool IsOn() const { return is_on; }
  void SetIsOn(bool on);
  // Sets without raising `changed`.
  void SetIsOnSilently(bool on);
  // Its group switched another one on.
  void SwitchedOffByGroup();

  bool Handles(UiEventKind kind) const override;
  void OnEvent(UiEventKind kind, UiPointer& pointer) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  std::string ExtraState() const override { return is_on ? "checked" : ""; }

 private:
  void Apply(bool on, bool notify);
  void PlaceKnob();
};

class UiToggleGroup : public Component {
  REFLECTED;

 public:
  bool allow_switch_off = false;
  // The toggle that is on, or null.
  UiToggle* Active() const;
  void Register(UiToggle* t);
  void Unregister(UiToggle* t);
  // How many toggles are registered, destroyed ones not yet dropped included.
  size_t Count() const { return toggles_.size(); }
  // A toggle of the group was switched on: the others go off.
  void NotifyOn(UiToggle* t);

 private:
  std::vector<Ref<UiToggle>> toggles_;
};

// A slider from min to max, dragged by its knob or track, stepped by navigation.
class UiSlider : public UiSelectable {
  REFLECTED;

 public:
  float min = 0, max = 1, value = 0;
  bool whole_numbers = false;
  float step = 0.1f;             // of the range, per navigation step
  Event<float> changed;          // every change
  Event<float> changed_by_user;  // changes made by dragging or navigation

  float Value() const { return value; }
  void SetValue(float v);
  float Normalized() const;

  bool Handles(UiEventKind kind) const override;
  void OnEvent(UiEventKind kind, UiPointer& pointer) override;
  void OnEnable() override;

 private:
  void Set(float v, bool by_user);
  void FromPointer(const UiPointer& p);
  void PlaceParts();

  // A press on the knob takes hold of it where it stands: the value stays, and a drag moves it
  // by as much as the pointer moved since the press.
  bool held_ = false;
  float heldValue_ = 0;
};

// A viewport that scrolls its content by drag, wheel and momentum, and springs back past
// its ends.
class UiScrollRect : public UiEventHandler {
  REFLECTED;

 public:
  Ref<UiRect> content;
  bool horizontal = false, vertical = true;
  float elasticity = 0.1f;  // seconds to spring back
  bool inertia = true;
  float deceleration = 0.135f;  // velocity kept per second
  float wheel = 60;             // units per wheel step
  Event<glm::vec2> scrolled;
  // Fired after the scroll rectangle handled a BeginDrag, Drag or EndDrag, so that a companion
  // on the same object (paging, snapping) sees the drag too.
  Event<UiEventKind> dragged;

  // 0 at the start (top or left), 1 at the end.
  glm::vec2 NormalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 p);
  // Moves the content by an offset in units, as a drag would.
  void MoveRelative(glm::vec2 offset);
  glm::vec2 Velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {0, 0}; }
  void SetVelocity(glm::vec2 v) { velocity_ = v; }
  // How far the content can move on each axis, in units: 0 where it fits the view.
  glm::vec2 Range() const;

  bool Handles(UiEventKind kind) const override;
  void OnEvent(UiEventKind kind, UiPointer& pointer) override;
  void Update() override;

 private:
  glm::vec2 Overshoot(glm::vec2 pos) const;
  void SetContentPos(glm::vec2 pos);

  glm::vec2 velocity_{0};
  bool dragging_ = false;
  glm::vec2 drag_start_{0}, content_start_{0};
};

enum class InputContent : uint8_t { standard, integer, decimal, alphanumeric, name, email };
REFLECT_ENUM(InputContent, standard, integer, decimal, alphanumeric, name, email);

// A one-line text entry with a caret; typed text arrives through Type (the event system
// passes the platform's text input to the selected field while it is being edited).
class UiInputField : public UiSelectable {
  REFLECTED;

 public:
  std::string text;
  std::string placeholder;
  int character_limit = 0;  // code points; 0 for none
  InputContent content = InputContent::standard;
  bool masked = false;  // shown as one dot per character (passwords)
  Event<std::string> changed;
  Event<std::string> submitted;

  const std::string& Text() const { return text; }
  // Outside an edit the caret goes to the end of the new text; during one it keeps its distance
  // from the end.
  void SetText(std::string t);
  // Shown in the style's "hint" look while the field is empty and not being edited.
  void SetPlaceholder(std::string p);
  // Typed text, as `Input::InputString` gives it: characters are checked by the content type and
  // go in at the caret; the `TypedKey` codes move the caret (left, right, home, end) and erase
  // before it ('\b') or after it (delete); '\n' ends the edit and submits. A Cancel event (back)
  // ends the edit without submitting and restores the text the field held when the edit began.
  void Type(std::string_view typed);
  // An edit begun by keys puts the caret at the end of the text, one begun by a click at the gap
  // between characters nearest the click; the label shows it there as "|".
  bool Editing() const { return editing_; }
  // Marks the whole text while it is edited (Ctrl+A): the next typed character or erase
  // replaces it. Shown in the style's "marked" look; any other end of the edit unmarks it.
  void SelectAll();
  // Ends the edit as the keys move on to another control: the text stays as typed, and nothing
  // is submitted (Return submits, back takes the text back).
  void EndEdit();

  bool Handles(UiEventKind kind) const override;
  void OnEvent(UiEventKind kind, UiPointer& pointer) override;
  void OnEnable() override;

 private:
  bool Accepts(char32_t c, const std::u32string& current, size_t at) const;
  size_t CaretAt(glm::vec2 pixel) const;
  void Show();
  bool editing_ = false;
  size_t caret_ = 0;
  bool all_selected_ = false;
  std::string before_edit_;  // the text when the edit began, which back gives back
};

// Calls methods by name on this object's components when pointer events reach it; `clicked`
// fires on a click whatever the controls beside it make of it (an uninteractable button too).
class UiEventTrigger : public UiEventHandler {
  REFLECTED;

 public:
  std::string on_down, on_up, on_click, on_enter, on_exit, on_begin_drag, on_drag, on_end_drag,
      on_scroll, on_select, on_submit;
  Event<> clicked;

  bool Handles(UiEventKind kind) const override;
  void OnEvent(UiEventKind kind, UiPointer& pointer) override;

 private:
  const std::string* MethodFor(UiEventKind kind) const;
};
