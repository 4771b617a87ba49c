// The button at the end of the dealer's tile list that asks for all cars. Init gives it its
// action once; later calls change nothing.
#pragma once

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"

class UiButton;

class ShowAllCarsButton : public Component {
  REFLECTED;

 public:
  // Set from the template.
  Ref<UiButton> btn;

  void Init(Callback<> onPressed);
  bool Inited() const { return inited_; }
  // The button's click, bound in its template.
  void OnPressed();

 private:
  bool inited_ = false;
  Callback<> onPressed_;
};
