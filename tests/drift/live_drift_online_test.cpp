// The live drift card reached as a player reaches it against the test game server: the lobby
// sync brings the live drift event only once the player's progress opens the live races, and
// the mode selection's drift card then offers the race with its league and entry bet instead
// of saying that live drift is not available.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "../net/online_screens_fixture.h"
#include "cars/car_purchase_manager.h"
#include "drift/drift_manager.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_pages.h"
#include "lobby/lobby_requests_manager.h"
#include "lobby/lobby_screen.h"
#include "lobby/lobby_tile.h"
#include "player/catalogue/cars.h"
#include "realtime/modes/rtm_event_element.h"
#include "realtime/modes/rtm_select_screen.h"
#include "ui/widgets/timer.h"
#include "wire/DriftRaceConfig.h"
#include "wire/DriftRealtime.h"
#include "wire/DriftScene.h"
#include "wire/LobbySyncResponse.h"
#include "wire/PriceCurrency.h"
#include "wire/PurchaseCarResponse.h"
#include "wire/RaceTrack.h"
#include "wire/RealtimeBet.h"
#include "wire/RealtimeLeague.h"

namespace {

constexpr int kDriftStatus = 139;  // DRIFT_REALTIME_STATUS

class LiveDriftOnlineTest : public net::testing::OnlineScreensTest {
 protected:
  // A new player in the lobby in the first free car; with `unlocked`, the live races opened by
  // their progress and the game started again, so that its lobby sync brings what that opens.
  void StartPlayer(bool unlocked) {
    Register();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(TakeFirstCar());
    LobbyOnTop();
    if (!unlocked) return;
    ASSERT_TRUE(server_->Control("unlock " + std::to_string(Saves()->Profile()->Id()) +
                                 " EVENT_GROUP_REALTIME")["ok"]);
    Quit();
    Launch(true);
    ASSERT_TRUE(
        Await([&] { return Ui().CurrentSceneName() == "Lobby" && !Client()->Active(); }, 60));
    LobbyOnTop();
  }
  Ptr<wire::DriftRealtime> Event() { return Saves()->Profile()->DriftRealtime; }
  // The lobby's events page, its live tile pressed: the mode selection once its drift card
  // has its answer.
  RTMSelectScreen* OpenModes() {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    if (!lobby) return nullptr;
    RTMSelectScreen* select = nullptr;
    // A press while the hub still settles can land beside its button: it is pressed again.
    for (int attempt = 0; attempt < 3 && !select; ++attempt) {
      Press(lobby->GameObject()->Find("Pages/Page-Home/Hub/NavigationButtons/Button-4"));
      LobbyTile* tile = nullptr;
      const bool shown = Await(
          [&] {
            SceneObject* o = lobby->GameObject()->FindDeep("EventTile-REALTIME_BET");
            tile = o ? o->GetComponent<LobbyTile>() : nullptr;
            auto* page = tile ? tile->GameObject()->GetComponentInParent<LobbyPage>() : nullptr;
            return page && page == lobby->ActiveLobbyPage() && !tile->IsLoading() &&
                   !tile->IsLocked() && !Client()->Active() && Ui().IsInputEnabled();
          },
          10);
      if (!shown) continue;
      Frames(30);
      Press(tile->GameObject());
      Await(
          [&] {
            select = Ui().GetScreen<RTMSelectScreen>();
            return select && select->Shown() && Ui().IsInputEnabled() && !Client()->Active() &&
                   !select->driftEvent.get()->IsUpdateInProgress();
          },
          10);
    }
    return select;
  }
};

TEST_F(LiveDriftOnlineTest, TheLobbySyncBringsTheDriftEventOnlyOnceTheLiveRacesOpen) {
  StartPlayer(false);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Event(), nullptr) << "a player whose live races are closed holds the drift event";
  EXPECT_EQ(Sent(kDriftStatus), 0);
  EXPECT_EQ(DependencyInjector::Resolve<DriftManager>()->RaceConfig(), nullptr);

  ASSERT_TRUE(server_->Control("unlock " + std::to_string(Saves()->Profile()->Id()) +
                               " EVENT_GROUP_REALTIME")["ok"]);
  Quit();
  Launch(true);
  ASSERT_TRUE(Await([&] { return Ui().CurrentSceneName() == "Lobby" && !Client()->Active(); }, 60));
  LobbyOnTop();
  const Ptr<wire::DriftRealtime> event = Event();
  ASSERT_TRUE(event) << "the lobby sync brought no drift event";
  EXPECT_GT(event->EventId(), 0);
  EXPECT_GT(event->LastModified(), 0);
  ASSERT_TRUE(event->EntryFee());
  EXPECT_GT(event->EntryFee()->Cash(), 0);
  ASSERT_TRUE(event->ActiveLeague());
  EXPECT_FALSE(event->ActiveLeague()->HasScore()) << "a league not raced yet has no score";
  // The drift races' rules and scenes come with it, without which no drift race can start.
  auto drift = DependencyInjector::Resolve<DriftManager>();
  EXPECT_TRUE(drift->RaceConfig()) << "the sync brought no drift configuration";
  EXPECT_TRUE(drift->GetScene(wire::RaceTrack::DockDay));

  // The next sync sends the version the game holds: the server sends the event again only
  // when it changed, and the game keeps the one it has.
  auto owner = New<Object>();
  Ptr<wire::LobbySyncResponse> answer;
  DependencyInjector::Resolve<LobbyRequestsManager>()->LobbySync(
      {{Keep{owner}, [&](Ptr<wire::LobbySyncResponse> r) { answer = r; }}}, {});
  ASSERT_TRUE(Await([&] { return answer != nullptr; }, 20));
  EXPECT_FALSE(answer->DriftRealtime()) << "the unchanged drift event was sent again";
  EXPECT_EQ(Event(), event);
}

TEST_F(LiveDriftOnlineTest, TheDriftCardOffersTheRaceWithItsLeagueAndBet) {
  StartPlayer(true);
  ASSERT_FALSE(HasFatalFailure());
  RTMSelectScreen* select = OpenModes();
  ASSERT_TRUE(select) << "the live tile opened no mode selection";
  RTMDriftEventElement* card = select->driftEvent.get();
  EXPECT_GE(Sent(kDriftStatus), 1) << "the drift card asked for no status";
  EXPECT_FALSE(card->driftUnavaliableGO->ActiveInHierarchy())
      << "the drift card is covered as unavailable";
  EXPECT_NE(card->bodyText->Text(), "Live drift races are not available right now.");
  EXPECT_EQ(card->leagueName->Text(), "Slide League");
  EXPECT_EQ(card->buttonRacePrice->Text(), "~100");
  EXPECT_TRUE(card->mainButtonGo->ActiveInHierarchy());
  // One status when the card is set up and one for its track timer, which then counts down to
  // the rotation's next track rather than asking again at once.
  const auto settled = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  Await([&] { return std::chrono::steady_clock::now() > settled; });
  EXPECT_LE(Sent(kDriftStatus), 2) << "the track timer keeps asking for the status";
  EXPECT_TRUE(card->trackTimerGo->ActiveInHierarchy());
  EXPECT_FALSE(card->trackTimer->GameObject()->GetComponent<UiText>()->Text().empty());
}

}  // namespace
