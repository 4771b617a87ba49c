// The widget toolkit's toggle (checkbox or radio button): on or off, shown by an active widget
// whose alpha follows the state. Toggles that share a group number other than 0 are radio
// buttons: switching one on switches the others off, and a click cannot switch the one that
// is on off unless the group may have none.
#pragma once

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"

class TkWidget;

class TkToggle : public Component {
  REFLECTED;

 public:
  bool value = false;
  int group = 0;
  bool optional_can_be_none = false;  // radio groups: a click may switch the last one off
  Ref<TkWidget> active_widget;        // shown while on

  Event<bool> changed;

  bool Value() const { return value; }
  void Set(bool on);
  // Sets without raising `changed`.
  void SetSilently(bool on);
  // The toggle of a group that is on, or null.
  static TkToggle* GetActiveToggle(int group);

  void OnClick();
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply(bool on, bool notify);
};
