// The race button of every event screen the lobby's career page opens, pressed by mouse as the
// player presses it: the race scene loads for the event, where a button that its template left
// unbound would do nothing at all.
#include <gtest/gtest.h>

#include <string>

#include "event_lobby_fixture.h"

#include "engine/runtime/scene_object.h"
#include "player/cross_session_data.h"
#include "ui/screens/screen_controller.h"
#include "wire/EventType.h"

namespace {

using EventRaceButtonsTest = events::testing::EventLobbyTest;

TEST_F(EventRaceButtonsTest, EveryEventScreensRaceButtonLoadsItsRace) {
  for (wire::EventType type :
       {wire::EventType::SHORT_TERM_LEADERBOARD, wire::EventType::CLAN_TOURNAMENT,
        wire::EventType::CAR_INTRODUCTION, wire::EventType::DRIVERS_BATTLE,
        wire::EventType::SPECIAL_RACE_SET, wire::EventType::RATING_LADDER,
        wire::EventType::LEAGUE_LEADERBOARD}) {
    SCOPED_TRACE(std::string(wire::EnumName(type)));
    if (Ui().CurrentSceneName() != "Lobby") {
      Ui().LoadScene(SceneName::Lobby);
      ASSERT_TRUE(Until([&] {
        lobby_ = Ui().GetScreen<LobbyScreen>();
        return Ui().CurrentSceneName() == "Lobby" && lobby_ && lobby_->Shown() &&
               Ui().IsInputEnabled();
      }));
    }
    ASSERT_TRUE(OpenTile(type));
    ScreenController* screen = nullptr;
    SceneObject* race = nullptr;
    ASSERT_TRUE(Until([&] {
      screen = Ui().ActiveScreen();
      race =
          screen && screen != lobby_ ? screen->GameObject()->Find("Footer/Button-Race") : nullptr;
      SceneObject* loading = screen ? screen->GameObject()->Find("Loading") : nullptr;
      return race && race->ActiveInHierarchy() && screen->Shown() && Ui().IsInputEnabled() &&
             !(loading && loading->ActiveSelf());
    }));
    Profile()->CrossSessionData->SetLastPlayedEventType(-1);
    Frames(20);
    Click(race);
    EXPECT_TRUE(Until([&] { return Ui().CurrentSceneName() != "Lobby"; }))
        << screen->GameObject()->Name() << "'s race button loads no race";
    EXPECT_EQ(Profile()->CrossSessionData->LastPlayedEventType(), static_cast<int32_t>(type));
  }
}

}  // namespace
