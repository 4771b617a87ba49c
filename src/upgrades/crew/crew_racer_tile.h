// One of the crew racer's works on its screen: the race's name and picture, the class the work
// favours, how long it takes, the chances of its three kinds of reward with the chosen car's
// bonus, and its state. The tile counts its work or its rest down by itself and asks the crew
// service to claim the reward the moment the work is over.
//
// The screen sets it up once with Init; until then it does nothing. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/routine.h"
#include "wire/CarClassTierCode.h"
#include "wire/CrewRacerWorkType.h"
#include "wire/wire_fwd.h"

class CrewManager;
class NotificationManager;
class PlayerCar;
class Settings;
class TeamsManager;
class UiButton;
class UIAssetManager;
class UiPicture;
class UiSprite;
class UiPlate;
class UiText;
class UiToggle;
class VideoOffersManager;

class CrewRacerTile : public Component {
  REFLECTED;

 public:
  // Where the works' background pictures lie; `bgSpiteNames` names them.
  static constexpr const char* BackgroundsPath = "RacerWorkBgs/";

  enum class WorkState : int32_t { AVAILABLE = 0, COOLDOWN = 1, IN_RACE = 2 };

  Inject<::Settings> settings{this};
  Inject<::CrewManager> crewManager{this};
  Inject<::TeamsManager> teamsManager{this};
  Inject<::VideoOffersManager> videoOffersManager{this};
  Inject<::NotificationManager> notificationManager{this};
  Inject<::UIAssetManager> uiAssetManager{this};

  // Set from the template; the pictures, lock overlays and labels may be left out.
  Ref<UiText> raceName, timerLbl, fundsChanceLbl, boxChanceLbl, nextLevelBoxChanceText,
      forceFinishCostText, workDurationText, videAdText;
  Ref<UiPicture> bgImage;
  Ref<UiPlate> radiantBgImage;        // a bar that fills with the share of the time left
  Ref<UiPicture> preferredClassIcon;  // a sprite of the "Main" atlas
  Ref<SceneObject> cooldownLockGO, inRaceLockGO, bgLockGO, selectedImage;
  Ref<UiToggle> tileBtn;
  Ref<SceneObject> forceBtn, startBtn, racerIsBusyGO, racerHoldCarGO, workOneBoxGO, workTwoBoxGO,
      videoAdAccelerateCooldownBtn;
  // Pictures of the race backgrounds and text keys of the race names, drawn at random.
  std::vector<std::string> bgSpiteNames, raceNames;

  void Init(CrewRacerTile* otherWorkTile, wire::CrewRacerWorkType workType);
  // Reads the state again from the racer's record and the server clock.
  void UpdateState();

  wire::CrewRacerWorkType WorkType() const { return workType_; }
  WorkState State() const { return state_; }
  bool IsSelected() const;
  void SetIsSelected(bool on);
  const Ptr<PlayerCar>& SelectedCar() const { return selectedCar_; }
  void SetSelectedCar(const Ptr<PlayerCar>& car);
  float TimeLeft() const { return timeLeft_; }
  // The premium price of finishing now: the hourly price for every hour begun.
  int32_t ForceFinishPremiumAmount() const;
  // The three chances shown: funds, prize box and next-level prize box, in percent.
  struct Chances {
    int32_t funds = 0, box = 0, nextLevelBox = 0;
  };
  Chances PrizeChances() const;
  // The seconds a work of this tile takes with the team's cooldown bonus, for the display.
  int32_t WorkDurationSeconds() const;
  // Fired when the player turns the tile on.
  Event<CrewRacerTile*> Selected;

  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void CheckState();
  void OnSelected(bool on);
  void SetWorkDuration();
  void CalcCarBonusChance();
  void UpdatePrizeChances();
  void UpdateAdditionalButtons();
  void UpdateBgAndName();
  void SetBgAndName();
  void UpdateNotifications();
  void CancelNotificatins();
  void ShowLocks(bool bg, bool cooldown, bool inRace);
  void Claim();
  void OnResume();
  [[nodiscard]] Routine SetAdditionalInfo();

  bool initialized_ = false;
  wire::CrewRacerWorkType workType_ = wire::CrewRacerWorkType::RACE_ONE;
  Ref<CrewRacerTile> otherWorkTile_;
  Ptr<wire::CrewRacerWorkConfig> workConfig_;
  Ptr<PlayerCar> selectedCar_;
  bool bgIsSetted_ = false;
  std::string curRaceName_;
  std::optional<wire::CarClassTierCode> curPreferredClass_;
  Ptr<UiSprite> curPrefferedClassIcon_;  // of the favourite class; null without one
  float timeLeft_ = 0, workTime_ = 0, cooldownTime_ = 0;
  int32_t boxChance_ = 0, fundsChance_ = 100, carBonusChance_ = 0;
  int32_t timeLeftSeconds_ = -1, forceFinishAmountPerHour_ = 0;
  WorkState state_ = WorkState::AVAILABLE;
};
