/*
 * Turns a stored link name into a place in the game. ExecuteAndClearPooledLinks takes the name
 * from the preferences, ExecuteLink looks it up in deepLinkActions_ and tests its condition, and
 * the action loads a scene only after a lobby sync has succeeded. Each table entry pairs an action
 * with its condition, and a new link needs both. Unknown or still locked names are dropped, not
 * kept for later.
 */
#include "lobby/deep_link_manager.h"

#include "career/car_series_screen.h"
#include "core/log.h"
#include "core/settings/player_prefs.h"
#include "lobby/lobby_requests_manager.h"
#include "lobby/lobby_screen.h"
#include "platform/preference_store.h"
#include "player/locks.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/race_pass/race_pass_helper.h"
#include "rewards/race_pass/race_pass_screen.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "ui/canvas/snap_list.h"
#include "ui/screens/ui_manager.h"
#include "wire/LobbySyncResponse.h"
#include "wire/Profile.h"
#include "wire/UnlockableContent.h"

REFLECT(DeepLinkManager, Object);
SERVICE(DeepLinkManager)

DeepLinkManager::DeepLinkManager() {
  using C = wire::UnlockableContent;
  // Shared by the entries that need no particular unlock. It reads the profile when called, so the
  // table can be built before there is one.
  auto stage = [this] { return PastFirstStage(); };
  deepLinkActions_ = {
      {"store", {[this] { OpenStore(""); }, stage}},
      {"store_cars", {[this] { OpenStore("Cars"); }, stage}},
      {"store_crates", {[this] { OpenStore("prizebox"); }, stage}},
      {"cardealer",
       {[this] { uiManager->LoadScene(SceneName::Shop); },
        [this] { return Unlocked(static_cast<int>(C::CAR_DEALER)); }}},
      {"racepass",
       {[this] {
          OpenLobby<RacePass::RacePassScreen>(
              {{this, [this](RacePass::RacePassScreen* pass) { OnRacePassScreenOpened(pass); }}});
        },
        [this] {
          return racePassHelper->IsRacePassAvailable() && racePassHelper->IsRacePassActive();
        }}},
      {"carseries",
       {[this] { OpenLobby<CarSeriesScreen>({}); },
        [this] { return Unlocked(static_cast<int>(C::EVENT_GROUP_CAR_SERIES)); }}},
      {"garage", {[this] { OpenLobbyPage(0); }, stage}},
      {"online", {[this] { OpenLobbyPage(2); }, stage}},
      {"events", {[this] { OpenLobbyPage(3); }, stage}},
  };
}

bool DeepLinkManager::ExecuteAndClearPooledLinks() {
  platform::PreferenceStore& store = PlayerPrefs::Store();
  if (!store.HasKey(kPreferenceKey)) return false;
  // The name has to be read before ClearDeepLink removes the key. A link that turns out to be
  // unknown or locked is gone too, and is not tried again on the next call.
  const std::string name = store.GetString(kPreferenceKey);
  // Consumed whatever happens next.
  ClearDeepLink();
  return ExecuteLink(name);
}

void DeepLinkManager::ClearDeepLink() {
  PlayerPrefs::Store().DeleteKey(kPreferenceKey);
  PlayerPrefs::Save();
}

bool DeepLinkManager::ExecuteLink(const std::string& name) {
  auto it = deepLinkActions_.find(name);
  if (it == deepLinkActions_.end()) {
    Log::Warning("Deep link '" + name + "' is not a place of the game; dropped");
    return false;
  }
  // An entry without a condition counts as locked. The condition is tested here, before the sync,
  // and not again when the answer arrives.
  if (!it->second.condition || !it->second.condition()) {
    Log::Info("Deep link '" + name + "' may not open yet; dropped");
    return false;
  }
  // Copied so that the callback owns the action and needs no iterator into the table when the
  // answer comes.
  std::function<void()> action = it->second.action;
  // A refused sync drops the link; the player has already been told of the refusal and is
  // led to the lobby that the login would have opened without a link.
  DependencyInjector::Resolve<LobbyRequestsManager>()->LobbySync(
      {{Keep{this}, [action](const Ptr<wire::LobbySyncResponse>&) { action(); }}},
      {{Keep{this}, [this] { uiManager->LoadScene<LobbyScreen>(SceneName::Lobby); }}});
  // True means that the link was accepted and a sync requested, not that its screen has opened: a
  // refused sync still leads to the lobby.
  return true;
}

bool DeepLinkManager::PastFirstStage() const {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  // Stage 1 gives false and stage 2 gives true; without a profile the answer is false.
  return profile && profile->CurrentStage() > 1;
}

bool DeepLinkManager::Unlocked(int content) const {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  return profile && Locks(profile->Thrift()->UnlockedContent())
                        .IsUnlocked(static_cast<wire::UnlockableContent>(content));
}

template <class T>
void DeepLinkManager::OpenLobby(Callback<T*> onOpened) {
  uiManager->LoadScene<T>(SceneName::Lobby, std::move(onOpened));
}

void DeepLinkManager::OpenStore(const std::string& elementName) {
  OpenLobby<ShopScrollMainScreen>(
      Callback<ShopScrollMainScreen*>{{Keep{this}, [this, elementName](ShopScrollMainScreen* shop) {
                                         OnStoreScreenOpened(shop, elementName);
                                       }}});
}

void DeepLinkManager::OnStoreScreenOpened(ShopScrollMainScreen* shop,
                                          const std::string& elementName) {
  if (shop) shop->RequestOpenElement(elementName, SnapList::SnapAlignment::MinBound, "");
}

void DeepLinkManager::OnRacePassScreenOpened(RacePass::RacePassScreen* pass) {
  if (pass) pass->Init();
}

void DeepLinkManager::OpenLobbyPage(int index) {
  // Set before the load is requested, so the index is already in place when the lobby opens.
  settings->LastLobbyPageIndex = index;
  OpenLobby<LobbyScreen>({});
}
