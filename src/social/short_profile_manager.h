#pragma once
// Short profiles: the public card of a player, fetched with a five-minute cache (the player's
// own card is built locally), the profile's visibility for a price, and likes on another
// player's car. Main thread only; every request holds the input lock until its answer.

#include <cstdint>

#include "core/data/cache.h"
#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "net/async_client.h"
#include "ui/screens/top_panel_type.h"
#include "wire/wire_fwd.h"

class ApplicationEventDispatcher;
class Client;
class Profile;
class Settings;
class TeamsManager;
class UIManager;
class VipManager;

class ShortProfileManager : public Object {
  REFLECTED;

 public:
  static constexpr int CACHE_SECONDS = 300;
  using CardCallback = Callback<Ptr<wire::ShortProfile>, Ptr<wire::ShortTeam>>;

  ShortProfileManager();
  ~ShortProfileManager() override;

  Inject<Settings> settings{this};
  Inject<Client> client{this};
  Inject<TeamsManager> teamsManager{this};
  Inject<ApplicationEventDispatcher> eventDispatcher{this};
  Inject<VipManager> vipManager{this};
  Inject<UIManager> uiManager{this};

  // The card of `userId`; a failed request never calls back.
  void GetShortProfile(int64_t userId, CardCallback onSuccess);
  virtual void GetShortProfile(int64_t userId,
                               Callback<Ptr<wire::GetShortProfileResponse>> onSuccess,
                               Callback<Failure> onFailure);
  void SetProfileVisibility(bool hide, const Ptr<wire::Price>& price, Callback<> onSuccess);
  virtual void SetProfileVisibility(bool hide, const Ptr<wire::Price>& price, Callback<> onSuccess,
                                    Callback<Failure> onFailure);
  void LikeOppponentCar(int64_t playerCarId, int64_t userId, Callback<int32_t> onSuccess,
                        Callback<Failure> onFailure);
  // Fetches the card and opens the short-profile screen with it; without a card, `onDone`.
  void ShowProfileScreen(int64_t userId, Callback<> onDone);
  void ShowProfileScreen(int64_t userId, TopPanelType panelType, Callback<> onDone);
  void ClearCache();

 protected:
  void PostConstruct();
  void Dispose();

 private:
  void BuildOwnCard(const ::Profile& profile, const Ptr<wire::Team>& team,
                    const CardCallback& onSuccess);
  Ptr<Cache<int64_t, Ptr<wire::GetShortProfileResponse>>> profileCache_;
};
