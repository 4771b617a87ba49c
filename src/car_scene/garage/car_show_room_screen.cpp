#include "car_scene/garage/car_show_room_screen.h"

#include "car_scene/garage/garage_scene_initializers.h"
#include "cars/car_info_view.h"
#include "core/log.h"
#include "engine/ui/ui_controls.h"

REFLECT(CarShowRoomScreen, ScreenController, FIELD(carInfo), FIELD(continueButton),
        METHOD(OnContinuePressed));

void CarShowRoomScreen::OnAwake() {
  if (UiButton* b = continueButton.get())
    b->clicked += {this, &CarShowRoomScreen::OnContinuePressed};
}

void CarShowRoomScreen::OnShow() {
  if (UiButton* b = continueButton.get()) UpdateGamepadSelected(b);
  // The panel shows the car the scene has put on the podium, whichever comes up first.
  if (auto* initializer = dynamic_cast<CarShowRoomInitializer*>(SceneInitializer::Current());
      initializer && !initializer->carInfoView) {
    initializer->carInfoView = carInfo;
    initializer->UpdateCarInfo();
  }
}

void CarShowRoomScreen::OnContinuePressed() {
  if (leaving_) return;
  auto* initializer = dynamic_cast<CarShowRoomInitializer*>(SceneInitializer::Current());
  if (!initializer) {
    Log::Error("the showroom screen is open outside the showroom scene");
    return;
  }
  leaving_ = true;
  initializer->LoadLobby();
}

void CarShowRoomScreen::OnBackPressed() {
  OnContinuePressed();
}
