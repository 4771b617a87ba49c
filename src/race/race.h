#pragma once

// The root component of every race scene and the base of every race mode: finds the scene's
// race environment, creates the HUD, plays the intro, handles a race interrupted by the
// application going to the background, reports the race's start and finish, clears the scene
// and leads back to the lobby.
//
// Lifetime: lives as long as its scene; set up when the scene starts, cleared when the player
// leaves or when it is destroyed.

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "race/drivers/racing_car.h"
#include "race/hud/drag_hud.h"
#include "wire/EventType.h"
#include "wire/Surface.h"

#include <optional>
#include <string>

#include <glm/vec4.hpp>

class CarSound;
class RaceEnvironment;
class RaceGraphicsController;
class UIManager;
namespace wire {
class Profile;
}

class Race : public Component {
  REFLECTED;

 public:
  Inject<UIManager> uiManager{this};

  wire::Surface Surface = wire::Surface::ASPHALT;
  Ref<RaceEnvironment> env;
  // The scene's race graphics, once `InitGraphics` found them.
  Ref<RaceGraphicsController> graphicsController;
  Ref<DragHud> hud;
  int maintenanceCost = 0;
  bool isFirstTutorialRace = false;
  bool IsRaceInterrupted = false;
  wire::EventType RaceEventType = wire::EventType::CAREER;

  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

  virtual void SceneInitialized();
  virtual Ref<DragHud> CreateHud() { return nullptr; }
  virtual void OnRaceInterrupted() {}
  virtual void ShowRaceInterruptedPopup();
  virtual void PrematurelyQuitRace();
  virtual bool ShouldSkipApplicationPause() const;
  virtual void CreateTrack();
  virtual void ProcessAfterRace() {}
  virtual void HideHud();
  virtual void ClearRaceScene(Callback<> continuation);
  void PlayIntro(RacingCar* car, Callback<> callback);
  // Finds the scene's race graphics and sets them up for the car and the surface; nothing
  // without them or without the car.
  void InitGraphics(RacingCar* car, wire::Surface surface);
  // The scene's race graphics, whether or not they were set up.
  RaceGraphicsController* SceneGraphics() const;
  // Fades the scene to a colour (a light grey by default) over `time` (1 s by default) and
  // holds it; nothing without the environment's screen fade.
  // The race of the active scene, or null.
  static Race* Find();
  void ShowFadeScreen(std::optional<glm::vec4> color = std::nullopt,
                      std::optional<float> time = std::nullopt);
  // Fades the scene back in.
  void CloseFadeScreen();
  // Reveals the scene from its fade colour, as it starts; a scene not faded stays as it is.
  void RevealScene();

  // Leaves the race for the lobby.
  void LoadLobby();
  void SendRaceStartEvent(int carRank, int64_t opponentId);
  void SendRaceFinishEvent(int carRank, int64_t opponentId, const std::string& result, float time);
  std::string GetRaceEventType() const;
  // Reports the currency a race earned: the end answer's profile against the amounts before
  // the race (nothing earned without a profile). The balance is the amounts before the race,
  // or the answer's when balanceAfter is set.
  void TrackRaceEarnings(const Ptr<wire::Profile>& answer, int32_t fundsBefore,
                         int32_t premiumFundsBefore, bool balanceAfter = false);

  // Set when the race was left for the lobby (the scene change itself is the screen
  // manager's).
  bool LeftForLobby() const { return leftForLobby_; }

 private:
  [[nodiscard]] Routine InterruptedPopupAfterDelay();
  void ShowInterruptedAlert();
  [[nodiscard]] Routine IntroAfterTwoFrames(Ref<CarSound> sound, Callback<> callback);

  bool cleared_ = false;
  bool leftForLobby_ = false;
};
