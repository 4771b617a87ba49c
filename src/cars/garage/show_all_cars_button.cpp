/*
 * Keeps the first callback that Init receives and fires it on every press without using it up.
 */
#include "cars/garage/show_all_cars_button.h"

#include "engine/ui/ui_controls.h"

REFLECT(ShowAllCarsButton, Component, FIELD(btn), METHOD(OnPressed));

void ShowAllCarsButton::Init(Callback<> onPressed) {
  if (inited_) return;
  inited_ = true;
  onPressed_ = std::move(onPressed);
}

void ShowAllCarsButton::OnPressed() {
  onPressed_.Fire();
}
