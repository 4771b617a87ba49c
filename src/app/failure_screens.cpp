// What the network's failures lead to above it: a ticker message, the player's session
// dropped, the welcome screen after a session takeover, and the lobby as the place where the
// re-sync notice is shown.
#include "core/injector.h"
#include "firstrun/player_manager.h"
#include "net/error_handler.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/screen_type.h"

class LobbyScreen;
class WelcomeScreen;

namespace {

[[maybe_unused]] const bool kInstalled = [] {
  ErrorHandler::Features& f = ErrorHandler::features;
  f.showTicker = [](const std::string& key) {
    DependencyInjector::Resolve<TickersManager>()->ShowMessage(key);
  };
  f.invalidateSession = [](bool signOut) {
    auto players = DependencyInjector::Resolve<PlayerManager>();
    players->InvalidateActiveSession();
    if (signOut) players->LogoutFromFacebook();
  };
  f.syncState = [](Callback<bool> synced) {
    auto keep = New<Object>();
    DependencyInjector::Resolve<PlayerManager>()->Sync(
        {{Keep{keep}, [synced] { synced.Fire(true); }}},
        {{Keep{keep}, [synced](Failure) { synced.Fire(false); }}});
  };
  f.welcomeScreen = &ScreenType<WelcomeScreen>();
  f.lobbyScreen = &ScreenType<LobbyScreen>();
  return true;
}();

}  // namespace
