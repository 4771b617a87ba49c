// Deep links: a name that opens the game at a place (the shop or one of its shelves, the car
// dealer, the race pass, the car series, a page of the lobby). The link waits in the
// preference store under kPreferenceKey until the player is logged in; the login then asks
// this service to run it in place of the lobby. A link runs only when the player's progress
// allows it, and only after a fresh lobby sync; an unknown name or one that may not run yet is
// dropped with a log line, and one whose lobby sync is refused is dropped for the lobby. Main
// thread only.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"

namespace RacePass {
class RacePassHelper;
class RacePassScreen;
}  // namespace RacePass
class ShopScrollMainScreen;
class Settings;
class UIManager;

class DeepLinkManager : public Object {
  REFLECTED;

 public:
  static constexpr const char* kPreferenceKey = "DeeplinkValue";

  Inject<UIManager> uiManager{this};
  Inject<Settings> settings{this};
  Inject<RacePass::RacePassHelper> racePassHelper{this};

  DeepLinkManager();

  // Runs the pending link, if any, and forgets it either way; true when one was started.
  bool ExecuteAndClearPooledLinks();
  void ClearDeepLink();
  // True when the link is known, may run now, and its lobby sync was sent.
  bool ExecuteLink(const std::string& name);

 private:
  struct DeepLinkData {
    std::function<void()> action;
    std::function<bool()> condition;
  };
  // Loads the lobby scene with T as its first screen; `onOpened` gets the screen once open.
  template <class T>
  void OpenLobby(Callback<T*> onOpened);
  void OpenStore(const std::string& elementName);
  void OnStoreScreenOpened(ShopScrollMainScreen* shop, const std::string& elementName);
  void OnRacePassScreenOpened(RacePass::RacePassScreen* pass);
  void OpenLobbyPage(int index);
  bool PastFirstStage() const;
  bool Unlocked(int content) const;

  std::map<std::string, DeepLinkData> deepLinkActions_;
};
