/*
 * Runs the team tournament's two result screens, one after a single race and one after a
 * tournament day. Both take the win flag and the close callback through Init and fill their labels
 * once, in OnStart, from the game event and the settings. On the race result, Next prepares the
 * event again, EventPrepared checks the car, the event and the rival, and ProcessRace loads the
 * race. When a check rules the race out, the screen closes through Home, in some cases only after
 * the player has closed an alert.
 */
#include "teams/events/team_race_result_screens.h"

#include <algorithm>

#include "career/career_race_loader.h"
#include "core/data/assets_config.h"
#include "core/device/system_tools.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "player/catalogue/cars.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "race/results/race_statistics.h"
#include "race/screens/repair_choice_screen.h"
#include "social/tickers/tickers_manager.h"
#include "teams/screens/team_events_screen.h"
#include "teams/teams_manager.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "wire/CarClassTier.h"
#include "wire/EventType.h"
#include "wire/PlayerCar.h"
#include "wire/RaceAwards.h"
#include "wire/RacePrepareResponse.h"
#include "wire/ResponseError.h"
#include "wire/ShortOpponentCar.h"
#include "wire/ShortOpponentGame.h"
#include "wire/TeamEventRestrictions.h"
#include "wire/TeamEventStage.h"

REFLECT(VMAbstractTeamResultScreen, ToolkitScreenController, METHOD(Next));
REFLECT(VMTeamDayRaceResultContext, Object);
REFLECT(VMTeamDayRaceResult, VMAbstractTeamResultScreen, FIELD(teamEventIconApplier),
        FIELD(headerLabel), FIELD(winsLabel), FIELD(losesLabel), FIELD(teamPointsLabel),
        FIELD(mainLabel), FIELD(passedRoot), FIELD(failedRoot), METHOD(Next));
REFLECT(TeamEventRacePinApplier, Component, FIELD(selectedRect), FIELD(markRoundRect),
        FIELD(markRectangleRect), FIELD(winRect), FIELD(loseRect), FIELD(openRect),
        FIELD(openNameLabel));
REFLECT(VMTeamRaceResult, VMAbstractTeamResultScreen, FIELD(winLabelRect), FIELD(loseLabelRect),
        FIELD(teamEventIconApplier), FIELD(teamEventStageALabel), FIELD(teamEventStageBLabel),
        FIELD(stageBLockedRect), FIELD(stageBUnlockedRect), FIELD(racePinsRoot),
        FIELD(teamEventStatusLabel), FIELD(earnedTeamPointsLabel), FIELD(buttonNext), METHOD(Home),
        METHOD(Next));

namespace {

// An unset reference is skipped, so a layout may leave out the objects passed here.
void ShowIf(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.get()) o->SetActive(shown);
}

void SetText(const Ref<UiText>& label, const std::string& text) {
  if (UiText* l = label.get()) l->SetText(text);
}

// The number goes straight into text keys, so the enum's values have to match the keys
// "labelStage1" to "labelStage3" that the day result spells out.
int32_t DayNumber(wire::TeamEventStage day) {
  return static_cast<int32_t>(day);
}

// A missing list becomes an empty one, so the icon applier needs no null case.
std::vector<Ptr<wire::CarClassTier>> Classes(const GameEvent& event) {
  Ptr<List<Ptr<wire::CarClassTier>>> list = event.TeamEventRequireClasses();
  return list ? list->Items() : std::vector<Ptr<wire::CarClassTier>>{};
}

std::string EventName(GameEventManager* events, const GameEvent& event) {
  return events ? events->GetTeamEventName(event.TeamEventRestrictions()) : std::string();
}

// The team tournament's model of the current car's events, locked ones left out.
Ptr<GameEventModel> TeamTournament(GameEventManager* events) {
  const Ptr<GameEventsList>& list = events ? events->EventsList() : nullptr;
  return list ? list->GetGameEventData(wire::EventType::TEAM_TOURNAMENT, false) : nullptr;
}

}  // namespace

// --- the common base ---

void VMAbstractTeamResultScreen::Init(bool win, Callback<> onClose) {
  isWin = win;
  onCloseAction_ = std::move(onClose);
}

// Here going on simply means closing. The race result overrides this to start the next race and
// keeps the plain close in Home.
void VMAbstractTeamResultScreen::Next() {
  CloseScreen(onCloseAction_);
}

// --- the day result ---

bool VMTeamDayRaceResult::IsTeamEventPassedToNextStage() const {
  if (!gameEvent || !settings) return false;
  const bool winsDone = gameEvent->GetRestWinsCount(*settings) == 0;
  // The last day also allows no loss. With no wins left to get and one loss, DAY_2 is passed and
  // DAY_3 is not.
  if (gameEvent->TeamEventCurrentDay() == wire::TeamEventStage::DAY_3)
    return winsDone && gameEvent->LosesCount() == 0;
  return winsDone;
}

void VMTeamDayRaceResult::OnStart() {
  // Made before the null check, so the context exists, though empty, when there is no event.
  context_ = New<VMTeamDayRaceResultContext>();
  if (!gameEvent) return;
  const GameEvent& event = *gameEvent;
  const wire::TeamEventStage day = event.TeamEventCurrentDay();
  // Any day other than the first two is treated as the third, both here and in the main text's key
  // below.
  const char* dayKey = day == wire::TeamEventStage::DAY_1   ? "labelStage1"
                       : day == wire::TeamEventStage::DAY_2 ? "labelStage2"
                                                            : "labelStage3";
  VMTeamDayRaceResultContext& c = *context_;
  c.HeaderText = Localize("labelTeamEventFinishedHeader", Localize(dayKey));
  c.RequireCarId = event.TeamEventRequireCarId();
  c.RequireClasses = event.TeamEventRequireClasses();
  c.TeamEventName = EventName(gameEventManager.get(), event);
  c.WinsCount = event.WinsCount();
  c.LosesCount = event.LosesCount();
  c.TotalTeamPoints = event.CollectedTeamPoints();
  const bool passed = IsTeamEventPassedToNextStage();
  const std::string dayName(
      wire::EnumName(day == wire::TeamEventStage::DAY_1 || day == wire::TeamEventStage::DAY_2
                         ? day
                         : wire::TeamEventStage::DAY_3));
  // This is a text key made of the day's enum name and the outcome, not the text itself. It is
  // localized only when the label is set, so a new outcome or day needs a matching text.
  c.MainText = "labelTeamEvent_" + dayName + "_" + (passed ? "Win" : "Lose");

  SetText(headerLabel, c.HeaderText);
  if (TeamEventIconApplier* icon = teamEventIconApplier.get())
    icon->Apply(c.RequireCarId, Classes(event), c.TeamEventName);
  SetText(winsLabel, Format("{0:0}", c.WinsCount));
  SetText(losesLabel, Format("{0:0}", c.LosesCount));
  SetText(teamPointsLabel, Format("{0:0}", c.TotalTeamPoints));
  SetText(mainLabel, Localize(c.MainText));
  ShowIf(passedRoot, passed);
  ShowIf(failedRoot, !passed);
}

// --- one race pin ---

void TeamEventRacePinApplier::Apply(int32_t raceNum, bool selected,
                                    const Ptr<wire::ShortOpponentGame>& race) {
  // A null race counts as not played and ends up as an open pin.
  const bool played = race && race->Used();
  const bool won = race && race->Win();
  ShowIf(selectedRect, selected && race);
  // Clears what the layout or an earlier Apply left on, since the code below only switches one of
  // the three on.
  ShowIf(winRect, false);
  ShowIf(loseRect, false);
  ShowIf(openRect, false);
  if (!played) {
    ShowIf(openRect, true);
    // Numbers start at 0. The first ten races have names in kNames, and number 10 falls back to
    // the text "11".
    const bool named = raceNum >= 0 && raceNum < 10;
    SetText(openNameLabel, named ? kNames[raceNum] : std::to_string(raceNum + 1));
    // An open pin has the round mark whether it is selected or not; for a played one the mark
    // depends on the selection.
    SetMarks(true);
    return;
  }
  ShowIf(won ? winRect : loseRect, true);
  SetMarks(selected);
}

// The two marks exclude each other, so both are set on every call.
void TeamEventRacePinApplier::SetMarks(bool round) {
  ShowIf(markRoundRect, round);
  ShowIf(markRectangleRect, !round);
}

// --- the race result ---

void VMTeamRaceResult::OnAwake() {
  // OnStart walks this list, so it has to be filled by then. Clearing it first keeps a repeated
  // call from listing a pin twice.
  pins_.clear();
  if (SceneObject* root = racePinsRoot.get()) {
    // A pin's place in this list is its race number, so the order of the children under the root
    // matters. Children without an applier are passed over and use up no number.
    for (const Ptr<SceneObject>& child : root->Children())
      if (auto* pin = child->GetComponent<TeamEventRacePinApplier>()) pins_.emplace_back(pin);
  }
}

void VMTeamRaceResult::OnStart() {
  // Set before the null check, so the outcome shows even without an event.
  ShowIf(winLabelRect, isWin);
  ShowIf(loseLabelRect, !isWin);
  if (!gameEvent || !settings) return;
  const GameEvent& event = *gameEvent;
  if (TeamEventIconApplier* icon = teamEventIconApplier.get())
    icon->Apply(event.TeamEventRequireCarId(), Classes(event),
                EventName(gameEventManager.get(), event));
  // Stage A is the current day and stage B is what follows it: the next day, or the finish after
  // the last one.
  const int32_t day = DayNumber(event.TeamEventCurrentDay());
  SetText(teamEventStageALabel, Localize("labelStage" + std::to_string(day)));
  if (event.TeamEventCurrentDay() == wire::TeamEventStage::DAY_3) {
    SetText(teamEventStageBLabel,
            Localize(event.Loss() > 0 ? "lblFinishh" : "labelTeamEventFinish"));
    // After the last day there is no further stage to unlock, so the finish is never shown as
    // locked.
    stageBLocked_ = false;
  } else {
    SetText(teamEventStageBLabel, Localize("labelStage" + std::to_string(day + 1)));
    // The next day stays locked while wins are still missing: two to go means locked, none means
    // unlocked.
    stageBLocked_ = event.GetRestWinsCount(*settings) > 0;
  }
  // The pins read the day's races from the prepare answer the race was run on, however old it
  // is by now: an offer of rivals goes stale after a few minutes, but a player may stay on the
  // race's own result screens longer than that, and the races run stay run. Without a stored
  // answer the event's own counts are all there is.
  const Ptr<wire::RacePrepareResponse>& prepare = event.RacePrepareResponse();
  const Ptr<List<Ptr<wire::ShortOpponentGame>>> games =
      prepare ? prepare->ShortOpponentGamesList() : nullptr;
  auto game = [&](int32_t i) -> Ptr<wire::ShortOpponentGame> {
    if (!games) return event.GetShortOpponentGame(i);
    // There may be more pins than races. With five pins and three games, pins 3 and 4 get null and
    // show as open.
    return i < games->Count() ? (*games)[static_cast<size_t>(i)] : nullptr;
  };
  int32_t completed = event.CompleteRacesCount();
  if (games) {
    // Counts from the same list the pins read, so the selected pin and the played marks cannot
    // disagree through two different sources.
    completed = static_cast<int32_t>(
        std::count_if(games->begin(), games->end(), [](const auto& g) { return g && g->Used(); }));
  }
  // The selected pin is the last race run, provided races are used in list order: two used races
  // select pin 1. With none used the comparison is against -1 and no pin is selected.
  for (int32_t i = 0; i < static_cast<int32_t>(pins_.size()); ++i)
    if (TeamEventRacePinApplier* pin = pins_[static_cast<size_t>(i)].get())
      pin->Apply(i, i == completed - 1, game(i));
  ShowIf(stageBLockedRect, stageBLocked_);
  ShowIf(stageBUnlockedRect, !stageBLocked_);
  SetText(teamEventStatusLabel, TeamsManager::GetTeamEventStateMessage(*settings, event));
  // Missing statistics or awards show as 0 points.
  const wire::RaceAwards* awards =
      playerStatistics && playerStatistics->Awards ? playerStatistics->Awards.get() : nullptr;
  SetText(earnedTeamPointsLabel, Format("{0:0}", awards ? awards->TeamPoints() : 0));
}

void VMTeamRaceResult::Home() {
  CloseScreen(onCloseAction_);
}

void VMTeamDayRaceResult::OnBackPressed() {
  Next();
}

void VMTeamRaceResult::OnBackPressed() {
  // Back leaves the tournament here. Calling Next, as the day result does, would start preparing
  // another race.
  Home();
}

void VMTeamRaceResult::Next() {
  GameEventManager* events = gameEventManager.get();
  // Checked before anything is cleared, so without a tournament model the event's stored responses
  // are left alone.
  Ptr<GameEventModel> model = TeamTournament(events);
  if (!model || !gameEvent) {
    Home();
    return;
  }
  // Drops the responses of the race just run before asking for new ones. The pins keep what
  // OnStart drew, as they are not filled again.
  gameEvent->ClearRaceResponces();
  // The callback holds the lock, which keeps it alive until the answer comes. It is released
  // before EventPrepared, because that may open an alert or the repair choice, and both need
  // input.
  Ptr<InputLock> lock = uiManager->LockInput();
  events->PrepareGameEvent(model, {{this, [this, lock] {
                                      lock->Unlock();
                                      EventPrepared();
                                    }}});
}

void VMTeamRaceResult::EventPrepared() {
  // ProcessRace switches the button off when it loads the race, so an off button here means there
  // is nothing left to decide.
  if (UiButton* next = buttonNext.get(); next && !next->Interactable()) return;
  Ptr<PlayerCar> car = settings && settings->Profile() && settings->Profile()->PlayerCars
                           ? settings->Profile()->PlayerCars->CurrentCar()
                           : nullptr;
  // With a blown engine the player chooses first. One choice runs Next, which prepares the event
  // from the start, and the other closes this screen.
  if (car && car->Thrift()->EngineBlown()) {
    RepairChoiceScreen::Open(*uiManager, {{this, &VMTeamRaceResult::Next}},
                             {{this, &VMTeamRaceResult::Home}});
    return;
  }
  GameEventManager* events = gameEventManager.get();
  // Looked up again instead of being carried over from Next, since the events may have changed
  // during the wait.
  Ptr<GameEventModel> model = TeamTournament(events);
  if (!model || !gameEvent) {
    Home();
    return;
  }
  // Either sign is enough to stop: a model marked as not raceable, or one that carries an error
  // message.
  if (!model->IsRaceable || !model->ErrorMessage.empty()) {
    if (TickersManager* tickers = tickersManager.get())
      tickers->ShowLocalizedMessage(model->ErrorMessage);
    Home();
    return;
  }
  // The day has no race left to run. The screen stays up until the player has closed the message.
  if (model->IsCompleted) {
    AlertThenHome("labelTeamEventYouAreFinishedCurrentDay");
    return;
  }
  Ptr<wire::ShortOpponentCar> opponent = gameEvent->GetOpponentCar();
  Ptr<Cars::Car> opponentCar =
      opponent && settings->Cars() ? settings->Cars()->Item(opponent->CarId()) : nullptr;
  // Covers both a missing rival and a car id the catalogue does not know. The log line tells them
  // apart: its brackets are empty when there is no rival.
  if (!opponentCar) {
    Log::ReleaseInfo("GameEvent opponent car is invalid. ShortOpponentCar [" +
                     (opponent ? opponent->ToString() : std::string()) + "]\n" +
                     gameEvent->ToString());
    Home();
    return;
  }
  // A car on this list goes straight to the race. For any other the player has to choose in the
  // alert, whose race button leads to the same ProcessRace.
  if (AssetsConfig::Contains(AssetsConfig::STOCK_CARS_WHITELIST, opponentCar->AssetName())) {
    ProcessRace();
    return;
  }
  // This client lacks the rival's car: update, or race with the stand-in model.
  if (Alert* alert = uiManager->GetAlert())
    alert->Confirm("labelUpdateClientOrRidePlaceholder", "labelButtonUpdateNow",
                   {{this, [this] { systemTools->OpenAppInStore(); }}}, "buttonLabelRace",
                   {{this, &VMTeamRaceResult::ProcessRace}});
}

void VMTeamRaceResult::ProcessRace() {
  // Checked at this late point because the player may have left the alert open for a while, and
  // the prepared race can run out meanwhile.
  if (!gameEvent || !gameEvent->IsRacePrepareResponseValid()) {
    AlertThenHome("SYNCHRONIZATION_LOST");
    return;
  }
  const Ptr<wire::RacePrepareResponse>& prepare = gameEvent->RacePrepareResponse();
  if (prepare->HasError()) {
    // The error's enum name serves as the text key of the message.
    AlertThenHome(std::string(wire::EnumName(prepare->Error())));
    return;
  }
  // A missing profile only skips this note; the race is loaded all the same.
  if (const Ptr<::Profile>& profile = settings->Profile())
    profile->CrossSessionData->SetLastPlayedEventType(
        static_cast<int32_t>(wire::EventType::TEAM_TOURNAMENT));
  CareerRaceLoader::LoadRace(*uiManager, gameEvent->RaceTrack(),
                             gameEvent->WithTrafficLight() ? "ReactionRace" : "GameEventRace");
  // A second press, or a late answer, must not load the race twice.
  buttonNext->SetInteractable(false);
}

void VMTeamRaceResult::AlertThenHome(const std::string& key) {
  Alert* alert = uiManager->GetAlert();
  // Without an alert nothing would ever report a closing, so the screen leaves at once.
  if (!alert) {
    Home();
    return;
  }
  alert->Message(key, "buttonLabelOk");
  // Attached once even if a second message comes before the first is closed. A second subscription
  // would run the handler twice.
  if (!homeAfterAlert_) alert->OnClosed += {this, &VMTeamRaceResult::OnAlertClosed};
  homeAfterAlert_ = true;
}

void VMTeamRaceResult::OnAlertClosed() {
  if (!homeAfterAlert_) return;
  homeAfterAlert_ = false;
  // The flag is cleared and the handler detached before Home, so the closing of a later alert
  // cannot close this screen again.
  if (Alert* alert = uiManager->GetAlert())
    alert->OnClosed -= {this, &VMTeamRaceResult::OnAlertClosed};
  Home();
}
