/*
 * Runs the event briefings: each finds the event of the player's current car, asks for a race
 * preparation when the answer it holds cannot be used, fills its view and guards the race button.
 * Opening leads to OnEventPrepared, either directly or as the callback of PrepareGameEvent, and
 * from there to the screen's own InitBriefing. A press goes through PassesRaceEntryChecks, and
 * ProcessRace then loads the race. The steps share GameEvent, the car's event with the prepare
 * answer, and EventModel, the data to show; either can be null. The leaderboard and team screens
 * also watch the server time while shown, and reload the events and close when their period ends.
 */
#include "career/briefings/event_briefing_base.h"

#include <algorithm>
#include <memory>

#include "career/briefings/event_widgets.h"
#include "career/briefings/opponent_view.h"
#include "career/career_race_loader.h"
#include "career/race_awards_model.h"
#include "cars/car_purchase_manager.h"
#include "cars/dealer/cars_filter.h"
#include "core/data/assets_config.h"
#include "core/device/system_tools.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "events/restrictions/event_restrictions.h"
#include "events/weekly/weekly_event_briefing_subviews.h"
#include "lobby/popups/popups_manager.h"
#include "player/catalogue/cars.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "race/modes/game_event_race.h"
#include "race/rules/distance_utils.h"
#include "race/screens/repair_choice_screen.h"
#include "realtime/search_opponent_screen.h"
#include "shop/not_enough/not_enough_popup.h"
#include "teams/events/team_event_stats_screen.h"
#include "teams/events/team_event_views.h"
#include "teams/leaderboards/weekly_events_leaderboard_screen.h"
#include "teams/teams_manager.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/widgets/ticker.h"
#include "upgrades/crew/crew_manager.h"
#include "wire/CrewRacerWork.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarRecords.h"
#include "wire/PlayerCarSelectResponse.h"
#include "wire/RacePrepareResponse.h"
#include "wire/ResponseError.h"
#include "wire/ShortOpponentCar.h"
#include "wire/Surface.h"
#include "wire/TeamEventLeaderboard.h"
#include "wire/record.h"

namespace {

// An unset reference is skipped, so a layout may leave the object out.
void ShowObject(const Ref<SceneObject>& o, bool visible) {
  if (o) o->SetActive(visible);
}

void SetText(const Ref<UiText>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

// Gives null when the settings, the profile or its car list is missing, so callers have to test
// the result before using it.
Ptr<PlayerCar> CurrentCar(Settings* settings) {
  const auto& profile = settings ? settings->Profile() : nullptr;
  return profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
}

// The event's name as the server sent it; a name that is one of our own text keys (the offline
// world sends the type's name) shows that key's text.
std::string DisplayName(const std::string& name) {
  return !name.empty() && Localization::Exists(name) ? Localize(name) : name;
}

// Opens a screen that another part of the game supplies; until it exists the ticker says so.
void OpenIfPresent(UIManager& ui, const char* screenClass) {
  CareerRaceLoader::OpenScreenByName(ui, screenClass);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The base

void EventBriefingBase::OnStart() {
  OpenEvent();
}

// Looks both the car's event and the model up afresh, so it can run again on an open briefing, as
// the team tournament does when its other screens return. An event that cannot be raced needs no
// preparation and goes straight to the view.
void EventBriefingBase::OpenEvent() {
  Ptr<PlayerCar> car = CurrentCar(settings.get());
  GameEvent = car ? car->FindEventByType(EventType()) : nullptr;
  EventModel = gameEventManager->EventsList()->GetGameEventData(EventType(), false);
  SetText(eventNameLabel, EventModel ? DisplayName(EventModel->EventName) : std::string());
  if (!EventModel || !EventModel->IsRaceable) {
    OnEventPrepared();
    return;
  }
  // A valid answer is reused only for a real model; a fake one goes to the request even when the
  // car's event still holds an answer.
  if (!EventModel->IsFake && GameEvent && GameEvent->IsRacePrepareResponseValid()) {
    OnEventPrepared();
    return;
  }
  RequestPrepare();
}

// The flag tells OnEventPrepared that an answer was awaited. Without it that method would neither
// pick up the car's fresh event nor notice a failed request.
void EventBriefingBase::RequestPrepare() {
  prepareAsked_ = true;
  // The race button stays in view while the content waits: until the answer is in there is no
  // rival to race, and a press would only send the player back to the lobby.
  SetRaceButtonEnabled(false);
  ActivateLoadingState();
  gameEventManager->PrepareGameEvent(EventModel, {{this, &EventBriefingBase::OnEventPrepared}});
}

// Runs when the race button is pressed after a failed preparation. The failure flag is cleared
// first, so after OnEventPrepared it speaks for this request alone; if it is set again, the press
// ends here and the player can try once more.
void EventBriefingBase::RetryPrepare() {
  prepareAsked_ = true;
  prepareFailed_ = false;
  SetRaceButtonEnabled(false);
  ActivateLoadingState();
  gameEventManager->PrepareGameEvent(
      EventModel,
      {{this, [this] {
          // OnEventPrepared has the same test, but its early return would not stop the lines after
          // the call, so it is repeated here.
          if (IsDestroyed() || !GameObject()->ActiveInHierarchy()) return;
          OnEventPrepared();
          // The older briefings go on with the press; the newer ones race from their own
          // button, pressed again.
          if (!prepareFailed_ && RaceButtonEnabled() && !dynamic_cast<EventBriefingBaseV2*>(this))
            OnRacePressed();
        }}});
}

// Content normally gives way to the loading mark. The screens that set contentShownWhileLoading_
// in their constructor keep it in view.
void EventBriefingBase::ActivateLoadingState() {
  ShowObject(loadingGO, true);
  if (!contentShownWhileLoading_) ShowObject(contentGO, false);
}

void EventBriefingBase::DeactivateLoadingState() {
  ShowObject(loadingGO, false);
  ShowObject(contentGO, true);
}

// The shared end of the opening paths, with or without a request. The model, the car's event and
// the failure flag are brought up to date before the race button and InitBriefing, which depend on
// them.
void EventBriefingBase::OnEventPrepared() {
  // The player may have left before the answer came.
  if (IsDestroyed() || !GameObject()->ActiveInHierarchy()) return;
  DeactivateLoadingState();
  // When the list has no model now, the earlier EventModel stays for display, but the race button
  // goes off, because its state below is taken from the fresh `model`.
  Ptr<GameEventModel> model = gameEventManager->EventsList()->GetGameEventData(EventType(), true);
  if (model) EventModel = model;
  if (prepareAsked_) {
    // The service calls back after a failed request as well; the answer, when there is one,
    // sits on the car's event, which a sync may have replaced meanwhile.
    prepareAsked_ = false;
    Ptr<PlayerCar> car = CurrentCar(settings.get());
    if (auto fresh = car ? car->FindEventByType(EventType()) : nullptr) GameEvent = fresh;
    // Only a raceable, real event can count as failed. For example, a raceable event without a
    // valid answer sets the flag while the button below is still enabled, provided the event is
    // neither locked nor completed; the next press then leads to RetryPrepare.
    prepareFailed_ = model && model->IsRaceable && !model->IsFake &&
                     !(GameEvent && GameEvent->IsRacePrepareResponseValid());
  }
  SetRaceButtonEnabled(model && !model->IsLocked && !model->IsCompleted);
  InitBriefing();
}

// Records that the player has opened a briefing of this event type. An override has to call this
// as well, or the record is not made.
void EventBriefingBase::OnShow() {
  if (const auto& profile = settings ? settings->Profile() : nullptr)
    profile->CrossSessionData->AddEventTypeIntToOpenedEventBriefings(
        static_cast<int32_t>(EventType()));
}

void EventBriefingBase::OnBackPressed() {
  CloseScreen();
}

// Decides only whether the button reacts to a press, while SetRaceButtonActivity shows or hides
// its whole object. The two are independent, and the entry checks look at this one.
void EventBriefingBase::SetRaceButtonEnabled(bool enabled) {
  buttonRace->SetInteractable(enabled);
}

void EventBriefingBase::SetRaceButtonActivity(bool active) {
  buttonRace->GameObject()->SetActive(active);
}

bool EventBriefingBase::RaceButtonEnabled() const {
  return buttonRace && buttonRace->Interactable();
}

void EventBriefingBase::ShowTickerText(const std::string& text) {
  Ticker* ticker = DependencyInjector::Resolve<UIManager>()->GetTicker();
  if (!ticker) return;
  TickerConfigBuilder b;
  b.AddIcon("information").AddMessage(text);
  ticker->Show(b.Config());
}

// The entry checks come first for the car introduction too, so a blown engine or a missing rival
// stops it just as it stops a normal race.
void EventBriefingBase::OnRacePressed() {
  if (!PassesRaceEntryChecks()) return;
  if (EventType() == wire::EventType::CAR_INTRODUCTION) {
    // The car introduction races from its season screen, opened once the briefing has closed.
    CloseScreen({{uiManager.ptr(), [] {
                    CareerRaceLoader::OpenScreenByName(*DependencyInjector::Resolve<UIManager>(),
                                                       "EventCarIntroSeasonScreen");
                  }}});
    return;
  }
  ProcessRace();
}

// True means the caller may go on to ProcessRace. The checks run in a fixed order and the first
// one that stops the press returns false, often after opening a popup, a screen or a new request
// of its own. False is therefore not always a refusal: the realtime bet returns it because its
// opponent search takes over.
bool EventBriefingBase::PassesRaceEntryChecks() {
  if (!RaceButtonEnabled() || !EventModel) return false;
  // The answer is tested again beside the flag, since a valid one may have reached the car's event
  // after the failure; in that case the press goes on.
  if (prepareFailed_ && !(GameEvent && GameEvent->IsRacePrepareResponseValid())) {
    RetryPrepare();
    return false;
  }
  Ptr<PlayerCar> car = CurrentCar(settings.get());
  // The repair choice gets two ways out: OnRepair after a repair, or OnBackPressed, which closes
  // the briefing.
  if (car && car->Thrift()->EngineBlown()) {
    RepairChoiceScreen::Open(*uiManager, {{this, &EventBriefingBase::OnRepair}},
                             {{this, &EventBriefingBase::OnBackPressed}});
    return false;
  }
  if (!EventModel->ErrorMessage.empty()) {
    ShowTickerText(EventModel->ErrorMessage);
    return false;
  }
  const wire::EventType type = EventType();
  // This branch leaves before the funds test, so the bet of a realtime race is not compared with
  // the player's funds here.
  if (type == wire::EventType::REALTIME_BET) {
    if (const auto& profile = settings->Profile())
      profile->CrossSessionData->SetLastPlayedEventType(static_cast<int32_t>(type));
    // The drag race's opponent search.
    if (auto* search = uiManager->Open<SearchOpponentScreen>()) search->Init(false);
    return false;
  }
  const auto& profile = settings->Profile();
  // A missing profile counts as no funds. With funds of 300 and a bet of 500 the popup is told
  // that 200 are lacking; funds equal to the bet pass.
  const int32_t funds = profile ? profile->Funds() : 0;
  if (funds < EventModel->Bet) {
    OpenNotEnoughPopup(false, EventModel->Bet - funds);
    return false;
  }
  if (type == wire::EventType::TEAM_TOURNAMENT && EventModel->IsCompleted) {
    if (Alert* alert = uiManager->GetAlert())
      alert->Message("labelTeamEventYouAreFinishedCurrentDay", "buttonLabelOk");
    return false;
  }
  // The checks above can explain themselves to the player, so they run before this one, which ends
  // the press without a message.
  if (!EventModel->IsRaceable) return false;
  Ptr<wire::ShortOpponentCar> opponent = GameEvent ? GameEvent->GetOpponentCar() : nullptr;
  if (!opponent && GameEvent && !EventModel->IsFake && !GameEvent->IsRacePrepareResponseValid()) {
    // The rivals went with an answer that aged past its five minutes, or was dropped, while
    // the briefing stood open: that is the lost synchronisation, said as such, and the
    // briefing fetches fresh rivals once the player has read it.
    ReportPrepareLost();
    return false;
  }
  // Without a rival, or with a rival whose car is not in the catalogue, there is no race to load.
  // The lookup here also guards the use of the catalogue entry below.
  if (!opponent || !settings->Cars()->Item(opponent->CarId())) {
    Log::Warning("GameEvent opponent car is invalid. shortOpponentCar [" +
                 (opponent ? opponent->ToString() : std::string()) + "]\n" +
                 (GameEvent ? GameEvent->ToString() : std::string()));
    uiManager->LoadScene(SceneName::Lobby);
    return false;
  }
  Ptr<Cars::Car> opponentCar = settings->Cars()->Item(opponent->CarId());
  if (!AssetsConfig::Contains(AssetsConfig::STOCK_CARS_WHITELIST, opponentCar->AssetName())) {
    // This client lacks the opponent's car: update, or race with the stand-in model.
    if (Alert* alert = uiManager->GetAlert()) {
      // The second button calls ProcessRace directly. The entry checks before this point have
      // passed by then, and ProcessRace tests the answer once more, because it can expire while
      // the question stands open.
      alert->Confirm("labelUpdateClientOrRidePlaceholder", "labelButtonUpdateNow",
                     {{this, [this] { systemTools->OpenAppInStore(); }}}, "buttonLabelRace",
                     {{this, &EventBriefingBase::ProcessRace}});
    }
    return false;
  }
  return true;
}

// With an alert at hand, the new request waits until the player has closed the message. Without
// one the request starts at once, so the briefing does not stay without rivals.
void EventBriefingBase::ReportPrepareLost() {
  Alert* alert = uiManager->GetAlert();
  if (!alert) {
    RequestPrepare();
    return;
  }
  alert->Message("SYNCHRONIZATION_LOST", "buttonLabelOk");
  // The close's handlers run once, and go with it.
  alert->OnClosed += {this, [this] {
                        // The briefing may have been left while the message was open, and a hidden
                        // screen should not send a request.
                        if (GameObject()->ActiveInHierarchy()) RequestPrepare();
                      }};
}

// Tests the prepare answer again although the entry checks did so, because an alert can stand
// between the two and the answer ages meanwhile. Nothing is recorded or loaded unless the answer
// is valid and free of errors.
void EventBriefingBase::ProcessRace() {
  Alert* alert = uiManager->GetAlert();
  if (!GameEvent || !GameEvent->IsRacePrepareResponseValid()) {
    if (alert) alert->Message("SYNCHRONIZATION_LOST", "buttonLabelOk");
    return;
  }
  const auto& prepare = GameEvent->RacePrepareResponse();
  // A valid answer can still carry an error from the server. The name of the error serves as the
  // key of the message shown.
  if (prepare->HasError()) {
    if (alert) alert->Message(std::string(wire::EnumName(prepare->Error())), "buttonLabelOk");
    return;
  }
  const auto type = static_cast<int32_t>(EventType());
  // Recorded only once the race is really going to load, so a refused press does not change the
  // last played event.
  if (const auto& profile = settings->Profile())
    profile->CrossSessionData->SetLastPlayedEventType(type);
  CareerRaceLoader::LoadRace(*uiManager, GameEvent->RaceTrack(),
                             GameEvent->WithTrafficLight() ? "ReactionRace" : "GameEventRace");
  // A second press must not load the race twice.
  SetRaceButtonEnabled(false);
}

// Set in the constructor so that it already holds when OnStart sends the first request.
EventBriefingBaseNew::EventBriefingBaseNew() {
  contentShownWhileLoading_ = true;
}

EventBriefingWithCarRestrictionsBaseNew::EventBriefingWithCarRestrictionsBaseNew() {
  contentShownWhileLoading_ = true;
}

// ---------------------------------------------------------------------------------------------
// The newer event screens' base

const TypeInfo& EventBriefingBaseV2::ModelType() const {
  return GameEventModel::StaticType();
}

// Takes the place of OpenEvent for the newer screens. InitEvent has to run first, since the name
// label and TryPrepareEvent both use the model it finds.
void EventBriefingBaseV2::OnStart() {
  InitEvent();
  SetText(eventNameLabel, EventModel ? DisplayName(EventModel->EventName) : std::string());
  TryPrepareEvent();
}

void EventBriefingBaseV2::InitEvent() {
  Ptr<PlayerCar> car = CurrentCar(settings.get());
  GameEvent = car ? car->FindEventByType(eventType) : nullptr;
  EventModel = gameEventManager->EventsList()->GetGameEventData(eventType, false);
  // A screen of this flavour names the model class it works with through ModelType. A model of
  // another class is logged and dropped, and TryPrepareEvent then leaves the screen, so the
  // subclass is not handed a model it cannot read.
  if (EventModel && !EventModel->Type().IsA(ModelType())) {
    Log::Error(Format("{0}: the {1} model is a {2}, not a {3}", Type().Name(),
                      wire::EnumName(eventType), EventModel->Type().Name(), ModelType().Name()));
    EventModel = nullptr;
  }
}

// Differs from OpenEvent in that a missing model closes the screen instead of showing an empty
// one. The two shortcuts past the request are the same: an event that cannot be raced, or a real
// one whose answer is still valid.
void EventBriefingBaseV2::TryPrepareEvent() {
  if (!EventModel) {
    OnBackPressed();
    return;
  }
  if (!EventModel->IsRaceable ||
      (!EventModel->IsFake && GameEvent && GameEvent->IsRacePrepareResponseValid())) {
    OnEventPrepared();
    return;
  }
  PrepareEvent();
}

void EventBriefingBaseV2::PrepareEvent() {
  RequestPrepare();
}

// This flavour has no content block: only the loading mark comes and goes.
void EventBriefingBaseV2::ActivateLoadingState() {
  ShowObject(loadingGO, true);
}

void EventBriefingBaseV2::DeactivateLoadingState() {
  ShowObject(loadingGO, false);
}

bool EventBriefingBaseV2::TryStartRace() {
  return PassesRaceEntryChecks();
}

// There is no detour for the car introduction here: a press that passes the checks goes straight
// to the race.
void EventBriefingBaseV2::OnRacePressed() {
  if (TryStartRace()) ProcessRace();
}

// ---------------------------------------------------------------------------------------------
// Briefings with car restrictions

void EventBriefingWithCarRestrictionsBase::CheckCurrentCarByRestrictions() {
  UpdateAdditionalBtns();
}

// Exactly one of the three buttons is shown. A suitable current car gives the race button; an
// unsuitable one gives the change button if the player owns a suitable car, and the dealer button
// otherwise. CurCarIsSuitable and HasSuitableCar have to be up to date before the call.
void EventBriefingWithCarRestrictionsBase::UpdateAdditionalBtns() {
  changeCarButton->GameObject()->SetActive(!CurCarIsSuitable && HasSuitableCar);
  carDealerButton->GameObject()->SetActive(!CurCarIsSuitable && !HasSuitableCar);
  SetRaceButtonActivity(CurCarIsSuitable);
}

// Switches to the suitable car locally, then reports the choice. Input stays locked over both
// requests, the selection and the reload of the events, so the player cannot act on a half-changed
// state.
void EventBriefingWithCarRestrictionsBase::OnChangeCar() {
  if (!SuitableCar || !settings->Profile()) return;
  Ptr<PlayerCars> cars = settings->Profile()->PlayerCars;
  Ptr<PlayerCar> previous = cars->CurrentCar();
  Ptr<InputLock> lock = uiManager->LockInput();
  // The lock goes with the answer, or with the callbacks when a request drops them.
  std::shared_ptr<void> release(nullptr, [lock](void*) {
    if (lock && lock->IsValid()) lock->Unlock();
  });
  cars->SetCurrentCar(SuitableCar);
  // The choice goes to the server through the car service (offline, it answers it itself), so
  // that the next sync does not bring the old car back; a refused choice puts back the car the
  // server still holds and the briefing stays as it was.
  DependencyInjector::Resolve<CarPurchaseManager>()->SendCarSelection(
      {{Keep{lock},
        [lock, release](Ptr<wire::PlayerCarSelectResponse>) {
          // The lobby opens only after the events of the new car have been loaded; otherwise it
          // could show those of the old car.
          DependencyInjector::Resolve<GameEventManager>()->LoadEventsForCurrentCar(
              {{Keep{lock}, [lock, release] {
                  if (lock->IsValid()) lock->Unlock();
                  DependencyInjector::Resolve<UIManager>()->LoadScene(SceneName::Lobby);
                }}});
        }}},
      {{Keep{lock}, [lock, release, cars, previous](Failure) {
          // The old car may have left the player's list while the request was under way, so it is
          // put back only if it is still there.
          if (previous && cars->ContainsCar(previous->Id())) cars->SetCurrentCar(previous);
          if (lock->IsValid()) lock->Unlock();
        }}});
}

// SetShopFilter comes last so that the event's own conditions are laid over a filter that has just
// been reset, not over what an earlier visit to the dealer left.
void EventBriefingWithCarRestrictionsBase::OnCarDealer() {
  Ptr<CarsFilter> filter = DependencyInjector::Resolve<CarsFilter>();
  filter->Reset();
  filter->UpdateInitialFilter();
  SetShopFilter();
  CareerRaceLoader::OpenCarDealer(*uiManager);
}

// ---------------------------------------------------------------------------------------------
// Training

EventBriefingTrainingController::EventBriefingTrainingController() {
  // Training admits two car classes, each at the STREET tier only. FindSuitableCar and
  // SetShopFilter both read this list, so the offered car and the dealer's selection follow the
  // same rule.
  for (wire::CarClass c : {wire::CarClass::COMPACT_SPORTS, wire::CarClass::STREET_RACER}) {
    auto pair = New<wire::CarClassTier>();
    pair->SetCarClass(c);
    pair->SetTier(wire::Tier::STREET);
    restrictedCarClassTiers.push_back(pair);
  }
}

// Returns the first car in the player's order whose class and tier both match one admitted pair,
// or null. A car the crew racer is working with is passed over, since it is in use.
Ptr<PlayerCar> EventBriefingTrainingController::FindSuitableCar() const {
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->PlayerCars) return nullptr;
  Ptr<wire::CrewRacerWork> work = crewManager ? crewManager->GetCrewRacerActiveWork() : nullptr;
  // Here -1 stands for no busy car.
  const int64_t busy = work && work->HasPlayerCarId() ? work->PlayerCarId() : -1;
  for (const Ptr<PlayerCar>& car : profile->PlayerCars->Items()) {
    if (!car || car->Id() == busy) continue;
    for (const Ptr<wire::CarClassTier>& pair : restrictedCarClassTiers)
      if (car->Class() == pair->CarClass() && car->Tier() == pair->Tier()) return car;
  }
  return nullptr;
}

// For training, a fake model means that the current car is not admitted: the restricted view
// appears and another car is looked for. Otherwise, and also without a model, the current car
// counts as suitable.
void EventBriefingTrainingController::CheckCurrentCarByRestrictions() {
  if (EventModel && EventModel->IsFake) {
    ShowObject(eventRestrictedGO, true);
    ShowObject(eventNormalGO, false);
    SetRaceButtonEnabled(false);
    SuitableCar = FindSuitableCar();
    HasSuitableCar = static_cast<bool>(SuitableCar);
    CurCarIsSuitable = false;
  } else {
    ShowObject(eventNormalGO, true);
    ShowObject(eventRestrictedGO, false);
    SetRaceButtonActivity(true);
    CurCarIsSuitable = true;
  }
  // The base call turns the flags set above into buttons, so it has to come after both branches.
  EventBriefingWithCarRestrictionsBase::CheckCurrentCarByRestrictions();
}

// The restriction step runs even without a real model, because the change and dealer buttons are
// needed just then. Only the race details below are skipped.
void EventBriefingTrainingController::InitBriefing() {
  CheckCurrentCarByRestrictions();
  if (!EventModel || EventModel->IsFake) return;
  SetText(distanceSprite, LocalizationExtensions::Localize(EventModel->Distance));
  std::string best = Localize("labelNA");
  if (Ptr<PlayerCar> car = CurrentCar(settings.get())) {
    // The record holds milliseconds: a best time of 12345 shows as 12.345 seconds. With no record,
    // or a time of 0, the label keeps the text for no result.
    Ptr<wire::PlayerCarRecords> record = car->GetRecord(EventModel->Distance);
    if (record && record->BestTime() > 0)
      best = LocalizationExtensions::ToLocalizedSec(
          Format("{0:0.000}", static_cast<double>(record->BestTime()) / 1000.0));
  }
  SetText(yourBestTimeLabel, best);
  const Ptr<GameEventOpponentModel>& opponent = EventModel->SelectedOpponent;
  ShowObject(opponentRect, static_cast<bool>(opponent));
  if (opponent) {
    SetText(opponentNameLabel, opponent->Name);
    SetText(opponentTeamLabel, opponent->TeamName);
    // The card gets a borrowed pointer; the opponent itself belongs to the event model.
    if (auto* view = opponentCard->GetComponent<OpponentView>()) view->Init(opponent.get());
  } else {
    Log::Warning(
        "!!! WARNING !!! GameEventModel.SelectedOpponent is NULL. This should not be for this "
        "EventType, but it is in UI tests.");
  }
  // Without an opponent the view is given null awards, so it is still called and does not have to
  // keep those of an earlier rival.
  if (rewardsView->ActiveInHierarchy()) {
    if (auto* view = rewardsView->GetComponent<RewardsView>())
      view->ApplyAwards(opponent ? opponent->Awards.get() : nullptr);
  }
}

// Copies the admitted pairs into the form the dealer's filter takes, leaving out null entries.
void EventBriefingTrainingController::SetShopFilter() {
  std::vector<ClassTier> pairs;
  for (const Ptr<wire::CarClassTier>& p : restrictedCarClassTiers) {
    if (p) pairs.push_back({p->CarClass(), p->Tier()});
  }
  DependencyInjector::Resolve<CarsFilter>()->SetClassTiersFilter(pairs);
}

// contentGO is the one optional field here, and ShowObject accepts it unset. The race button's
// handler is registered by name, so renaming the method means changing this entry too.
REFLECT(EventBriefingBase, PlanimatedScreen, FIELD(loadingGO), OPTIONAL(contentGO),
        FIELD(eventNameLabel), FIELD(buttonRace), METHOD(OnRacePressed));
REFLECT(EventBriefingWithCarRestrictionsBase, EventBriefingBase, FIELD(changeCarButton),
        FIELD(carDealerButton), METHOD(OnChangeCar), METHOD(OnCarDealer));
REFLECT(EventBriefingBaseNew, EventBriefingBase);
REFLECT(EventBriefingWithCarRestrictionsBaseNew, EventBriefingWithCarRestrictionsBase);
// The event type is a reflected field, so it is set with the screen's data, and InitEvent reads it
// from there.
REFLECT(EventBriefingBaseV2, EventBriefingBase, FIELD(eventType));
REFLECT(EventBriefingTrainingController, EventBriefingWithCarRestrictionsBase,
        FIELD(eventRestrictedGO), FIELD(eventNormalGO), FIELD(distanceSprite),
        FIELD(yourBestTimeLabel), FIELD(opponentRect), FIELD(opponentNameLabel),
        FIELD(opponentTeamLabel), FIELD(opponentCard), FIELD(rewardsView));

// ---------------------------------------------------------------------------------------------
// Leaderboard briefings

void EventBriefingLeaderboardBase::InitBriefing() {
  if (IsDestroyed() || !GameObject()->ActiveInHierarchy() || !EventModel) return;
  SetText(distanceSprite, LocalizationExtensions::Localize(EventModel->Distance));
  InitSpecific();
  nextActivationTime = EventModel->NextActivationTime;
  // The value -1 matches no tick of a positive server time, so the call below fills the label at
  // once, even when the briefing is set up again within the same tick.
  LastTimerUpdate = -1;
  UpdateTimeLeft();
  // An event that turned over reloads the events and closes the briefing; offline the reload
  // answers at once, so the briefing may be gone here.
  if (IsDestroyed() || !GameObject()->ActiveInHierarchy()) return;
  // Both buttons start hidden, and the branches at the end turn on at most one of them. A raceable
  // event shows neither.
  buttonLeaderboard->GameObject()->SetActive(false);
  buttonCarsDealer->GameObject()->SetActive(false);
  if (HidesRaceButton()) SetRaceButtonActivity(false);
  // Finished wins over raceable, so exactly one block is shown. An event that is both completed
  // and raceable gives finished true and raceable false, and only the finished block appears.
  const bool finished = EventModel->IsCompleted;
  const bool raceable = !finished && EventModel->IsRaceable;
  ShowObject(blockFinished, finished);
  ShowObject(blockNormal, raceable);
  ShowObject(blockRestricted, !finished && !raceable);
  ShowObject(timeLeftGO, !finished);
  ShowObject(titleFinishedGO, finished);
  InitBlocks(finished, raceable);
  SetRaceButtonActivity(raceable);
  if (raceable && !HidesRaceButton()) SetRaceButtonEnabled(true);
  if (finished) {
    buttonLeaderboard->GameObject()->SetActive(true);
  } else if (!raceable) {
    auto* restricted = dynamic_cast<GameEventWithRestrictionsModel*>(EventModel.get());
    // If the player owns cars that meet part of the restrictions, the leaderboard is offered; if
    // not, the dealer. A model without restrictions also leads to the dealer.
    const bool partly = restricted && restricted->EventRestrictions &&
                        restricted->EventRestrictions->HavePartialApplicablePlayerCars();
    buttonLeaderboard->GameObject()->SetActive(partly);
    buttonCarsDealer->GameObject()->SetActive(!partly);
  }
}

// Fills only the subview of the state being shown. A block without its component is passed over,
// and the restricted view receives null when the model carries no restrictions.
void EventBriefingLeaderboardBase::InitBlocks(bool finished, bool raceable) {
  auto* finishedView = blockFinished->GetComponent<WeeklyEventBriefingFinishedSubview>();
  auto* normalView = blockNormal->GetComponent<WeeklyEventBriefingNormalSubview>();
  auto* restrictedView = blockRestricted->GetComponent<WeeklyEventBriefingRestrictionsSubview>();
  if (finished) {
    if (finishedView) finishedView->Init(EventModel);
  } else if (raceable) {
    if (normalView) normalView->Init(EventModel);
  } else if (restrictedView) {
    auto* restricted = dynamic_cast<GameEventWithRestrictionsModel*>(EventModel.get());
    restrictedView->Init(restricted ? restricted->EventRestrictions : nullptr);
  }
}

void EventBriefingLeaderboardBase::Update() {
  if (Shown()) UpdateTimeLeft();
}

// Called on each frame while the screen is shown, but does its work once per timer step. Without
// an activation time there is no countdown, and once the close has begun nothing more is done.
void EventBriefingLeaderboardBase::UpdateTimeLeft() {
  if (!nextActivationTime || closing_) return;
  const int64_t now = settings->CurrentServerTimestamp();
  // Integer division groups the seconds into steps. With a step of 60, the times 120 to 179 all
  // give tick 2, so the label is written once in that minute. The end of the event is tested after
  // this, so it can be noticed up to one step late: an end at 130 is seen at 180 if tick 2 was
  // already handled at 120.
  const int64_t tick = now / TimerStep();
  if (tick == LastTimerUpdate) return;
  LastTimerUpdate = tick;
  timeLeftLabel->SetText(DateUtils::GetTimeLeft(static_cast<int32_t>(*nextActivationTime),
                                                static_cast<int32_t>(now), TimerFormat()));
  timeLeftLabel->SetColor(UiColor{0x00FF00FF});
  if (now < *nextActivationTime) return;
  // The event turned over: reload the car's events, then leave for the lobby's new state.
  nextActivationTime.reset();
  closing_ = true;
  gameEventManager->ForceReloadEventsForCurrentCar({{this, [this] { CloseScreen(); }}});
}

void EventBriefingLeaderboardBase::OnCarDealerPressed() {
  // The dealer lists the cars that meet every one of the event's requirement lists; its own
  // filters would let through a car that meets any one of them (a class the admitted model
  // brings with it, say).
  Ptr<CarsFilter> filter = DependencyInjector::Resolve<CarsFilter>();
  // New conditions replace whatever the dealer was last filtered by. An event without restrictions
  // therefore opens the dealer with these alone.
  filter->ChangeFilterConditions(New<EventsFilterConditions>());
  if (auto* model = dynamic_cast<GameEventWithRestrictionsModel*>(EventModel.get());
      model && model->EventRestrictions)
    filter->SetEventRestriction(*model->EventRestrictions);
  CareerRaceLoader::OpenCarDealer(*uiManager);
}

void EventBriefingLeaderboardBase::OnLeaderboardPressed() {
  auto* board = uiManager->Open<WeeklyEventsLeaderboardController>();
  // The argument is true only for the short-term event; another type, or no model, gives false.
  if (board)
    board->Init(EventModel && EventModel->EventType == wire::EventType::SHORT_TERM_LEADERBOARD);
}

void EventBriefingShortTermLeaderboardController::InitSpecific() {
  auto* model = dynamic_cast<GameEventWithRestrictionsModel*>(EventModel.get());
  // A model of another class hides the rain sign, just as a surface other than wet asphalt does.
  ShowObject(rainSprite, model && model->Surface == wire::Surface::WET_ASPHALT);
}

void EventBriefingShortTermLeaderboardController::OnShow() {
  // The base call records the briefing as opened before the presentation popup is asked for.
  EventBriefingBase::OnShow();
  DependencyInjector::Resolve<PopupsManager>()->ShowShortTermPresentationPopup();
}

void EventBriefingLeagueLeaderboardController::InitSpecific() {
  auto* model = dynamic_cast<GameLeagueLeaderboardEventModel*>(EventModel.get());
  // With a model of another class the labels and the logo keep what the layout gave them.
  if (!model) return;
  SetText(groupNumberLabel, model->LeagueGroupNumber);
  SetText(leagueNameLabel, model->LeagueName);
  leagueLogo->SetPicture(GameLeagueLeaderboardEventModel::LeagueLogoPicture(model->League));
}

void EventBriefingLeagueLeaderboardController::OnShow() {
  EventBriefingBase::OnShow();
  DependencyInjector::Resolve<PopupsManager>()->ShowLeagueLeaderboardPresentationPopup();
}

REFLECT(EventBriefingLeaderboardBase, EventBriefingBase, FIELD(buttonCarsDealer),
        FIELD(buttonLeaderboard), FIELD(distanceSprite), FIELD(timeLeftGO), FIELD(timeLeftLabel),
        FIELD(titleFinishedGO), FIELD(blockNormal), FIELD(blockRestricted), FIELD(blockFinished),
        METHOD(OnCarDealerPressed), METHOD(OnLeaderboardPressed));
REFLECT(EventBriefingShortTermLeaderboardController, EventBriefingLeaderboardBase,
        FIELD(rainSprite), METHOD(GoToShortTermLeaderboardFilteredShop),
        METHOD(OpenShortTermLeaderboard));
REFLECT(EventBriefingLeagueLeaderboardController, EventBriefingLeaderboardBase,
        FIELD(groupNumberLabel), FIELD(leagueNameLabel), FIELD(leagueLogo));
// Explicit instantiation emits this function in this translation unit, so other units can link to
// it.
template const TypeInfo& ScreenType<EventBriefingLeagueLeaderboardController>();

// ---------------------------------------------------------------------------------------------
// Team tournament

TeamEventInfoModel* EventBriefingTeamTournamentController::TeamEvent() const {
  // The pointer is borrowed from EventModel and null for a model of another class. OnEventPrepared
  // may replace EventModel, so the result should be fetched anew for each use, not kept.
  auto* model = dynamic_cast<GameTeamEventModel*>(EventModel.get());
  return model ? model->TeamEvent.get() : nullptr;
}

// Runs again each time the event is reopened, so every object is set both ways, shown or hidden,
// and no state of an earlier run stays behind.
void EventBriefingTeamTournamentController::InitBriefing() {
  TeamEventInfoModel* team = TeamEvent();
  if (!team) return;
  ShowObject(serverInProgressObject, team->IsServerInProgress);
  ShowObject(normalStateObject, !team->IsServerInProgress);
  ShowObject(buttonEventsLocked, false);
  ShowObject(AssignedObject, team->IsAssigned);
  ShowObject(NotAssignedObject, !team->IsAssigned);
  // Registration and start are two independent flags, and each of these four objects stands for
  // one combination, so exactly one is on. A registered team whose event has not started shows
  // only assignedNotStartedObject.
  ShowObject(assignedStartedObject, team->IsAssigned && team->IsStarted);
  ShowObject(assignedNotStartedObject, team->IsAssigned && !team->IsStarted);
  ShowObject(notAssignedStartedObject, !team->IsAssigned && team->IsStarted);
  ShowObject(notAssignedNotStartedObject, !team->IsAssigned && !team->IsStarted);
  SetText(restRacesLabel, team->RestRacesInfo);
  SetText(currentDayLabel, std::to_string(team->CurrentDay));
  SetText(teamMembersLabel, Localize("labelTeamMemberss") + std::to_string(team->MembersCount));
  SetText(teamsLabel, Localize("labelTeamss") + std::to_string(team->TeamsCount));
  SetText(participantsLabel, Localize("labelParticipp") + std::to_string(team->ParticipantsCount));
  SetText(pointsCollectedLabel, std::to_string(team->PointsCollected));
  // The button and the four texts follow the same flag, so the wording agrees with whether the
  // button can be pressed.
  eventsStartedButton->SetInteractable(team->Assignable);
  ShowObject(assignableText1, team->Assignable);
  ShowObject(assignableText2, team->Assignable);
  ShowObject(notAssignableText1, !team->Assignable);
  ShowObject(notAssignableText2, !team->Assignable);
  const std::string distance = LocalizationExtensions::Localize(EventModel->Distance);
  // The distance appears in several places, found by path below this screen's object. A path that
  // leads nowhere, or to an object without a text, is skipped.
  for (const std::string& path : distanceSpritePaths)
    if (SceneObject* o = GameObject()->Find(path))
      if (auto* t = o->GetComponent<UiText>()) t->SetText(distance);
  // A running day shows what it asks for and the team's opponents; a registered team whose day
  // has not begun sees only what it asks for; an unregistered one neither.
  auto* model = dynamic_cast<GameTeamEventModel*>(EventModel.get());
  if (model && team->IsAssigned && team->IsStarted) {
    teamEventInfo->Init(*model);
  } else {
    // Whatever an earlier run filled in is cleared first; for a registered team the info object is
    // then turned on again and given the requirements alone.
    teamEventInfo->Clear();
    TeamEventIconHandler* icons = teamEventInfo->iconHandler.get();
    if (team->IsAssigned && icons) {
      ShowObject(teamEventInfo->objectEventInfo, true);
      icons->Init(team->Name, team->RequireClasses, team->RequireCarId);
    }
  }
  // Both values are reset before the call: the flag so that Update goes on with the countdown, and
  // -1 so that UpdateTimer does not skip the current second as already handled.
  NeedUpdateTimer = true;
  LastTimerUpdate = -1;
  UpdateTimer();
}

// NeedUpdateTimer goes off once the day has turned over, which ends the polling while the reload
// is under way.
void EventBriefingTeamTournamentController::Update() {
  if (Shown() && NeedUpdateTimer) UpdateTimer();
}

// Works once per second of server time, without the coarser step of the leaderboard screens, so
// the end of the day is noticed within the second while the screen is shown.
void EventBriefingTeamTournamentController::UpdateTimer() {
  TeamEventInfoModel* team = TeamEvent();
  if (!team || closing_) return;
  const int64_t now = settings->CurrentServerTimestamp();
  if (now == LastTimerUpdate) return;
  LastTimerUpdate = now;
  const std::string left =
      DateUtils::GetTimeLeft(static_cast<int32_t>(team->NextDayStartTime),
                             static_cast<int32_t>(now), DateUtils::TimeFormat::DHMS);
  for (const std::string& path : timerLabelPaths)
    if (SceneObject* o = GameObject()->Find(path))
      if (auto* t = o->GetComponent<UiText>()) t->SetText(left);
  // A start time of 0 means there is no next day to wait for. Without the first test, any server
  // time would be past it, and the briefing would reload and close as soon as it opened.
  if (team->NextDayStartTime >= 1 && now >= team->NextDayStartTime) {
    // Set before the request, since the reload may answer inside the call and the frames until
    // then must not ask again.
    NeedUpdateTimer = false;
    closing_ = true;
    gameEventManager->ForceReloadEventsForCurrentCar({{this, [this] { CloseScreen(); }}});
  }
}

void EventBriefingTeamTournamentController::TeamEvents() {
  // The team screens return here: the briefing starts over then (a fresh registration for a
  // team that was not registered).
  OnShown += {this, [this] { OpenEvent(); }};
  OpenIfPresent(*uiManager, "TeamEventsController");
}

// The leaderboards are fetched before the screen opens. It opens only if at least one of them has
// teams; with no boards, or only empty ones, the briefing stays as it is.
void EventBriefingTeamTournamentController::TeamEventStats() {
  DependencyInjector::Resolve<TeamsManager>()->CheckTeamTournamentLeaderboard(
      {{this,
        [this](TeamsManager::EventLeaderboards boards) {
          const bool any = boards && std::any_of(boards->begin(), boards->end(), [](auto& b) {
                             return b && b->Teams() && !b->Teams()->empty();
                           });
          if (!any) return;
          // Added only once there is something to show, so an empty result does not leave a
          // handler that would reopen the event later.
          OnShown += {this, [this] { OpenEvent(); }};
          if (auto* stats = uiManager->Open<TeamEventStatsController>()) stats->Init(boards);
        }}},
      {});
}

// The two path lists are stored in the data as timerLabels and distanceSprites, unlike their
// member names, so they are registered with explicit names. Changing those strings would cut the
// lists off from existing data.
REFLECT(EventBriefingTeamTournamentController, EventBriefingBase, FIELD(serverInProgressObject),
        FIELD(normalStateObject), FIELD(buttonEventsLocked), FIELD(AssignedObject),
        FIELD(NotAssignedObject), FIELD(assignedStartedObject), FIELD(assignedNotStartedObject),
        FIELD(notAssignedStartedObject), FIELD(notAssignedNotStartedObject), FIELD(assignableText1),
        FIELD(assignableText2), FIELD(notAssignableText1), FIELD(notAssignableText2),
        reflect::Field<Self, &Self::timerLabelPaths>("timerLabels"),
        reflect::Field<Self, &Self::distanceSpritePaths>("distanceSprites"), FIELD(restRacesLabel),
        FIELD(currentDayLabel), FIELD(teamMembersLabel), FIELD(teamsLabel),
        FIELD(participantsLabel), FIELD(pointsCollectedLabel), FIELD(eventsStartedButton),
        FIELD(teamEventInfo), METHOD(TeamEvents), METHOD(TeamEventStats));
