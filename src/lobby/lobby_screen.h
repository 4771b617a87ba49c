#pragma once

// The lobby: the hub the player comes back to after login, races and most features. One
// screen holding a row of pages (store, hub, garage, then the pages reached from the hub),
// the navigation bar under them and the top bar above. Pages are children of the screen's
// page holder, the content of a paged scroll: at rest the page shown is active, the others
// are not.

#include <string>

#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "lobby/lobby_pages.h"
#include "lobby/lobby_tile.h"
#include "ui/screens/screen_controller.h"

class EventTile;
class GameEventManager;
class LobbyCrewPanel;
class LobbyManager;
class LobbyRequestsManager;
class PlayerCar;
class ScrollSnapRect;
class UiButton;
namespace wire {
class LobbySyncResponse;
}
class UiText;

class LobbyScreen : public ScreenController {
  REFLECTED;

 public:
  static constexpr int StorePageIndex = 0;
  static constexpr int RacePageIndex = 1;
  static constexpr int GaragePageIndex = 2;
  // Where tutorials started from the lobby begin.
  static constexpr int StartingStageForUnderground = 1;
  static constexpr int StartingStageForUpgradeNitro = 1;     // no nitro blueprint stored
  static constexpr int StartingStageForInstallingNitro = 4;  // a nitro blueprint stored
  // The career of a player who has not raced yet.
  static constexpr int FirstCareerStageIndex = 0;
  static constexpr int FirstCareerRaceIndex = 0;
  // The stages of the first race pass prize's tutorial.
  static constexpr int FirstRacePassPrizeBackStage = 0;
  static constexpr int FirstRacePassPrizeStoreNavStage = 1;
  static constexpr int FirstRacePassPrizeOpenButtonStage = 2;

  Inject<LobbyRequestsManager> lobbyRequestsManager{this};
  Inject<GameEventManager> gameEventManager{this};
  Inject<::LobbyManager> lobbyManager{this};

  // Set from the template.
  Ref<SceneObject> pagesRoot;
  // The horizontal paged scroll whose content is `pagesRoot`; it glides to a page and snaps.
  Ref<ScrollSnapRect> scrollSnapRect;
  Ref<UiButton> storePageButton, racePageButton, garagePageButton;
  Ref<UiButton> eventPageButton;  // optional; for other features to point at
  Ref<SceneObject> navigationBar;
  Ref<LobbyCrewPanel> crewPanel;  // the crew icons of the navigation bar
  Ref<SceneObject> raceNotificationGO;
  Ref<UiText> raceNotificationLabel;
  Ref<SceneObject> storeNotificationGO, garageNotificationGO;
  Ref<UiText> storeNotificationLabel, garageNotificationLabel;

  Event<> OnPageChanged;

  void GoToPage(int position);
  void GoToPageByType(LobbyPageType type);
  LobbyPage* GetLobbyPage(LobbyPageType type) const;
  UiButton* EventPageButton() const;
  // The event tile of that type on the first page of that type, or null.
  EventTile* GetEventTile(LobbyPageType page, wire::EventType type) const;
  // The first page of a kind, or null.
  template <typename Page>
  Page* GetPage() const {
    for (int i = 0, n = PageCount(); i < n; ++i) {
      if (auto* page = dynamic_cast<Page*>(PageAt(i))) return page;
    }
    return nullptr;
  }
  // A page of that kind is in view: at rest only the page shown is active, and while the
  // scroll glides also the one it glides to.
  template <typename Page>
  bool IsActivePage() const {
    Page* page = GetPage<Page>();
    return page && page->GameObject()->ActiveInHierarchy();
  }
  // Remembers that the current car changed: the next showing reloads its events first.
  void OnCarSwitched(const Ptr<PlayerCar>& car);
  bool CarSwitched() const { return carSwitched_; }
  LobbyPageType CurrentLobbyPageType() const;
  bool IsHomeReturnPage(int position) const;
  bool IsHomeReturnPage() const { return IsHomeReturnPage(activePage_); }
  int ActivePage() const { return activePage_; }
  LobbyPage* ActiveLobbyPage() const { return PageAt(activePage_); }
  bool InitCompleted() const { return initCompleted_; }
  int PageCount() const;

  void OnAwake() override;
  void OnStart() override;
  void OnShow() override;
  void OnClose() override;
  void OnBackPressed() override;
  void OnHardwareBackPressed() override;
  void Update() override;
  // The top panel's chat button, for a member of a team (not a candidate), with the number of
  // the team chat's new lines.
  bool HasTopPanelCustomButton() const override;
  int TopPanelCustomButtonNotificationCount() const override;
  // The chat button's action (the template names it).
  void Chat();
  // The shop at its free goods, unless a shop screen is open already.
  void OpenPremiumShop();
  // Starts the first due tutorial of the lobby; a hub tutorial shown elsewhere scrolls home.
  void TryStartTutorial();
  bool GoingHomeForTutorial() const { return goingHomeForTutorial_; }

 private:
  LobbyPage* PageAt(int position) const;
  int Clamp(int position) const;
  void Snap(int position);
  void CheckValidProfileCars();
  void SyncLobby();
  void InitLobby();
  void UpdateLobby();
  void SelectOnPage(LobbyPage* page);
  void RefreshLobbyChrome(int position, bool refreshTopPanel);
  void RefreshRaceNotification();
  void ShowPopups();
  bool TutorialRunning() const;
  bool goingHomeForTutorial_ = false;
  Ptr<wire::LobbySyncResponse> lastSync_;
  bool waitingForLoading_ = false;
  bool waitingForShown_ = false;

  std::string profileBackButtonIcon_;
  int activePage_ = RacePageIndex;
  bool wasAlreadyShown_ = false;
  bool carSwitched_ = false;
  bool chatRefreshing_ = false;
  bool initCompleted_ = false;
  bool lobbySyncCompleted_ = false, eventSyncCompleted_ = false;
};
