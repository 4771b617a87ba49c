// The rent screen before a career race: one slot per rent car the server offered, in its
// order, each with the car's brand, model, rank and picture and whether renting it costs a
// video or nothing. A slot's press asks the rent service for that car; once it is chosen the
// screen closes. The back action leaves without a car. Cars beyond the slots of the template
// are not shown.
#pragma once

#include <cstdint>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "ui/screens/screen_controller.h"
#include "wire/wire_fwd.h"

class CarAssetManager;
class CarRentManager;
class Settings;
class UiPicture;
class UiText;

class CarRentSlot : public Component {
  REFLECTED;

 public:
  Inject<::CarRentManager> carRentManager{this};
  Inject<::Settings> settings{this};
  Inject<::CarAssetManager> carAssetManager{this};

  // Set from the template.
  Ref<UiText> brand, model, cogs;
  Ref<UiPicture> carImage;
  Ref<SceneObject> freeRent, videoAdRent;

  // Shows the car, or hides the slot when the catalogue does not know it.
  void Init(const Ptr<wire::RentCar>& car, Callback<> onSelected);
  const Ptr<wire::RentCar>& RentCar() const { return car_; }
  // The slot's button: asks for this car.
  void OnPressed();

  void Awake() override;

 private:
  Ptr<wire::RentCar> car_;
  Callback<> onSelected_;
};

class CarRentScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  Inject<::CarRentManager> carRentManager{this};

  // Set from the template: its children with a CarRentSlot are the slots, in display order.
  Ref<SceneObject> slotsRoot;

  std::vector<CarRentSlot*> Slots() const;
  void Init(const std::vector<Ptr<wire::RentCar>>& cars);
  void OnBackPressed() override;
};
