#include "cars/garage/show_all_cars_button.h"

#include "engine/ui/ui_controls.h"

REFLECT(ShowAllCarsButton, Component, FIELD(btn));

void ShowAllCarsButton::Init(Callback<> onPressed) {
  if (inited_) return;
  inited_ = true;
  if (UiButton* button = btn.get()) button->clicked += {this, [onPressed] { onPressed.Fire(); }};
}
