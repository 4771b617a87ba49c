/*
 * Answers the network error handler's requests by passing each to the service that does the work,
 * resolved afresh on every call, and by naming the screen types it asks for.
 */
#include "app/failure_screens.h"

#include "core/injector.h"
#include "firstrun/player_manager.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/screen_type.h"

class LobbyScreen;
class WelcomeScreen;

void FailureScreens::ShowTicker(const std::string& key) {
  DependencyInjector::Resolve<TickersManager>()->ShowMessage(key);
}

// The session is dropped either way; the Facebook login goes only with `signOut`.
void FailureScreens::InvalidateSession(bool signOut) {
  auto players = DependencyInjector::Resolve<PlayerManager>();
  players->InvalidateActiveSession();
  if (signOut) players->LogoutFromFacebook();
}

// Inside the class the plain name finds this method, so the leading `::` is needed to reach the
// screen type.
const TypeInfo* FailureScreens::WelcomeScreen() const {
  return &ScreenType<::WelcomeScreen>();
}

const TypeInfo* FailureScreens::LobbyScreen() const {
  return &ScreenType<::LobbyScreen>();
}

void FailureScreens::SyncState(Callback<bool> synced) {
  auto keep = New<Object>();
  DependencyInjector::Resolve<PlayerManager>()->Sync(
      {{Keep{keep}, [synced] { synced.Fire(true); }}},
      {{Keep{keep}, [synced](Failure) { synced.Fire(false); }}});
}

REFLECT(FailureScreens, ErrorHandlerFeatures);
SERVICE(FailureScreens)
