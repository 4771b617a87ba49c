// The drivers battle and the special race set as a player meets them in offline mode: opened
// from their lobby tiles' screen names, prepared, filled, and their races loaded once.
#include "career/briefings/race_set_briefings.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../offline_lobby_fixture.h"
#include "career/briefings/distance_icons_settings.h"
#include "career/briefings/event_briefing_base.h"
#include "career/briefings/event_widgets.h"
#include "career/career_race_loader.h"
#include "career/race_awards_model.h"
#include "engine/runtime/format.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "race/modes/game_event_race.h"
#include "ui/text/localization.h"
#include "ui/text/ui_format.h"
#include "upgrades/crew/promoter_controller.h"
#include "wire/Event.h"
#include "wire/Profile.h"
#include "wire/RaceCache.h"
#include "wire/RaceCacheCostAndAward.h"
#include "wire/RaceCacheSigned.h"
#include "wire/RacePrepareResponse.h"
#include "wire/ShortOpponentCar.h"
#include "wire/ShortOpponentGame.h"
#include "wire/ShortOpponentGames.h"
#include "wire/serialization.h"

namespace {

// The active profile's last played event type, which event races read.
void SetLastPlayed(int32_t type) {
  // Does nothing when the settings or the active profile are missing, so it can be called before
  // either is known to be there.
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  if (settings && settings->Profile())
    settings->Profile()->CrossSessionData->SetLastPlayedEventType(type);
}

// Every test here starts from the same state: the offline lobby is up, no event type counts as
// last played, and the events of the current car are loaded. The helpers open a screen by its
// name, read its widgets by path and change the profile the screens read from.
class RaceSetBriefingsTest : public career_testing::OfflineLobbyTest {
 protected:
  void SetUp() override {
    OfflineLobbyTest::SetUp();
    // The tests take -1 to mean that no race has been started, so a value left by an earlier race
    // would spoil their checks.
    SetLastPlayed(-1);
    bool loaded = false;
    // The events arrive through a callback, so the set-up runs frames until it has fired. The
    // tests read the events straight away and would find none without this wait.
    DependencyInjector::Resolve<GameEventManager>()->LoadEventsForCurrentCar(
        {{Keep{&Ui()}, [&loaded] { loaded = true; }}});
    ASSERT_TRUE(Until([&] { return loaded; }));
  }
  void TearDown() override { OfflineLobbyTest::TearDown(); }
  // Opens a screen the way a lobby tile does and returns it once it can be used. A timeout only
  // records a failure and the method still returns, so callers check the pointer before they use
  // it.
  template <class T>
  T* OpenByName(const char* name) {
    EXPECT_TRUE(CareerRaceLoader::OpenScreenByName(Ui(), name));
    T* screen = nullptr;
    // The screen is looked up again on each pass because it may not exist yet on the first. Being
    // shown is not enough either: presses need the input to be enabled again.
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<T>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    }));
    return screen;
  }
  // The path must exist and carry a UiText, as neither lookup is checked for null.
  static std::string Text(SceneObject* root, const char* path) {
    return root->Find(path)->GetComponent<UiText>()->text;
  }
  // Takes the parents into account: a widget that is itself switched on still counts as inactive
  // under a hidden parent.
  static bool Active(SceneObject* root, const char* path) {
    return root->Find(path)->ActiveInHierarchy();
  }
  // Gives null when the profile has no current car, so callers assert the result first.
  Ptr<GameEvent> EventOf(wire::EventType type) {
    auto car = DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar();
    return car ? car->FindEventByType(type) : nullptr;
  }
  // Unpacks the unlock bits into a set, changes the promoter alone and packs them again, so the
  // other unlocks survive. Setting the same state twice changes nothing.
  static void SetPromoter(bool unlocked) {
    auto profile = DependencyInjector::Resolve<Settings>()->Profile()->Thrift();
    std::set<int32_t> content = Locks(profile->UnlockedContent()).UnlockedContent();
    const auto promoter = static_cast<int32_t>(wire::UnlockableContent::CREW_PROMOTER);
    if (unlocked)
      content.insert(promoter);
    else
      content.erase(promoter);
    profile->SetUnlockedContent(Locks::ToBits(content));
  }
};

}  // namespace

TEST_F(RaceSetBriefingsTest, TheDriversBattleShowsTheComingRaceAndRacesItOnce) {
  auto* screen = OpenByName<EventDriversBattleScreen>("EventDriversBattleScreen");
  ASSERT_NE(screen, nullptr);
  // A battle that cannot be raced would show the renewal instead, and the checks below would be
  // about another state.
  ASSERT_TRUE(screen->EventModel && screen->EventModel->IsRaceable);
  SceneObject* o = screen->GameObject();
  const GameEventModel& model = *screen->EventModel;
  EXPECT_EQ(Text(o, "Title/Label"), Localize("DRIVERS_BATTLE"))
      << "not the raw key " << model.EventName;
  // CurrentRace counts from zero and the label from one: with CurrentRace 0 and three stages it
  // ends in 1/3.
  EXPECT_EQ(Text(o, "Content/Race/Stages/Label"),
            Format("{0} {1}/{2}", Localize("labelUnChallRaceCounter"), model.CurrentRace + 1,
                   model.TotalStages));
  auto icons = DistanceIconsSettings::Load();
  ASSERT_TRUE(icons && icons->GetDistance(model.Distance));
  EXPECT_EQ(o->Find("Content/Race/Distance/Icon")->GetComponent<UiPicture>()->Picture(),
            icons->GetDistance(model.Distance)->Icon);
  ASSERT_TRUE(model.SelectedOpponent);
  EXPECT_EQ(Text(o, "Content/CarInfo/Card/Name"), model.SelectedOpponent->Name);
  EXPECT_EQ(Text(o, "Content/CarInfo/Card/Band/Car"), model.SelectedOpponent->CarName);
  EXPECT_FALSE(Active(o, "Content/CarInfo/Unavailable/Button-Refresh")) << "raceable: no renew";
  EXPECT_FALSE(Active(o, "Content/Error"));
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_drivers_battle.png");

  // The bet shows as a plain number.
  screen->EventModel->IsHaveBet = true;
  screen->EventModel->Bet = 5000;
  // Changes to the model reach the widgets only when the briefing is filled again, so each group
  // of changes in these tests is followed by this call.
  screen->InitBriefing();
  EXPECT_TRUE(Active(o, "Content/Race/Bet"));
  EXPECT_EQ(Text(o, "Content/Race/Bet/Value"), "5000");
  EXPECT_TRUE(Active(o, "Content/Race/Bet/Mark")) << "the amount keeps its currency mark";
  // The opponent's rank stands after the rating-point mark, drawn as its picture.
  Render();
  auto* rank = o->Find("Content/CarInfo/Card/Band/Rank")->GetComponent<UiText>();
  // The string itself still holds the caret. Only the picture names of the text's mesh tell
  // whether it was drawn as the mark, which is why both are checked.
  EXPECT_EQ(rank->Text(), Format("^{0}", model.SelectedOpponent->PotentialRank));
  const auto& names = rank->Mesh().picture_names;
  EXPECT_NE(std::find(names.begin(), names.end(), "gear"), names.end()) << "not a plain caret";
  // The bet is taken away again so that the race below starts without one.
  screen->EventModel->IsHaveBet = false;
  screen->EventModel->Bet = 0;

  // The offline opponents race a car of the catalogue.
  auto car = DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar();
  for (const auto& game : *screen->GameEvent->RacePrepareResponse()->ShortOpponentGames()->Games())
    game->OpponentCar()->SetCarId(car->CarId());
  // Both presses come before another frame runs, so the second one meets a start that is still
  // under way.
  screen->buttonRace->Press();
  screen->buttonRace->Press();
  // SetUp left the value at -1, so any other value means that a race has been started.
  ASSERT_TRUE(Until([&] { return GameEventRace::LastPlayedEventType() != -1; }));
  EXPECT_EQ(GameEventRace::LastPlayedEventType(),
            static_cast<int32_t>(wire::EventType::DRIVERS_BATTLE));
  EXPECT_FALSE(screen->RaceButtonEnabled()) << "a second press loads nothing more";
}

// Runs the same raced-out battle twice, without and with the promoter. The first run is left with
// Escape, the second is left alone until its countdown closes it.
TEST_F(RaceSetBriefingsTest, ARacedOutBattleCountsDownOffersTheRenewalAndClosesAtZero) {
  struct Case {
    bool promoter;
    const char* text;
  };
  for (Case c : {Case{false, "lblDailyLockInfo2"}, Case{true, "lblDailyLockInfo"}}) {
    SCOPED_TRACE(c.text);
    // The unlock is set before the screen opens, so that the opening and the later filling both
    // see the same state.
    SetPromoter(c.promoter);
    auto* screen = OpenByName<EventDriversBattleScreen>("EventDriversBattleScreen");
    ASSERT_NE(screen, nullptr);
    SceneObject* o = screen->GameObject();
    const int64_t now = DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp();
    screen->EventModel->IsRaceable = false;
    // One past the last race when counted from zero. With three stages CurrentRace is 3, and
    // adding one as usual would give 4/3, where the label must stay at 3/3.
    screen->EventModel->CurrentRace = screen->EventModel->TotalStages;  // raced out
    // The promoter case gets a time so near that the countdown runs out during the test. The other
    // gets one far enough off that only Escape can close the screen.
    screen->EventModel->NextActivationTime = now + (c.promoter ? 3 : 3600);
    screen->InitBriefing();
    EXPECT_EQ(
        Text(o, "Content/Race/Stages/Label"),
        Format("{0} {1}/{1}", Localize("labelUnChallRaceCounter"), screen->EventModel->TotalStages))
        << "the last race, not one past it";
    EXPECT_EQ(Text(o, "Content/CarInfo/Unavailable/Text"), Localize(c.text));
    ASSERT_TRUE(Active(o, "Content/CarInfo/Unavailable/Button-Refresh"));
    // The renewal button is visible in both cases but can be pressed only with the promoter. The
    // selection follows that: it starts on the renewal when it works and on the close button
    // otherwise.
    EXPECT_EQ(screen->refreshButton->Interactable(), c.promoter);
    EXPECT_FALSE(screen->RaceButtonEnabled());
    EXPECT_EQ(screen->SelectedItem.get(),
              (c.promoter ? screen->refreshButton : screen->closeButton)->GameObject());
    // The timer's text is not expected at once, so some frames pass before it is read.
    Frames(30);
    EXPECT_FALSE(Text(o, "Content/CarInfo/Unavailable/Timer/Value").empty());
    if (!c.promoter) {
      ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_drivers_battle_over.png");
      Escape();
      ASSERT_TRUE(Until([&] { return !Ui().GetScreen<EventDriversBattleScreen>(); }));
      continue;
    }
    // The countdown reaches the next battle: the events reload and the briefing closes.
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<EventDriversBattleScreen>(); }));
    // The next step needs working input, so the reload must not leave it disabled.
    ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  }
}

TEST_F(RaceSetBriefingsTest, RenewingClosesTheBattleAndGoesOnToThePromoter) {
  // Without the promoter the renewal button is shown but not interactable, as the countdown test
  // checks.
  SetPromoter(true);
  auto* screen = OpenByName<EventDriversBattleScreen>("EventDriversBattleScreen");
  ASSERT_NE(screen, nullptr);
  screen->EventModel->IsRaceable = false;
  // Far enough off that the countdown cannot close the briefing by itself, which would satisfy the
  // wait below without the press having done anything.
  screen->EventModel->NextActivationTime =
      DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp() + 3600;
  screen->InitBriefing();
  screen->refreshButton->Press();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<EventDriversBattleScreen>(); }));
  // The promoter opens on its events tab with the drivers battle chosen, no banner between.
  PromoterController* promoter = nullptr;
  // The promoter may come up some frames after the battle has gone, so it is looked up on each
  // pass until it is shown and takes input.
  ASSERT_TRUE(Until([&] {
    promoter = Ui().GetScreen<PromoterController>();
    return promoter && promoter->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(promoter->SelectedTab(), PromoterController::PromoterTab::UnlockEvents);
  EXPECT_EQ(promoter->SelectedEvent(), wire::EventType::DRIVERS_BATTLE);
}

// The same 5000 that the drivers battle shows as a plain number must appear here as formatted
// cash, led by the cash icon. The exact grouping of the digits is left open.
TEST_F(RaceSetBriefingsTest, TheSpecialRaceSetShowsItsBetInCashWithTheStartLights) {
  auto* screen = OpenByName<EventDuziRaceSeriesScreen>("EventDuziRaceSeriesScreen");
  ASSERT_NE(screen, nullptr);
  SceneObject* o = screen->GameObject();
  screen->EventModel->IsHaveBet = true;
  screen->EventModel->Bet = 5000;
  screen->InitBriefing();
  EXPECT_TRUE(Active(o, "Content/Race/Bet/Semaphore"));
  const std::string bet = Text(o, "Content/Race/Bet/Value");
  EXPECT_NE(bet.find("5"), std::string::npos);
  EXPECT_TRUE(bet.starts_with(UiFormat::CASH_ICON_SDF)) << bet;
  EXPECT_NE(bet, "5000");
  Frames(2);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_special_race_set.png");

  screen->EventModel->IsHaveBet = false;
  screen->InitBriefing();
  // Hiding the bet's root is enough for both checks, since Active also looks at the parents.
  EXPECT_FALSE(Active(o, "Content/Race/Bet"));
  EXPECT_FALSE(Active(o, "Content/Race/Bet/Semaphore"));
}

TEST_F(RaceSetBriefingsTest, ARestrictionShowsOnlyTheErrorPanelAndTheChecksStillGuardTheRace) {
  auto* screen = OpenByName<EventDuziRaceSeriesScreen>("EventDuziRaceSeriesScreen");
  ASSERT_NE(screen, nullptr);
  SceneObject* o = screen->GameObject();
  screen->EventModel->ErrorMessage = "Your car does not fit";
  // The bet is switched on so that the missing start lights below can be put down to the error and
  // not to a race without a bet.
  screen->EventModel->IsHaveBet = true;
  screen->InitBriefing();
  EXPECT_TRUE(Active(o, "Content/Error"));
  EXPECT_EQ(Text(o, "Content/Error/Text"), "Your car does not fit");
  EXPECT_FALSE(Active(o, "Content/Race/Bet/Semaphore"));
  // Called directly and not through the button, so that it is the checks inside the start that
  // have to stop the race.
  screen->StartRace();
  Frames(10);
  // Still the value from SetUp: no race was started, and the next check shows that the briefing
  // stayed open.
  EXPECT_EQ(GameEventRace::LastPlayedEventType(), -1);
  EXPECT_EQ(Ui().GetScreen<EventDuziRaceSeriesScreen>(), screen);
}

TEST_F(RaceSetBriefingsTest, OpponentCardsCarryWhatTheComingRacePays) {
  Ptr<GameEvent> event = EventOf(wire::EventType::DRIVERS_BATTLE);
  ASSERT_TRUE(event);
  auto* screen = OpenByName<EventDriversBattleScreen>("EventDriversBattleScreen");
  ASSERT_NE(screen, nullptr);
  // The prepare answer pays 700 and a blueprint for the coming race, and kits for card 0.
  auto cache = New<wire::RaceCache>();
  auto list = New<List<Ptr<wire::RaceCacheCostAndAward>>>();
  // One entry for each of the three races. Only the coming one pays 700 and a blueprint, the
  // others pay 1, so reading the wrong index would show up in the prize.
  for (int i = 0; i < 3; ++i) {
    auto entry = New<wire::RaceCacheCostAndAward>();
    entry->SetFundsAward(i == event->Race() ? 700 : 1);
    entry->SetBlueprint(i == event->Race());
    entry->SetTeamPoints(0);
    list->Add(entry);
  }
  cache->SetRaceAwards(list);
  auto signedCache = New<wire::RaceCacheSigned>();
  // The awards travel as a serialized block inside the signed wrapper, so the list must be
  // complete here. Later changes to the cache object would not reach the block.
  signedCache->SetRaceCache(Serialization::WriteCompactThrift(cache.get()));
  auto prepare = event->RacePrepareResponse();
  ASSERT_TRUE(prepare);
  prepare->SetRaceCacheSigned(signedCache);
  // The outer key is the index of the opponent card, the inner map goes from consumable to amount:
  // card 0 gets two nitrous kits.
  auto kits = New<Map<int32_t, Ptr<Map<int32_t, int32_t>>>>();
  auto first = New<Map<int32_t, int32_t>>();
  first->Set(static_cast<int32_t>(wire::Consumable::NITROUS_KIT), 2);
  kits->Set(0, first);
  event->Thrift()->SetRaceConsumableAwards(kits);
  event->Thrift()->SetRaceCount(3);

  // Rebuilds the cards from the event. Only the model is checked from here on, so the briefing is
  // not filled again.
  screen->EventModel->UpdateData(event);
  ASSERT_TRUE(screen->EventModel->Opponents && screen->EventModel->Opponents->Count() > 0);
  const auto& card = (*screen->EventModel->Opponents)[0];
  ASSERT_TRUE(card->Awards);
  EXPECT_EQ(card->Awards->RacePrize, 700);
  EXPECT_TRUE(card->Awards->HaveBlueprintPrize);
  EXPECT_FALSE(card->Awards->HaveTeamPointsPrize);
  ASSERT_TRUE(card->Awards->RewardConsumables);
  EXPECT_EQ(card->Awards->RewardConsumables->Get(wire::Consumable::NITROUS_KIT, 0), 2);
  ASSERT_TRUE(screen->EventModel->Player && screen->EventModel->Player->Awards);
  // The player's card has an awards object too, but with no prize in it.
  EXPECT_EQ(screen->EventModel->Player->Awards->RacePrize, 0);

  // Without the prepare answer's awards the cards have none.
  prepare->SetRaceCacheSigned(nullptr);
  screen->EventModel->UpdateData(event);
  // The kits are still set on the event, so this shows that they alone do not give a card its
  // awards. The list is read afresh because the model was updated.
  EXPECT_FALSE((*screen->EventModel->Opponents)[0]->Awards);
}

// The race sets are briefings of the newer screens: without a model of their type they close
// at once, and while their event is prepared only the loading mark comes and goes (they have
// no content block to hide), where the older briefings hide their content.
TEST_F(RaceSetBriefingsTest, WithoutAModelTheScreenClosesAndLoadingLeavesTheContentShown) {
  auto* screen = OpenByName<EventDriversBattleScreen>("EventDriversBattleScreen");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->EventType(), wire::EventType::DRIVERS_BATTLE);
  SceneObject* o = screen->GameObject();
  // The loading state is switched by hand, so both sides can be checked without an event being
  // prepared.
  screen->ActivateLoadingState();
  EXPECT_TRUE(Active(o, "Loading"));
  EXPECT_TRUE(Active(o, "Content"));
  screen->DeactivateLoadingState();
  EXPECT_FALSE(Active(o, "Loading"));
  EXPECT_TRUE(Active(o, "Content"));
  screen->CloseScreen();
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<EventDriversBattleScreen>(); }));

  // The training briefing is one of the older kind and serves as the contrast: the same call hides
  // its content.
  auto* training = OpenByName<EventBriefingTrainingController>("EventBriefingTrainingController");
  ASSERT_NE(training, nullptr);
  training->ActivateLoadingState();
  EXPECT_TRUE(Active(training->GameObject(), "Loading"));
  EXPECT_FALSE(Active(training->GameObject(), "Content"));
  training->DeactivateLoadingState();
  training->CloseScreen();
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<EventBriefingTrainingController>(); }));

  // Every drivers battle locked: nothing of the type to show.
  for (const Ptr<GameEventModel>& model :
       DependencyInjector::Resolve<GameEventManager>()->EventsList()->Items())
    if (model->EventType == wire::EventType::DRIVERS_BATTLE) model->IsLocked = true;
  // The opening itself still succeeds and the screen then closes on its own. OpenByName would not
  // do here, as it waits for the screen to be shown.
  EXPECT_TRUE(CareerRaceLoader::OpenScreenByName(Ui(), "EventDriversBattleScreen"));
  // Gives the screen some frames to come up, so that the wait below is about its closing and not
  // about a screen that had yet to appear.
  Frames(5);
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<EventDriversBattleScreen>(); }));
  EXPECT_TRUE(Ui().IsInputEnabled());
}
