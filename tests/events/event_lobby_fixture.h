// An offline player in the lobby, the way the event screens' tests start: the lobby shown and
// taking input, the weekly and league presentations already seen. Helpers wait for a screen
// to be shown and open an event's tile on the career page.
#pragma once

#include <gtest/gtest.h>

#include "../race/race_scene_fixture.h"

#include "core/injector.h"
#include "lobby/event_tiles.h"
#include "lobby/lobby_pages.h"
#include "lobby/lobby_screen.h"
#include "lobby/lobby_tile.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/screens/scene_initializer.h"
#include "wire/EventType.h"

namespace events::testing {

class EventLobbyTest : public race::testing::OfflineRaceSceneTest {
 protected:
  void SetUp() override {
    DependencyInjector::ClearCache();
    OfflineRaceSceneTest::SetUp();
    Ui().LoadScene(SceneName::Lobby);
    ASSERT_TRUE(Until([&] {
      lobby_ = Ui().GetScreen<LobbyScreen>();
      return lobby_ && lobby_->Shown() && Ui().IsInputEnabled();
    }));
    auto& cross = *Profile()->CrossSessionData;
    cross.SetShortTermPresentationPopupShown(true);
    cross.SetLeagueLeaderboardPresentationPopupShown(true);
  }

  static ::Profile* Profile() { return DependencyInjector::Resolve<Settings>()->Profile().get(); }

  // The screen once it is shown and the input is free again; null when it never is.
  template <class T>
  T* UntilShown() {
    T* screen = nullptr;
    Until([&] {
      screen = Ui().GetScreen<T>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    });
    return screen;
  }

  // Clicks the event's tile on the career page once its events are in; false without a tile.
  bool OpenTile(wire::EventType type) {
    lobby_->GoToPageByType(LobbyPageType::Career);
    EventTile* tile = lobby_->GetEventTile(LobbyPageType::Career, type);
    if (!tile) return false;
    if (!Until([&] { return !tile->EventsReloading(); })) return false;
    tile->Tile()->OnClick();
    return true;
  }

  bool UntilBackInLobby() {
    return Until([&] { return Ui().ActiveScreen() == lobby_ && lobby_->Shown(); });
  }

  LobbyScreen* lobby_ = nullptr;
};

}  // namespace events::testing
