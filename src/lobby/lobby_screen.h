#pragma once

// The lobby: the hub the player comes back to after login, races and most features. One
// screen holding a row of pages (store, hub, garage, then the pages reached from the hub),
// the navigation bar under them and the top bar above. Pages are children of the screen's
// page holder; the one shown is active, the others are not.

#include <string>

#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "ui/screen_controller.h"

class GameEventManager;
class LobbyRequestsManager;
class UiButton;
namespace wire {
class LobbySyncResponse;
}
class UiText;

enum class LobbyPageType : int32_t {
  Garage = 0,
  Home = 1,
  Seasons = 2,
  Career = 3,
  Hardcore = 4,
  Store = 5,
};
REFLECT_ENUM(LobbyPageType, Garage, Home, Seasons, Career, Hardcore, Store);

// One page of the lobby; its place among its siblings is its position.
class LobbyPage : public Component {
  REFLECTED;

 public:
  LobbyPageType pageType = LobbyPageType::Home;

  virtual void InitPage() {}
  virtual void UpdatePage() {}
  virtual void OnLobbyPageDestroyed() {}
};

// A tile or button of the lobby that opens a screen. A tile whose screen is not part of
// the game yet, or that is locked, tells the player so on the ticker and goes nowhere.
class LobbyTile : public Component {
  REFLECTED;

 public:
  std::string screen;  // class name of the screen it opens
  std::string page;    // or the lobby page type it scrolls to
  // A race mode and track loaded while the tile's screen is not in the game: the way from
  // the lobby into that mode's race.
  std::string race;
  std::string track;
  bool locked = false;  // shows the lock and the locked text instead
  std::string lockedText = "lobbyTileLocked";

  void Awake() override;
  void OnPress();
  // What the press did last: the screen it opened, or empty.
  const std::string& LastOpened() const { return lastOpened_; }
  // The banner that says a part of the game is not open yet.
  static void ShowNotYetOpen();

 private:
  static void ShowTicker(const std::string& key);
  std::string lastOpened_;
};

class LobbyScreen : public ScreenController {
  REFLECTED;

 public:
  static constexpr int StorePageIndex = 0;
  static constexpr int RacePageIndex = 1;
  static constexpr int GaragePageIndex = 2;

  Inject<LobbyRequestsManager> lobbyRequestsManager{this};
  Inject<GameEventManager> gameEventManager{this};

  // Set from the template.
  Ref<SceneObject> pagesRoot;
  Ref<UiButton> storePageButton, racePageButton, garagePageButton;
  Ref<SceneObject> navigationBar;
  Ref<SceneObject> raceNotificationGO;
  Ref<UiText> raceNotificationLabel;

  Event<> OnPageChanged;

  void GoToPage(int position);
  void GoToPageByType(LobbyPageType type);
  LobbyPage* GetLobbyPage(LobbyPageType type) const;
  LobbyPageType CurrentLobbyPageType() const;
  bool IsHomeReturnPage(int position) const;
  bool IsHomeReturnPage() const { return IsHomeReturnPage(activePage_); }
  int ActivePage() const { return activePage_; }
  bool InitCompleted() const { return initCompleted_; }
  int PageCount() const;

  void OnAwake() override;
  void OnStart() override;
  void OnShow() override;
  void OnClose() override;
  void OnBackPressed() override;
  void OnHardwareBackPressed() override;

 private:
  LobbyPage* PageAt(int position) const;
  int Clamp(int position) const;
  void Snap(int position);
  void SyncLobby();
  void InitLobby();
  void UpdateLobby();
  void SelectOnPage(LobbyPage* page);
  void RefreshLobbyChrome(int position, bool refreshTopPanel);

  std::string profileBackButtonIcon_;
  int activePage_ = RacePageIndex;
  bool wasAlreadyShown_ = false;
  bool initCompleted_ = false;
  bool lobbySyncCompleted_ = false, eventSyncCompleted_ = false;
};
