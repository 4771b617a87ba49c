// The training briefing as a player meets it in offline mode: it opens on the current car's
// event, prepares it, fills the content and its race button loads the event race once.
#include "career/briefings/event_briefing_base.h"

#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>

#include "../../race/race_scene_fixture.h"

#include "cars/car_class_level_extensions.h"
#include "core/application_event_dispatcher.h"
#include "engine/render/texture.h"
#include "engine/runtime/format.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "events/restrictions/event_restrictions.h"
#include "lobby/lobby_screen.h"
#include "net/error_handler.h"
#include "net/requests/response_handler.h"
#include "offline/garage/offline_car_purchase_manager.h"
#include "offline/races/offline_game_event_manager.h"
#include "player/catalogue/cars.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/session.h"
#include "player/settings.h"
#include "race/modes/game_event_race.h"
#include "race/screens/repair_choice_screen.h"
#include "shop/not_enough/no_enough_currency.h"
#include "teams/events/team_event_views.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/alert.h"
#include "ui/screens/scene_initializer.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "wire/Car.h"
#include "wire/CarClassLevel.h"
#include "wire/ChallengeEventSyncDetails.h"
#include "wire/Event.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarRecords.h"
#include "wire/PlayerCarSelectResponse.h"
#include "wire/RaceTrack.h"
#include "wire/ShortOpponentCar.h"
#include "wire/codec.h"

// The race mode a race-entry test loads.
class RepairedEntryTestRace : public Component {
  REFLECTED;

 public:
  static inline int added = 0;
  void Awake() override { ++added; }
};
REFLECT(RepairedEntryTestRace, Component);

namespace {

// The active profile's last played event type, which event races read.
void SetLastPlayed(int32_t type) {
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  if (settings && settings->Profile())
    settings->Profile()->CrossSessionData->SetLastPlayedEventType(type);
}

class EventBriefingTest : public race::testing::OfflineRaceSceneTest {
 protected:
  void SetUp() override {
    // Services an earlier test left would keep their routines on a runtime that is gone.
    DependencyInjector::ClearCache();
    OfflineRaceSceneTest::SetUp();
    Ui().LoadScene(SceneName::Lobby);
    ASSERT_TRUE(Until([&] {
      auto* lobby = Ui().GetScreen<LobbyScreen>();
      return lobby && lobby->Shown() && Ui().IsInputEnabled();
    }));
    bool loaded = false;
    DependencyInjector::Resolve<GameEventManager>()->LoadEventsForCurrentCar(
        {{Keep{&Ui()}, [&loaded] { loaded = true; }}});
    ASSERT_TRUE(Until([&] { return loaded; }));
    // The lobby's home page counts the career as played; no race has started yet.
    SetLastPlayed(-1);
  }
  // A team tournament's day under way with ten rivals, more than the row beside its icon holds.
  EventBriefingTeamTournamentController* OpenTeamDay();
  EventBriefingTrainingController* OpenBriefing() {
    auto* briefing = Ui().Open<EventBriefingTrainingController>();
    EXPECT_NE(briefing, nullptr);
    EXPECT_TRUE(Until([&] { return briefing->Shown() && Ui().IsInputEnabled(); }));
    return briefing;
  }
  static std::string Text(SceneObject* root, const char* path) {
    return root->Find(path)->GetComponent<UiText>()->text;
  }
  GameEventRace* RaceInScene() {
    auto scene = runtime_.ActiveScene();
    SceneObject* root = scene ? scene->Find("GameEventRace") : nullptr;
    return root ? root->GetComponent<GameEventRace>() : nullptr;
  }
};

// Offline events whose prepare answers only when the test lets it, as a slow server does.
class HeldPrepare : public OfflineGameEventManager {
 public:
  Ptr<GameEventModel> model;
  Callback<> held;
  bool asked = false;
  void PrepareGameEvent(const Ptr<GameEventModel>& m, Callback<> callback) override {
    asked = true;
    model = m;
    held = std::move(callback);
  }
  // Hands the held request on and lets go of it, so nothing the manager holds points back at it.
  void Answer() {
    Ptr<GameEventModel> m = std::move(model);
    Callback<> callback = std::move(held);
    model = nullptr;
    held = {};
    OfflineGameEventManager::PrepareGameEvent(m, std::move(callback));
  }
};

// Pressed while the briefing still waits for its prepare's answer (the first open after a
// start), the race button does nothing: the briefing stays, and once the answer is in the
// button races.
TEST_F(EventBriefingTest, TheRaceButtonWaitsForThePreparesAnswer) {
  auto events = New<HeldPrepare>();
  DependencyInjector::ReplaceComponent<GameEventManager>(events);
  bool loaded = false;
  events->LoadEventsForCurrentCar({{Keep{&Ui()}, [&loaded] { loaded = true; }}});
  ASSERT_TRUE(Until([&] { return loaded; }));
  auto car = DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar();
  Ptr<GameEvent> event = car->FindEventByType(wire::EventType::TRAINING);
  ASSERT_NE(event, nullptr);
  event->ClearRaceResponces();
  auto* briefing = Ui().Open<EventBriefingTrainingController>();
  ASSERT_TRUE(Until([&] { return briefing->Shown() && Ui().IsInputEnabled(); }));
  ASSERT_TRUE(events->asked) << "the briefing asked for no prepare";
  SceneObject* race = briefing->GameObject()->Find("Footer/Button-Race");
  ASSERT_NE(race, nullptr);
  ASSERT_FALSE(briefing->RaceButtonEnabled());
  Frames(15);
  if (race->ActiveInHierarchy()) Click(race);
  Frames(60);
  ASSERT_EQ(Ui().GetScreen<EventBriefingTrainingController>(), briefing)
      << "a press before the answer left the briefing";
  ASSERT_EQ(Ui().CurrentSceneName(), "Lobby");
  ASSERT_FALSE(Ui().IsLoadingShown()) << "a press before the answer loads a scene";
  events->Answer();
  Frames(3);
  ASSERT_TRUE(briefing->RaceButtonEnabled());
  Frames(15);
  Click(race);
  EXPECT_TRUE(Until([&] { return RaceInScene() != nullptr; }));
}

TEST_F(EventBriefingTest, OpensPreparedAndRacesTheTrainingEventOnce) {
  EventBriefingTrainingController* briefing = OpenBriefing();
  ASSERT_NE(briefing->EventModel, nullptr);
  EXPECT_FALSE(briefing->EventModel->IsFake);
  ASSERT_TRUE(briefing->GameEvent);
  EXPECT_TRUE(briefing->GameEvent->IsRacePrepareResponseValid());
  SceneObject* o = briefing->GameObject();
  // The offline world names events by their type, one of the game's own text keys.
  ASSERT_TRUE(Localization::Exists(briefing->EventModel->EventName));
  EXPECT_EQ(Text(o, "Title/Label"), Localize(briefing->EventModel->EventName));
  EXPECT_TRUE(o->Find("Content/Normal")->ActiveSelf());
  EXPECT_FALSE(o->Find("Content/Restricted")->ActiveSelf());
  EXPECT_FALSE(o->Find("Loading")->ActiveSelf());
  EXPECT_FALSE(Text(o, "Content/Normal/Race/Distance/Value").empty());
  // The current car's record on the distance, in seconds with three decimals.
  auto car = DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar();
  auto record = car->GetRecord(briefing->EventModel->Distance);
  const std::string best = Text(o, "Content/Normal/Race/BestTime/Value");
  if (record && record->BestTime() > 0)
    EXPECT_EQ(best, Format("{0:0.000}", record->BestTime() / 1000.0) + " " + Localize("labelSEC"));
  else
    EXPECT_EQ(best, Localize("labelNA"));
  ASSERT_TRUE(briefing->EventModel->SelectedOpponent);
  EXPECT_EQ(Text(o, "Content/Normal/Opponent/Name"), briefing->EventModel->SelectedOpponent->Name);
  EXPECT_TRUE(briefing->RaceButtonEnabled());
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_briefing_training.png");
  // The briefing was recorded as opened.
  const auto& opened =
      DependencyInjector::Resolve<Settings>()->Profile()->CrossSessionData->OpenedEventBriefings();
  EXPECT_NE(
      std::find(opened.begin(), opened.end(), static_cast<int32_t>(wire::EventType::TRAINING)),
      opened.end());

  // Two presses load the race once: the first disables the button.
  briefing->buttonRace->Press();
  EXPECT_FALSE(briefing->RaceButtonEnabled());
  briefing->buttonRace->Press();
  EXPECT_EQ(GameEventRace::LastPlayedEventType(), static_cast<int32_t>(wire::EventType::TRAINING));
  ASSERT_TRUE(Until([&] { return RaceInScene() != nullptr; }));
}

TEST_F(EventBriefingTest, AnOpponentCarThisClientLacksAsksFirstAndRacesOnRequest) {
  EventBriefingTrainingController* briefing = OpenBriefing();
  auto opponent = briefing->GameEvent->GetOpponentCar();
  ASSERT_TRUE(opponent);
  auto car = DependencyInjector::Resolve<Settings>()->Cars()->Item(opponent->CarId());
  ASSERT_TRUE(car);
  car->SetAssetName("a_model_this_client_lacks");
  briefing->buttonRace->Press();
  Alert* alert = Ui().GetAlert();
  ASSERT_TRUE(Until([&] { return alert->Shown(); }));
  EXPECT_EQ(GameEventRace::LastPlayedEventType(), -1);
  // "Race" goes on with the stand-in.
  alert->Negative();
  ASSERT_TRUE(Until([&] { return RaceInScene() != nullptr; }));
  EXPECT_EQ(GameEventRace::LastPlayedEventType(), static_cast<int32_t>(wire::EventType::TRAINING));
}

TEST_F(EventBriefingTest, LeaderboardBriefingsShowTheirStateAndCloseWhenTheEventTurnsOver) {
  // The leaderboards' presentations were seen before.
  {
    auto& cross = *DependencyInjector::Resolve<Settings>()->Profile()->CrossSessionData;
    cross.SetShortTermPresentationPopupShown(true);
    cross.SetLeagueLeaderboardPresentationPopupShown(true);
  }
  auto* briefing = Ui().Open<EventBriefingShortTermLeaderboardController>();
  ASSERT_TRUE(Until([&] { return briefing->Shown() && Ui().IsInputEnabled(); }));
  ASSERT_TRUE(briefing->EventModel);
  SceneObject* o = briefing->GameObject();
  const bool finished = briefing->EventModel->IsCompleted;
  const bool raceable = !finished && briefing->EventModel->IsRaceable;
  EXPECT_EQ(o->Find("Content/Normal")->ActiveSelf(), raceable);
  EXPECT_EQ(o->Find("Content/Restricted")->ActiveSelf(), !finished && !raceable);
  EXPECT_EQ(o->Find("Content/FinishedBlock")->ActiveSelf(), finished);
  EXPECT_EQ(o->Find("Footer/Button-Race")->ActiveSelf(), raceable);
  EXPECT_FALSE(Text(o, "Content/Event/Distance/Value").empty());
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_briefing_short_term.png");
  // The countdown reaches the next activation: the events reload and the briefing closes.
  const int64_t now = DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp();
  briefing->nextActivationTime = now + 1;
  briefing->LastTimerUpdate = -1;
  Frames(2);
  EXPECT_FALSE(Text(o, "Content/Event/TimeLeft/Value").empty());
  ASSERT_TRUE(
      Until([&] { return !Ui().GetScreen<EventBriefingShortTermLeaderboardController>(); }));

  auto* league = Ui().Open<EventBriefingLeagueLeaderboardController>();
  ASSERT_TRUE(Until([&] { return league->Shown() && Ui().IsInputEnabled(); }));
  EXPECT_TRUE(league->EventModel);
  // The logo is the picture of the event's league.
  auto* model = dynamic_cast<GameLeagueLeaderboardEventModel*>(league->EventModel.get());
  ASSERT_TRUE(model);
  EXPECT_EQ(league->GameObject()->Find("Content/Event/Logo")->GetComponent<UiPicture>()->Picture(),
            GameLeagueLeaderboardEventModel::LeagueLogoPicture(model->League));
  EXPECT_TRUE(model->LeagueLogoTexture);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_briefing_league.png");
  // The place, written to the right, ends clear of the standings button's leaning side.
  {
    SceneObject* place = league->GameObject()->Find("Content/Normal/Place");
    ASSERT_TRUE(place);
    const ui::Rect value = place->Find("Value")->GetComponent<UiRect>()->WorldRect();
    const ui::Rect button = place->Find("Button-Standings")->GetComponent<UiRect>()->WorldRect();
    const float lean = std::tan(12.0f * 3.14159265f / 180.0f) * button.Height() / 2;
    EXPECT_LT(value.x1, button.x0 - lean)
        << "the place ends at " << value.x1 << ", the button's lower corner is at "
        << button.x0 - lean;
  }
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<EventBriefingLeagueLeaderboardController>(); }));
}

// Opened just as its event turns over, the league briefing reloads the events and closes: offline
// the reload answers at once, while the briefing is still filling itself, and the player sees no
// error for it.
TEST_F(EventBriefingTest, ALeagueBriefingOpenedAsItsEventTurnsOverClosesWithoutAnError) {
  DependencyInjector::Resolve<Settings>()
      ->Profile()
      ->CrossSessionData->SetLeagueLeaderboardPresentationPopupShown(true);
  // The hour's league ends now.
  Ptr<GameEventModel> model =
      DependencyInjector::Resolve<GameEventManager>()->EventsList()->GetGameEventData(
          wire::EventType::LEAGUE_LEADERBOARD, false);
  ASSERT_TRUE(model);
  auto settings = DependencyInjector::Resolve<Settings>();
  const int64_t now = settings->CurrentServerTimestamp();
  Ptr<PlayerCar> car = settings->Profile()->PlayerCars->CurrentCar();
  ASSERT_TRUE(car);
  Ptr<GameEvent> event = car->FindEventByType(wire::EventType::LEAGUE_LEADERBOARD);
  ASSERT_TRUE(event);
  event->SetNextActivationTime(now);
  model->NextActivationTime = now;
  Ui().Open<EventBriefingLeagueLeaderboardController>();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<EventBriefingLeagueLeaderboardController>(); }));
  Frames(10);
  const auto& shown = DependencyInjector::Resolve<ErrorHandler>()->LastPresentation();
  EXPECT_EQ(shown.kind, ErrorHandler::Presentation::Kind::None) << shown.key << " " << shown.detail;
  EXPECT_TRUE(Ui().GetScreen<LobbyScreen>()->Shown());
}

TEST_F(EventBriefingTest, TheTeamTournamentShowsItsDayAndOneStateOfFour) {
  auto* briefing = Ui().Open<EventBriefingTeamTournamentController>();
  ASSERT_TRUE(Until([&] { return briefing->Shown() && Ui().IsInputEnabled(); }));
  TeamEventInfoModel* team = briefing->TeamEvent();
  ASSERT_NE(team, nullptr);
  // Another state, filled again: exactly one of the four shows.
  team->IsServerInProgress = false;
  team->IsAssigned = true;
  team->IsStarted = false;
  team->MembersCount = 12;
  team->Assignable = false;
  team->NextDayStartTime = 0;  // never reloads
  briefing->InitBriefing();
  SceneObject* o = briefing->GameObject();
  EXPECT_TRUE(o->Find("Content/Normal")->ActiveSelf());
  EXPECT_FALSE(o->Find("Content/InProgress")->ActiveSelf());
  int shown = 0;
  for (const char* p : {"Assigned/Started", "Assigned/NotStarted", "NotAssigned/Started",
                        "NotAssigned/NotStarted"}) {
    SceneObject* state = o->Find(std::string("Content/Normal/State/") + p);
    shown += state->ActiveSelf() && state->Parent()->ActiveSelf();
  }
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(o->Find("Content/Normal/State/Assigned/NotStarted")->ActiveSelf());
  EXPECT_EQ(Text(o, "Content/Normal/Day/Members"), Localize("labelTeamMemberss") + "12");
  EXPECT_FALSE(briefing->eventsStartedButton->Interactable());
  EXPECT_TRUE(o->Find("Content/Normal/State/NotAssignable1")->ActiveSelf());
  EXPECT_FALSE(o->Find("Content/Normal/State/Assignable1")->ActiveSelf());
  Frames(70);
  EXPECT_EQ(Ui().GetScreen<EventBriefingTeamTournamentController>(), briefing);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_briefing_team.png");

  // What the tournament asks for shows once the team is registered; its opponents only while a
  // day runs.
  auto* model = dynamic_cast<GameTeamEventModel*>(briefing->EventModel.get());
  ASSERT_NE(model, nullptr);
  model->Opponents = New<List<Ptr<GameEventOpponentModel>>>();
  model->Opponents->Add(New<GameEventOpponentModel>());
  model->Opponents->Add(New<GameEventOpponentModel>());
  team->Name = "Turf";
  team->RequireClasses =
      CarClassLevelExtensions::ToClassTierKeysList(wire::CarClassLevel::C, false);
  TeamEventInfoHandler* info = briefing->teamEventInfo.get();
  ASSERT_NE(info, nullptr);
  SceneObject* infoObject = o->Find("Content/Normal/Info");
  SceneObject* icons = o->Find("Content/Normal/Info/Icons");
  struct Case {
    bool assigned, started;
    bool info, icons;
    size_t opponents;
  };
  for (const Case& c : {Case{true, false, true, true, 0}, Case{true, true, true, true, 2},
                        Case{false, true, false, false, 0}, Case{false, false, false, false, 0}}) {
    SCOPED_TRACE(std::to_string(c.assigned) + std::to_string(c.started));
    team->IsAssigned = c.assigned;
    team->IsStarted = c.started;
    briefing->InitBriefing();
    EXPECT_EQ(infoObject->ActiveSelf(), c.info);
    if (c.info) EXPECT_EQ(icons->ActiveSelf(), c.icons);
    EXPECT_EQ(info->OpponentsList().size(), c.opponents);
  }
}

// A day under way, as its briefing shows it: the event's name over its day on the icon and the
// state text under the races left, both whole, and the day's ten rivals in a row that the wheel
// turns through, since they do not fit beside the icon.
EventBriefingTeamTournamentController* EventBriefingTest::OpenTeamDay() {
  auto* briefing = Ui().Open<EventBriefingTeamTournamentController>();
  if (!Until([&] { return briefing->Shown() && Ui().IsInputEnabled(); })) return nullptr;
  TeamEventInfoModel* team = briefing->TeamEvent();
  auto* model = dynamic_cast<GameTeamEventModel*>(briefing->EventModel.get());
  if (!team || !model) return nullptr;
  team->IsServerInProgress = false;
  team->IsAssigned = team->IsStarted = true;
  team->NextDayStartTime = 0;
  team->Name = Localize("labelTeamEventHotHatch") + "\n" + Localize("TeamEvent_DAY_1");
  team->RequireClasses =
      CarClassLevelExtensions::ToClassTierKeysList(wire::CarClassLevel::D, false);
  team->RestRacesInfo = Localize("labelEventInProgressNextDayUnqualified", 1);
  model->Opponents = New<List<Ptr<GameEventOpponentModel>>>();
  for (int i = 1; i <= 10; ++i) {
    auto rival = New<GameEventOpponentModel>();
    rival->Position = i;
    rival->Name = "Rival " + std::to_string(i);
    model->Opponents->Add(rival);
  }
  briefing->InitBriefing();
  Frames(2);
  return briefing;
}

TEST_F(EventBriefingTest, TheTeamTournamentsDayShowsItsTextsWholeAndTurnsThroughItsRivals) {
  EventBriefingTeamTournamentController* briefing = OpenTeamDay();
  ASSERT_NE(briefing, nullptr);
  Render();
  SceneObject* o = briefing->GameObject();
  const UiText* name = o->Find("Content/Normal/Info/Icons/D/Label")->GetComponent<UiText>();
  EXPECT_FALSE(name->Mesh().truncated) << name->Text();
  EXPECT_EQ(name->Mesh().lines.size(), 2u) << name->Text();
  const UiText* rest = o->Find("Content/Normal/Day/RestRaces/Value")->GetComponent<UiText>();
  EXPECT_FALSE(rest->Mesh().truncated) << rest->Text();

  const auto& rivals = briefing->teamEventInfo->OpponentsList();
  ASSERT_EQ(rivals.size(), 10u);
  SceneObject* row = o->Find("Content/Normal/Info/Opponents");
  auto inView = [&](const Ref<SceneObject>& card) {
    Ui().Canvas()->Rebuild();
    const ui::Rect view = row->GetComponent<UiRect>()->WorldRect();
    const ui::Rect r = card->GetComponent<UiRect>()->WorldRect();
    return r.x0 >= view.x0 - 1 && r.x1 <= view.x1 + 1;
  };
  EXPECT_TRUE(inView(rivals.front()));
  EXPECT_FALSE(inView(rivals.back()));
  const glm::vec2 over = CentreOf(row);
  Frame({Mouse(SDL_MOUSEMOTION, over)});
  for (int i = 0; i < 60 && !inView(rivals.back()); ++i) Frame({Wheel(-1)});
  EXPECT_TRUE(inView(rivals.back())) << "the last rival never turned into view";
  EXPECT_FALSE(inView(rivals.front()));
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_briefing_team_day.png");
}

// By keys alone the same ten rivals are reached: up from the footer onto the row, then right
// along it card by card, each card turned whole into the row's view as the keys land on it;
// down leaves the row for the footer again.
TEST_F(EventBriefingTest, TheKeysWalkTheTeamTournamentsRivalsIntoView) {
  EventBriefingTeamTournamentController* briefing = OpenTeamDay();
  ASSERT_NE(briefing, nullptr);
  SceneObject* o = briefing->GameObject();
  const auto& rivals = briefing->teamEventInfo->OpponentsList();
  ASSERT_EQ(rivals.size(), 10u);
  SceneObject* row = o->Find("Content/Normal/Info/Opponents");
  auto inView = [&](SceneObject* card) {
    Ui().Canvas()->Rebuild();
    const ui::Rect view = row->GetComponent<UiRect>()->WorldRect();
    const ui::Rect r = card->GetComponent<UiRect>()->WorldRect();
    return r.x0 >= view.x0 - 1 && r.x1 <= view.x1 + 1;
  };
  auto rivalIndex = [&](SceneObject* chosen) {
    for (size_t i = 0; i < rivals.size(); ++i)
      for (SceneObject* c = chosen; c; c = c->Parent())
        if (c == rivals[i].get()) return static_cast<int>(i);
    return -1;
  };
  CanvasInputModule* input = Ui().InputModule();
  for (int i = 0; i < 4 && rivalIndex(input->Selected()) < 0; ++i) {
    Tap(SDL_SCANCODE_UP, SDLK_UP);
    Frames(3);
  }
  int at = rivalIndex(input->Selected());
  ASSERT_GE(at, 0) << "up from the footer never reached a rival";
  for (int i = 0; i < 12 && at > 0; ++i) {
    Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
    Frames(3);
    at = rivalIndex(input->Selected());
  }
  ASSERT_EQ(at, 0);
  for (int next = 1; next < 10; ++next) {
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    Frames(3);
    SceneObject* chosen = input->Selected();
    ASSERT_EQ(rivalIndex(chosen), next)
        << "Right " << next << " went to " << (chosen ? chosen->Name() : "nothing");
    EXPECT_TRUE(inView(chosen)) << "rival " << next + 1 << " is not in the row's view";
  }
  EXPECT_FALSE(inView(rivals.front().get()));
  // A press on a rival does nothing: the briefing stays.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(3);
  EXPECT_TRUE(briefing->Shown());
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(3);
  SceneObject* footer = o->Find("Footer");
  bool inFooter = false;
  for (SceneObject* c = input->Selected(); c; c = c->Parent()) inFooter |= c == footer;
  EXPECT_TRUE(inFooter) << "down from the row went to "
                        << (input->Selected() ? input->Selected()->Name() : "nothing");
}

// A race entry whose car has a blown engine offers the repair and sends nothing; once the car
// is repaired the whole check runs again, from the first race, and loads it.
TEST_F(EventBriefingTest, ARaceEntryWithABlownEngineRepairsAndRunsAgainFromTheFirstRace) {
  auto settings = DependencyInjector::Resolve<Settings>();
  auto car = settings->Profile()->PlayerCars->CurrentCar();
  car->Thrift()->SetEngineBlown(true);
  car->Thrift()->SetEngineBlownRepairCost(10);
  settings->Profile()->Thrift()->SetFunds(1000);
  RepairedEntryTestRace::added = 0;
  auto events = DependencyInjector::Resolve<GameEventManager>();
  EXPECT_FALSE(events->RunRaceWithSuitableCar<RepairedEntryTestRace>(
      nullptr, wire::RaceTrack::AmsterdamDay, wire::EventType::TRAINING, 3));
  RepairChoiceScreen* repair = nullptr;
  ASSERT_TRUE(Until([&] {
    repair = Ui().GetScreen<RepairChoiceScreen>();
    return repair && repair->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(RepairedEntryTestRace::added, 0);
  EXPECT_EQ(settings->Profile()->CrossSessionData->LastPlayedEventType(), -1);
  repair->RepairMoneyPressed();
  ASSERT_TRUE(Until([&] { return RepairedEntryTestRace::added == 1; }));
  EXPECT_FALSE(car->Thrift()->EngineBlown());
  EXPECT_EQ(settings->Profile()->Funds(), 990);
  EXPECT_EQ(settings->Profile()->Session->CurrentRaceIndex, 0);
  EXPECT_EQ(settings->Profile()->CrossSessionData->LastPlayedEventType(),
            static_cast<int32_t>(wire::EventType::TRAINING));
  EXPECT_EQ(Ui().CurrentSceneName(), "RaceAmsterdamDay");
}

TEST_F(EventBriefingTest, EntryChecksStopThePressInTheirOrder) {
  EventBriefingTrainingController* briefing = OpenBriefing();
  ASSERT_TRUE(briefing->RaceButtonEnabled());
  auto car = DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar();
  // A restriction error and a blown engine: the engine comes first, and no race loads.
  briefing->EventModel->ErrorMessage = "Your car does not fit";
  car->Thrift()->SetEngineBlown(true);
  briefing->buttonRace->Press();
  // The repair choice opens; repairing goes back to the briefing.
  RepairChoiceScreen* repair = nullptr;
  ASSERT_TRUE(Until([&] {
    repair = Ui().GetScreen<RepairChoiceScreen>();
    return repair && repair->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_TRUE(briefing->RaceButtonEnabled());
  EXPECT_EQ(GameEventRace::LastPlayedEventType(), -1);
  repair->RepairMoneyPressed();
  ASSERT_TRUE(Until([&] { return briefing->Shown() && Ui().IsInputEnabled(); }));
  EXPECT_FALSE(car->Thrift()->EngineBlown());
  briefing->buttonRace->Press();
  Frames(5);
  EXPECT_EQ(GameEventRace::LastPlayedEventType(), -1);
  // A bet above the player's funds stops the press too.
  briefing->EventModel->ErrorMessage.clear();
  briefing->EventModel->Bet = DependencyInjector::Resolve<Settings>()->Profile()->Funds() + 1;
  briefing->buttonRace->Press();
  Frames(5);
  EXPECT_EQ(GameEventRace::LastPlayedEventType(), -1);
  // The missing stake is offered instead; closing that leaves the briefing as it was.
  ASSERT_TRUE(Until([&] {
    auto* popup = Ui().GetScreen<NotEnoughFundsScreen>();
    return popup && popup->Shown() && popup->NotEnoughAmount() == 1;
  }));
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<NotEnoughFundsScreen>(); }));
  Frames(30);
  // A model that cannot be raced makes the button do nothing.
  briefing->EventModel->Bet = 0;
  briefing->EventModel->IsRaceable = false;
  briefing->buttonRace->Press();
  Frames(5);
  EXPECT_EQ(GameEventRace::LastPlayedEventType(), -1);
  EXPECT_EQ(Ui().GetScreen<EventBriefingTrainingController>(), briefing);
  // Back closes the briefing.
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<EventBriefingTrainingController>(); }));
}

}  // namespace

namespace {

// An event whose answers were dropped while its briefing was open (a full sync) never starts a
// race: past the question about a missing car the race says that the synchronisation was lost.
TEST_F(EventBriefingTest, AnEventWhoseAnswersWentStaleWhileOpenNeverStartsARace) {
  EventBriefingTrainingController* briefing = OpenBriefing();
  ASSERT_TRUE(briefing->GameEvent);
  // The rival's car is one this client lacks: the briefing asks before it races.
  auto opponent = briefing->GameEvent->GetOpponentCar();
  ASSERT_TRUE(opponent);
  DependencyInjector::Resolve<Settings>()->Cars()->Item(opponent->CarId())->SetAssetName("none");
  briefing->buttonRace->Press();
  Alert* alert = Ui().GetAlert();
  ASSERT_TRUE(Until([&] { return alert->Shown(); }));
  briefing->GameEvent->ClearRaceResponces();
  alert->Negative();
  ASSERT_TRUE(Until([&] {
    return alert->Shown() && alert->message->Text() == Localize("SYNCHRONIZATION_LOST");
  }));
  EXPECT_EQ(GameEventRace::LastPlayedEventType(), -1);
  alert->Positive();
  ASSERT_TRUE(Until([&] { return !alert->Shown() && Ui().IsInputEnabled(); }));
  EXPECT_FALSE(RaceInScene());
}

// A briefing left open past the five minutes of its prepare answer has no rival left to race.
// RACE says so ("SYNCHRONIZATION_LOST") instead of leaving for the lobby without a word; OK
// fetches fresh rivals, and the next RACE races.
TEST_F(EventBriefingTest, ABriefingLeftOpenPastItsAnswersFiveMinutesSaysSoAndPreparesAgain) {
  EventBriefingTrainingController* briefing = OpenBriefing();
  ASSERT_TRUE(briefing->GameEvent && briefing->GameEvent->GetOpponentCar());
  SceneObject* race = briefing->GameObject()->Find("Footer/Button-Race");
  ASSERT_NE(race, nullptr);
  Runtime::Current()->SetVirtualClock(true, Time::NowUnixMs() + 12 * 60'000);
  Frames(2);
  ASSERT_FALSE(briefing->GameEvent->IsRacePrepareResponseValid());
  Click(race);
  Alert* alert = Ui().GetAlert();
  ASSERT_TRUE(Until([&] {
    return alert->Shown() && alert->message->Text() == Localize("SYNCHRONIZATION_LOST");
  })) << "the press left the briefing without a word";
  EXPECT_EQ(Ui().CurrentSceneName(), "Lobby");
  EXPECT_EQ(Ui().GetScreen<EventBriefingTrainingController>(), briefing);
  EXPECT_FALSE(Ui().IsLoadingShown());
  // OK, by the back key, which presses the alert's only button: the briefing prepares again
  // and its rivals are fresh.
  Frames(30);
  Escape();
  ASSERT_TRUE(Until([&] { return !alert->Shown(); })) << "OK left the alert up";
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  ASSERT_TRUE(Until([&] { return briefing->RaceButtonEnabled(); }));
  EXPECT_TRUE(briefing->GameEvent && briefing->GameEvent->IsRacePrepareResponseValid());
  EXPECT_EQ(GameEventRace::LastPlayedEventType(), -1);
  Frames(15);
  Click(race);
  EXPECT_TRUE(Until([&] { return RaceInScene() != nullptr; }));
}

// A fresh answer whose rival drives a car the catalogue does not know leaves for the lobby.
TEST_F(EventBriefingTest, ARivalInACarTheCatalogueLacksSendsThePlayerToTheLobby) {
  EventBriefingTrainingController* briefing = OpenBriefing();
  auto opponent = briefing->GameEvent ? briefing->GameEvent->GetOpponentCar() : nullptr;
  ASSERT_TRUE(opponent);
  opponent->SetCarId(-12345);
  Click(briefing->GameObject()->Find("Footer/Button-Race"));
  ASSERT_TRUE(Until([&] {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    return lobby && lobby->Shown() && !Ui().GetScreen<EventBriefingTrainingController>();
  }));
  EXPECT_FALSE(RaceInScene());
  EXPECT_FALSE(Ui().GetAlert()->Shown());
}

// A service that answers a preparation the way the server's refusal does: the request goes out
// and fails.
class RefusingEvents : public OfflineGameEventManager {
 public:
  bool refuse = true;
  int asked = 0;
  void PrepareGameEvent(const Ptr<GameEventModel>& model, Callback<> callback) override {
    ++asked;
    if (!refuse) return OfflineGameEventManager::PrepareGameEvent(model, std::move(callback));
    GameEventManager::PrepareGameEvent(model, std::move(callback));
  }
  void PrepareRace(const Ptr<GameEvent>&, Callback<>,
                   Callback<std::exception_ptr> onFailure) override {
    onFailure.Fire(std::make_exception_ptr(std::runtime_error("the preparation was refused")));
  }
};

// A briefing whose preparation fails does not wait for ever: the content comes, and the race
// button asks again and races once the event is prepared.
TEST_F(EventBriefingTest, AFailedPreparationLetsThePlayerTryAgainFromTheRaceButton) {
  auto refusing = New<RefusingEvents>();
  DependencyInjector::ReplaceComponent<GameEventManager>(refusing);
  bool loaded = false;
  refusing->LoadEventsForCurrentCar({{Keep{&Ui()}, [&loaded] { loaded = true; }}});
  ASSERT_TRUE(Until([&] { return loaded; }));
  auto car = DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar();
  auto event = car->FindEventByType(wire::EventType::TRAINING);
  ASSERT_TRUE(event);
  event->ClearRaceResponces();

  EventBriefingTrainingController* briefing = OpenBriefing();
  SceneObject* o = briefing->GameObject();
  EXPECT_EQ(refusing->asked, 1);
  EXPECT_FALSE(o->Find("Loading")->ActiveSelf());
  EXPECT_TRUE(o->Find("Content")->ActiveSelf());
  ASSERT_TRUE(briefing->RaceButtonEnabled());

  // Refused again: the press asks once more and the briefing stays, ready for the next try.
  briefing->buttonRace->Press();
  EXPECT_EQ(refusing->asked, 2);
  EXPECT_FALSE(o->Find("Loading")->ActiveSelf());
  EXPECT_TRUE(briefing->RaceButtonEnabled());
  EXPECT_FALSE(Ui().GetAlert()->Shown());
  EXPECT_EQ(GameEventRace::LastPlayedEventType(), -1);

  refusing->refuse = false;
  briefing->buttonRace->Press();
  EXPECT_EQ(refusing->asked, 3);
  EXPECT_TRUE(briefing->GameEvent && briefing->GameEvent->IsRacePrepareResponseValid());
  EXPECT_EQ(GameEventRace::LastPlayedEventType(), static_cast<int32_t>(wire::EventType::TRAINING));
  ASSERT_TRUE(Until([&] { return RaceInScene() != nullptr; }));
}

}  // namespace

// The car service, whose car choice the server refuses until told otherwise.
class RefusingCarSelection : public OfflineCarPurchaseManager {
 public:
  bool refuse = true;
  int asked = 0;
  void SendCarSelection(Callback<Ptr<wire::PlayerCarSelectResponse>> onSuccess,
                        Callback<Failure> onFailure) override {
    ++asked;
    if (!refuse) return OfflineCarPurchaseManager::SendCarSelection(onSuccess, onFailure);
    onFailure.Fire(std::make_exception_ptr(std::runtime_error("the choice was refused")));
  }
};

// A car without a training event sees the restricted block; the change-car button selects the
// owned training-class car through the car service, so that the server holds the same car:
// refused, the briefing stays on the old car and takes input; answered, the lobby opens on
// the new one.
TEST_F(EventBriefingTest, TheChangeCarButtonSelectsATrainingCarThroughTheCarService) {
  auto& cars = *DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars;
  Ptr<PlayerCar> first = cars.CurrentCar();
  ASSERT_TRUE(first);
  auto& catalogue = *DependencyInjector::Resolve<Settings>()->Cars();
  ASSERT_TRUE(catalogue.Item(first->CarId()));
  catalogue.Item(first->CarId())->SetClass(wire::CarClass::COMPACT_SPORTS);
  catalogue.Item(first->CarId())->SetTier(wire::Tier::STREET);
  // A second car of another class, with no events of its own, becomes the current one.
  auto owned = wire::Clone(first->Thrift());
  owned->SetId(first->Id() + 1000);
  auto stock = wire::Clone(catalogue.Item(first->CarId())->Thrift());
  stock->SetId(920001);
  catalogue.AddCar(New<Cars::Car>(stock));
  catalogue.Item(920001)->SetClass(wire::CarClass::CLASSIC_MUSCLE);
  owned->SetCarId(920001);
  cars.Add(owned);
  Ptr<PlayerCar> second = cars.GetCarById(owned->Id());
  ASSERT_TRUE(second);
  auto details = New<wire::ChallengeEventSyncDetails>();
  details->SetAllEvents(New<List<Ptr<wire::Event>>>());
  cars.SetCurrentCar(second);
  second->Update(details);
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->FireOnGameEventsSync(second, details);

  EventBriefingTrainingController* briefing = OpenBriefing();
  ASSERT_TRUE(briefing->EventModel && briefing->EventModel->IsFake);
  SceneObject* o = briefing->GameObject();
  EXPECT_TRUE(o->Find("Content/Restricted")->ActiveSelf());
  EXPECT_FALSE(o->Find("Footer/Button-Race")->ActiveSelf());
  EXPECT_FALSE(briefing->carDealerButton->GameObject()->ActiveSelf());
  ASSERT_TRUE(briefing->changeCarButton->GameObject()->ActiveInHierarchy());
  EXPECT_EQ(briefing->SuitableCar, first);

  auto selection = New<RefusingCarSelection>();
  DependencyInjector::ReplaceComponent<CarPurchaseManager>(selection);
  Click(briefing->changeCarButton->GameObject());
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  EXPECT_EQ(selection->asked, 1);
  EXPECT_EQ(cars.CurrentCar(), second) << "a refused choice keeps the car the server holds";
  ASSERT_EQ(Ui().GetScreen<EventBriefingTrainingController>(), briefing);

  selection->refuse = false;
  Frames(30);
  Click(briefing->changeCarButton->GameObject());
  EXPECT_EQ(selection->asked, 2);
  ASSERT_TRUE(Until([&] {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    return lobby && lobby->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(cars.CurrentCar(), first);
}
