/*
 * Keeps a shared list of enabled toggles and uses it to hold each radio group to one choice. State
 * changes pass through Apply, which also sets the active widget's alpha. Disabled toggles are off
 * the list, so neither a group change nor GetActiveToggle reaches them.
 */
#include "engine/ui/toolkit/tk_toggle.h"

#include <vector>

#include "engine/ui/toolkit/tk_widget.h"

REFLECT(TkToggle, Component, FIELD(value), FIELD(group), FIELD(optional_can_be_none),
        FIELD(active_widget), METHOD(Set), METHOD(OnClick));

namespace {
std::vector<Ref<TkToggle>>& All() {
  static std::vector<Ref<TkToggle>> all;
  return all;
}
}  // namespace

void TkToggle::OnEnable() {
  All().emplace_back(this);
  Apply(value, false);
}

void TkToggle::OnDisable() {
  std::erase_if(All(), [this](const Ref<TkToggle>& t) { return !t || t.get() == this; });
}

TkToggle* TkToggle::GetActiveToggle(int group) {
  for (const Ref<TkToggle>& t : All()) {
    TkToggle* toggle = t.get();
    if (toggle && toggle->group == group && toggle->value) return toggle;
  }
  return nullptr;
}

void TkToggle::Set(bool on) {
  Apply(on, true);
}

void TkToggle::SetSilently(bool on) {
  Apply(on, false);
}

void TkToggle::OnClick() {
  if (group != 0 && value && !optional_can_be_none) return;
  Set(!value);
}

void TkToggle::Apply(bool on, bool notify) {
  const bool was = value;
  value = on;
  if (on && group != 0) {
    for (const Ref<TkToggle>& t : All()) {
      TkToggle* other = t.get();
      // Switching another off goes through Set, so its event fires even when this change is
      // silent, and before this toggle's own. The nested call passes false and skips this loop,
      // which ends the recursion.
      if (other && other != this && other->group == group && other->value) other->Set(false);
    }
  }
  if (TkWidget* w = active_widget.get()) w->SetAlpha(on ? 1.0f : 0.0f);
  if (notify && was != on) changed.Fire(on);
}
