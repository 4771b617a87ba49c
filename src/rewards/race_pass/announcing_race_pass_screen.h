// The popup that presents a new race pass season: its car and how many tiers it has, with a
// button that opens the race pass. The lobby shows it once per season; the race pass screen may
// open it over itself, and then its button only brings that screen back.
//
//   uiManager->Open<RacePass::AnnouncingRacePassScreen>();
//
// Main thread only.
#pragma once

#include "core/injector.h"
#include "engine/runtime/reflection.h"
#include "ui/screens/screen_controller.h"

class UiPicture;
class UiText;
class UIManager;

namespace RacePass {

class RacePassHelper;

class AnnouncingRacePassScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  static constexpr const char* DescriptionLocalizationKey = "lblRacePassInfo2";

  Inject<RacePassHelper> _racePassHelper{this};
  Inject<UIManager> uiManager{this};

  // Set from the template.
  Ref<UiPicture> _carIcon;
  Ref<UiText> _descriptionLabel;
  // Shown in the car's place for a season without a car; may be unset.
  Ref<SceneObject> _seasonEmblem;

  // Bound to the open button.
  void OpenRacePass();
  // Bound to the close button.
  void Close() { CloseScreen(); }

 protected:
  void OnAwake() override;
};

}  // namespace RacePass
