// The tools above the mechanic's blueprint list: the grouping (by car, category or plus points,
// cycled by one button and stored in the options) and the simple or advanced look of the tiles
// (stored too). A change of grouping raises OnFilterChanged; the list rebuilds itself.
#pragma once

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"

class UiText;

class MechanicScreenFilterTools : public Component {
  REFLECTED;

 public:
  Ref<UiText> filterModeText, viewModeText;

  Event<> OnFilterChanged, OnViewModeChanged;

  void UpdateFilterTools();
  void OnFilterModeBtn();
  void OnViewModeBtn();
};
