#pragma once
// The car introduction's final statistics, once the event has ended: the event's car, the races
// run of all, the best time, the world rank, what the event paid (cash, blueprints, wild cards,
// coupons) and the special prize of a top place, with the way to the event's standings.
//
//   uiManager->Open<EventCarIntroResultScreen>();   // the lobby, once per ended event
//
// The screen reads the active profile's final statistics when it starts and records their event
// as shown, so the lobby opens it once per event. Without statistics it shows dashes and stays
// closable. Main thread only.

#include <cstdint>
#include <string>

#include "ui/screens/screen_controller.h"
#include "wire/EventType.h"
#include "wire/wire_fwd.h"

class GameEventManager;
class UiPicture;
class UiText;

class EventCarIntroResultScreen : public ScreenController {
  REFLECTED;

 public:
  static constexpr wire::EventType EventType = wire::EventType::CAR_INTRODUCTION;
  static constexpr const char* CarIntroIsFinishedLocKey = "labelCarIntroIsFinished";
  static constexpr const char* NotFoundRank = "N/A";
  static constexpr const char* LeftRacesSeparator = "/";

  Inject<GameEventManager> eventService{this};

  // Set from the template.
  UiColor timeColor{0xD4FF3AFF};
  Ref<UiText> titleText, racesText, bestTimeText, rankText;
  Ref<UiPicture> carPicture;  // optional
  Ref<SceneObject> openLeaderboardButton;
  Ref<SceneObject> fundsIcon, blueprintsIcon, wildCardsIcon, couponsIcon, specialRewardsIcon;
  Ref<UiText> fundsCount, blueprintsCount, wildCardsCount, couponsCount, specialRewardsCount;

  // The template's buttons: the standings, and every close button's back step.
  void OpenLeaderboard();
  void Close();

  const Ptr<wire::CarIntroStats>& Stats() const { return stats_; }
  // "12/15".
  static std::string LeftRacesText(int32_t completed, int32_t all);
  // The customization coupons among the event's payments; 0 without any.
  static int32_t GetCouponsCount(const wire::EventAwardStats* awards);

 protected:
  void OnStart() override;

 private:
  void InitTitle();
  void InitLeftRaces();
  void InitBestTime();
  void InitRank();
  void InitAwards();
  void InitCoupons();
  void InitSpecialPrize();

  Ptr<wire::CarIntroStats> stats_;
};
