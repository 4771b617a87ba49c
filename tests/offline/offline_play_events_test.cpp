// The events of a game played offline, as a player meets them from the lobby: the season is
// raced in the player's own car, and two rumbles are on offer under names he can read.
#include <gtest/gtest.h>

#include "../career/offline_lobby_fixture.h"
#include "engine/ui/ui_controls.h"
#include "events/league/league_tournament_screen.h"
#include "events/restrictions/event_restrictions.h"
#include "events/rumble/random_rumble_screen.h"
#include "events/rumble_event_manager.h"
#include "events/season_manager.h"
#include "offline/offline_mode_manager.h"
#include "offline/races/offline_rumble_event_manager.h"
#include "race/modes/league_tournament_race.h"
#include "social/tickers/tickers_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "wire/EventRestrictions.h"
#include "wire/RaceDetails.h"
#include "wire/Rumble.h"
#include "wire/RumbleEnterResponse.h"
#include "wire/RumbleLeaderboard.h"
#include "wire/RumbleRaceEndResponse.h"
#include "wire/RumbleSet.h"
#include "wire/RumbleStatus.h"
#include "wire/RumbleStatusResponse.h"
#include "wire/Season.h"
#include "wire/SeasonStageInfo.h"

namespace {

class OfflinePlayEventsTest : public career_testing::OfflineLobbyTest {
 protected:
  void SetUp() override {
    OfflineLobbyTest::SetUp();
    // The game's own entry: the lobby car first, then the carried cars for the dealer.
    std::vector<std::string> cars{OfflineModeManager::LOBBY_TEST_CAR};
    for (const auto& name : OfflineModeManager::StockCarsForTesting()) cars.push_back(name);
    Ui().ClearOnlyForTests();
    DependencyInjector::Resolve<OfflineModeManager>()->EnableOfflineMode(
        cars, wire::CustomizationVariant::S);
    Ui().LoadScene(SceneName::Lobby);
    ASSERT_TRUE(Until([&] {
      auto* lobby = Ui().GetScreen<LobbyScreen>();
      return lobby && lobby->Shown() && Ui().IsInputEnabled();
    }));
  }
  LeagueTournamentScreen* OpenSeason(bool drift) {
    DependencyInjector::Resolve<SeasonManager>()->OpenLeagueTournamentScreen(drift);
    LeagueTournamentScreen* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<LeagueTournamentScreen>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    }));
    return screen;
  }
  LeagueTournamentRace* RaceInScene() {
    auto scene = runtime_.ActiveScene();
    SceneObject* root = scene ? scene->Find("LeagueTournamentRace") : nullptr;
    return root ? root->GetComponent<LeagueTournamentRace>() : nullptr;
  }
  static bool Ticked(const std::string& key) {
    auto tickers = DependencyInjector::Resolve<TickersManager>();
    const std::string message = Localize(key);
    if (tickers->Displayer() && tickers->Displayer()->CurrentTicker().Message == message)
      return true;
    for (const auto& t : tickers->Queue())
      if (t.Message == message) return true;
    return false;
  }
};

}  // namespace

TEST_F(OfflinePlayEventsTest, TheDragSeasonIsRacedInThePlayersOwnCar) {
  auto* screen = OpenSeason(false);
  ASSERT_TRUE(screen);
  ActiveLTStageTile* active = screen->ActiveTile();
  ASSERT_TRUE(active && active->Restrictions());
  EXPECT_TRUE(
      active->Restrictions()->CurrentCarApplies(*DependencyInjector::Resolve<Settings>(), nullptr));
  Frames(20);
  Click(active->raceButton->GameObject());
  ASSERT_TRUE(Until([&] { return RaceInScene() != nullptr; }));
  EXPECT_TRUE(Until([&] {
    LeagueTournamentRace* race = RaceInScene();
    return race && race->RaceEventType == wire::EventType::SEASON;
  }));
}

TEST_F(OfflinePlayEventsTest, TheDriftSeasonsRaceButtonSaysItIsNotOpenYet) {
  auto* screen = OpenSeason(true);
  ASSERT_TRUE(screen);
  ActiveLTStageTile* active = screen->ActiveTile();
  ASSERT_TRUE(active && active->IsDrift());
  Frames(20);
  Click(active->raceButton->GameObject());
  EXPECT_TRUE(Until([&] { return Ticked("lobbyTileSoon"); }));
  EXPECT_TRUE(Ui().DoesScreenExist<LeagueTournamentScreen>());
}

TEST_F(OfflinePlayEventsTest, TwoRumblesAreOfferedUnderReadableNames) {
  auto rumbles = DependencyInjector::Resolve<RumbleEventManager>();
  ASSERT_TRUE(rumbles->IsActive());
  const auto& list = *rumbles->CurrentRumbleSet()->Rumbles();
  ASSERT_EQ(list.Count(), 2);
  for (const auto& rumble : list) {
    const std::string name =
        LocalizationExtensions::ParseServerLocalization(rumble->LocalizedName());
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name.find("Test"), std::string::npos) << name;
  }
  // The rumble tile opens both groups, open for entry.
  Ui().Open<RandomRumbleScreen>();
  RandomRumbleScreen* screen = nullptr;
  ASSERT_TRUE(Until([&] {
    screen = Ui().GetScreen<RandomRumbleScreen>();
    return screen && screen->Shown() && Ui().IsInputEnabled();
  }));
  int open = 0;
  for (const auto& group : screen->Groups())
    if (group && group->GameObject()->ActiveSelf()) {
      EXPECT_TRUE(group->IsEventAvailable()) << group->Rumble()->Id();
      EXPECT_FALSE(group->lockPanel->ActiveSelf());
      ++open;
    }
  EXPECT_EQ(open, 2);
}

TEST_F(OfflinePlayEventsTest, AnEnteredRumbleFillsStartsAndCompletesOnTheClock) {
  auto rumbles = DependencyInjector::Resolve<RumbleEventManager>();
  Ptr<wire::RumbleStatus> status;
  auto poll = [&] {
    rumbles->SendRumbleStatusRequest(
        0,
        {{Keep{rumbles}, [&status](Ptr<wire::RumbleStatusResponse> r) { status = r->Status(); }}},
        Callback<std::exception_ptr>{});
    return status ? status->State() : wire::RumbleState::PREPARATION;
  };
  bool entered = false;
  rumbles->SendEnterRumbleRequest((*rumbles->CurrentRumbleSet()->Rumbles())[1],
                                  {{Keep{rumbles}, [&](auto) { entered = true; }}}, {});
  ASSERT_TRUE(entered);
  EXPECT_EQ(poll(), wire::RumbleState::PREPARATION);
  EXPECT_GT(status->CountdownInSeconds(), 0);
  EXPECT_LE(status->CountdownInSeconds(), OfflineRumbleEventManager::kPlayWaitSeconds);
  // The field fills while the countdown runs down, then the race starts.
  ASSERT_TRUE(Until([&] { return poll() == wire::RumbleState::STARTED; }));
  EXPECT_EQ(status->CountdownInSeconds(), 0);

  bool ended = false;
  rumbles->SendRaceEndRequest(New<wire::RaceDetails>(),
                              {{Keep{rumbles}, [&](auto) { ended = true; }}}, {});
  ASSERT_TRUE(ended);
  EXPECT_EQ(poll(), wire::RumbleState::STARTED);
  ASSERT_TRUE(Until([&] { return poll() == wire::RumbleState::COMPLETED; }));
  ASSERT_TRUE(status->Leaderboard());
}
