/*
 * Fills a car-introduction briefing from the current event model and keeps its countdown fresh
 * while it is shown. InitBriefing copies rank and participant count out of the model first,
 * because the state methods it then picks from print those fields. The pick rests on two model
 * values: IsCompleted wins, then a non-empty ErrorMessage means the wrong car, and otherwise
 * racing is open. Update redraws the timer when the server minute changes, and the timer's
 * callback leads to a reload of the events and then to closing the screen. Widgets are reached
 * through small helpers that skip an unset reference.
 */
#include "events/car_intro/event_car_intro_season_screen_v2.h"

#include <algorithm>
#include <cctype>

#include "cars/dealer/cars_filter.h"
#include "core/injector.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/car_intro/event_car_intro_season_screen.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "events/leaderboard/leaderboard_intro_screen.h"
#include "lobby/popups/popups_manager.h"
#include "player/crew_racer_car_source.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/date_utils.h"
#include "ui/text/localization.h"
#include "upgrades/crew/crew_manager.h"
#include "wire/CarIntroEventInfo.h"
#include "wire/CarIntroStats.h"

// classIcon and allowedCarPanel are OPTIONAL, so code that touches them has to cope with a null
// reference, as SetShown and the check in SetWrongCarState do.
REFLECT(EventCarIntroSeasonScreenV2, EventBriefingWithCarRestrictionsBaseNew, FIELD(carPicture),
        OPTIONAL(classIcon), FIELD(titleText), FIELD(infoText), FIELD(stageText), FIELD(raceText),
        FIELD(allowedCarText), FIELD(leaderboardPlaceText), FIELD(timerText),
        FIELD(leaderboardButton), OPTIONAL(allowedCarPanel), FIELD(rank), FIELD(participiantsCount),
        METHOD(ShowLeaderboard));

namespace {

void Write(const Ref<UiText>& label, std::string text) {
  if (UiText* l = label.get()) l->SetText(std::move(text));
}

// A SceneObject is switched directly, while a component is switched through the object that owns
// it, which hides everything else on that object too. The choice is made at compile time because
// the two types offer different calls.
template <class T>
void SetShown(const Ref<T>& c, bool shown) {
  if (T* component = c.get()) {
    if constexpr (std::is_same_v<T, SceneObject>)
      component->SetActive(shown);
    else
      component->GameObject()->SetActive(shown);
  }
}

std::string Upper(std::string text) {
  // std::toupper is undefined for negative values other than EOF, and a plain char may be
  // negative, so each byte goes through unsigned char first.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace

// Null when there is no event or when it is of another kind, so callers test the result before
// using it.
GameCarIntroEventModel* EventCarIntroSeasonScreenV2::Model() const {
  return dynamic_cast<GameCarIntroEventModel*>(EventModel.get());
}

std::string EventCarIntroSeasonScreenV2::PlaceText(int32_t place) {
  // rank stays 0 until the model brings its CarIntroInfo, so an unknown place prints as the
  // dashes, while 12 prints as "12".
  return place < 1 ? std::string("--/--") : std::to_string(place);
}

void EventCarIntroSeasonScreenV2::InitBriefing() {
  GameCarIntroEventModel* model = Model();
  if (!model) return;
  Write(titleText, Upper(model->EventName));
  if (model->CarIntroInfo) {
    rank = model->CarIntroInfo->Rank();
    participiantsCount = model->CarIntroInfo->ParticipiantsCount();
  }
  if (UiPicture* picture = carPicture.get(); picture && model->CarBigSprite)
    model->CarBigSprite->ApplyTo(picture);
  // These three start hidden and the chosen state turns on what it needs: completed shows infoText
  // and the button, wrong car shows infoText, enabled shows stageText. Hiding them after the state
  // was set would blank it.
  SetShown(infoText, false);
  SetShown(stageText, false);
  SetShown(leaderboardButton, false);
  // Runs before the state is chosen, so the car flags and buttons are already settled when the
  // texts are written.
  CheckCurrentCarByRestrictions();
  if (model->IsCompleted)
    SetEventCompletedState();
  else if (!model->ErrorMessage.empty())
    SetWrongCarState();
  else
    SetEventEnabledState();
  UpdateTimer();
}

void EventCarIntroSeasonScreenV2::CheckCurrentCarByRestrictions() {
  GameCarIntroEventModel* model = Model();
  if (!model) return;
  // A finished event offers neither a race nor a change of car, so this branch returns before
  // UpdateAdditionalBtns can work on the buttons hidden here.
  if (model->IsCompleted) {
    SetShown(changeCarButton, false);
    SetShown(carDealerButton, false);
    SetRaceButtonActivity(false);
    return;
  }
  if (!model->ErrorMessage.empty()) {
    CurCarIsSuitable = false;
    const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
    // Cleared before the search, so that a missing profile or an empty list of required models
    // leaves HasSuitableCar false instead of keeping an earlier find.
    SuitableCar = nullptr;
    if (profile && profile->PlayerCars && !model->CarModelsRequired.empty()) {
      // The crew racer's car is not the player's to race.
      std::optional<int64_t> crewCar =
          DependencyInjector::Resolve<CrewRacerCarSource>()->CrewRacerActiveCarId();
      // Looks up the first required model only, even if the list holds more. An id of -1 is passed
      // when the crew racer has no active car.
      SuitableCar = profile->PlayerCars->GetCarByStockId(model->CarModelsRequired.front(),
                                                         crewCar.value_or(-1));
    }
    HasSuitableCar = static_cast<bool>(SuitableCar);
  } else {
    CurCarIsSuitable = true;
  }
  UpdateAdditionalBtns();
}

void EventCarIntroSeasonScreenV2::SetShopFilter() {
  if (EventModel)
    DependencyInjector::Resolve<CarsFilter>()->SetModelIdsFilter(EventModel->CarModelsRequired);
}

void EventCarIntroSeasonScreenV2::SetEventCompletedState() {
  // The visible parts are filled before the profile is looked at, so the state is complete on
  // screen even when the early return below skips the ticker.
  SetShown(leaderboardButton, true);
  SetShown(infoText, true);
  Write(infoText, Localize("labelYouFinished"));
  SetLeaderboardPosition();
  GameCarIntroEventModel* model = Model();
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  if (!model || !profile || !profile->CrossSessionData) return;
  // The end of the event is told once per event.
  if (profile->CrossSessionData->CarIntroFinalTickerShownId() == model->EventId) return;
  if (TickersManager* tickers = tickersManager.get())
    tickers->ShowLocalizedMessage(Format(Localize("labelCarIntroEventFinished"), model->EventName));
  // The profile holds a single id, not a list: announcing another event replaces it. Without this
  // write the ticker would come up again each time the briefing is initialised for the finished
  // event.
  profile->CrossSessionData->SetCarIntroFinalTickerShownId(model->EventId);
}

void EventCarIntroSeasonScreenV2::SetWrongCarState() {
  GameCarIntroEventModel* model = Model();
  SetShown(infoText, true);
  Write(infoText, Format(Localize("labelCarIntroplayersInEvent"), participiantsCount));
  SetShown(allowedCarText, true);
  SetShown(allowedCarPanel, true);
  Write(allowedCarText,
        Localize("labelCarIntroCarReq1") + " " + (model ? model->CarName : std::string()));
  // The class name doubles as the picture's name. With an empty class the icon keeps whatever
  // picture it had.
  if (UiPicture* icon = classIcon.get(); icon && model && !model->CarClass.empty())
    icon->SetPicture(model->CarClass);
}

void EventCarIntroSeasonScreenV2::SetEventEnabledState() {
  GameCarIntroEventModel* model = Model();
  // The model counts stages from 0 and the label from 1: a CurrentEventStage of 2 is shown as 3.
  // Without CarIntroInfo the label falls back to 1.
  const int32_t stage =
      model && model->CarIntroInfo ? model->CarIntroInfo->CurrentEventStage() + 1 : 1;
  SetShown(stageText, true);
  Write(stageText, Format("{0} {1}", Upper(Localize("labelStage")), stage));
  Write(raceText,
        Localize("labelRaceNumber") + ": " + (model ? model->NumRacesLeft : std::string()));
  SetLeaderboardPosition();
}

void EventCarIntroSeasonScreenV2::SetLeaderboardPosition() {
  SetShown(leaderboardPlaceText, true);
  Write(leaderboardPlaceText, PlaceText(rank));
}

void EventCarIntroSeasonScreenV2::UpdateTimer() {
  if (!EventModel || !settings) return;
  const int64_t now = settings->CurrentServerTimestamp();
  // An event without a next activation time uses the current time as its end, which makes the
  // remaining time zero. Both values come from the server's clock or data, so the device clock
  // plays no part.
  const int64_t end = EventModel->NextActivationTime.value_or(now);
  using DateUtils::FromUnixTimestamp;
  Write(timerText, DateUtils::LocalizedTimeLeft(
                       FromUnixTimestamp(static_cast<int32_t>(end)),
                       FromUnixTimestamp(static_cast<int32_t>(now)), std::string(), std::string(),
                       {{this, &EventCarIntroSeasonScreenV2::OnTimeHasCome}}));
}

void EventCarIntroSeasonScreenV2::OnTimeHasCome() {
  // The countdown calls back on every refresh once the time has come: one reload is enough.
  if (timeHasCome_) return;
  // Set before the reload is requested, so a further refresh of the countdown cannot request a
  // second one. The screen closes in the reload's callback, not here.
  timeHasCome_ = true;
  gameEventManager->ForceReloadEventsForCurrentCar({{this, [this] { CloseScreen(); }}});
}

void EventCarIntroSeasonScreenV2::Update() {
  EventBriefingWithCarRestrictionsBaseNew::Update();
  if (!Shown() || !EventModel || !settings) return;
  // Whole server minutes: 119 seconds is minute 1 and 120 is minute 2, so the text is rewritten at
  // 120 and then left alone up to 179.
  const int64_t minute = settings->CurrentServerTimestamp() / 60;
  if (minute == LastTimerUpdate) return;
  LastTimerUpdate = minute;
  UpdateTimer();
}

void EventCarIntroSeasonScreenV2::OnShow() {
  EventBriefingWithCarRestrictionsBaseNew::OnShow();
  DependencyInjector::Resolve<PopupsManager>()->ShowCarIntroPresentationPopup();
}

void EventCarIntroSeasonScreenV2::ShowLeaderboard() {
  // The lambda below holds this pointer by value, so the model outlives the closing screen and
  // stays available for the standings.
  Ptr<GameCarIntroEventModel> model = Cast<GameCarIntroEventModel>(EventModel);
  // The callback is tied to the UI manager and not to this screen, because it runs once this
  // screen has closed. For the same reason it captures only the model and resolves the manager
  // anew.
  CloseScreen({{uiManager.ptr(), [model] {
                  auto* board =
                      DependencyInjector::Resolve<UIManager>()->Open<LeaderboardIntroScreen>();
                  if (!board) return;
                  auto config = New<RaceCarIntroPopupConfig>();
                  config->EventModel = model;
                  config->ForceCloseIfEventExpired = true;
                  board->InitForceCloseState(true)->Init(config);
                }}});
}
