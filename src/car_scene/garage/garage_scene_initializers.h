#pragma once

// The roots of two garage-type scenes. `CarShowRoomInitializer` shows a newly won car (or the
// current one) on the showroom's podium with its facts, lifts the loading overlay once it
// stands there, and leads on to the lobby (`LoadLobby`, bound to the scene's control).
// `CustomizationSceneInitializer` opens further screens after the scene's default one.

#include <string>
#include <vector>

#include "core/injector.h"
#include "ui/screens/scene_initializer.h"

class CarInfoView;
class EnvironmentManager;
class PlayerCar;
class Profile;
class Settings;

class CarShowRoomInitializer : public SceneInitializer {
  REFLECTED;

 public:
  Inject<EnvironmentManager> environmentManager{this};
  Inject<::Settings> settings{this};
  Ref<CarInfoView> carInfoView;
  Ptr<PlayerCar> playerCar;  // the car shown

  const Ptr<::Profile>& Profile() const;
  // The player's car whose catalogue id is the session's new car, or the current car's when
  // none was won; null when the player owns no such car.
  Ptr<PlayerCar> ChooseCar() const;
  void LoadLobby();
  // Fills the car info view with the shown car; nothing before the car stands on the podium.
  void UpdateCarInfo();

 protected:
  void SceneInitialized() override;

 private:
  void OnCarShown();
  bool carShown_ = false;
};

class CustomizationSceneInitializer : public SceneInitializer {
  REFLECTED;

 public:
  std::vector<std::string> additionalStartingScreens;  // screen class names, in order

  std::vector<const TypeInfo*> DefaultScreenPrefabs() const override;
};
