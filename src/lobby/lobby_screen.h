#pragma once

#include <optional>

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
class LobbyHelpPanel;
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
  // The garage button's mark: the current car has blueprints that would help a player who keeps
  // losing career races.
  Ref<SceneObject> recommendationTag_garage;
  Ref<LobbyCrewPanel> crewPanel;  // the crew icons of the navigation bar
  Ref<SceneObject> raceNotificationGO;
  Ref<UiText> raceNotificationLabel;
  // The game's own help over the lobby; the back key closes it first.
  Ref<LobbyHelpPanel> helpPanel;

  Event<> OnPageChanged;

  void GoToPage(int position);
  // The navigation bar's buttons.
  void GoToStorePage() { GoToPage(StorePageIndex); }
  void GoToRacePage() { GoToPage(RacePageIndex); }
  void GoToGaragePage() { GoToPage(GaragePageIndex); }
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
  void OnHide() override;
  void GamepadNavigationHidden() override;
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
  // Shows the game's own help, the controls, over the lobby.
  void OpenHelp();
  bool HelpOpen() const;
  // The shop at its free goods, unless a shop screen is open already.
  void OpenPremiumShop();
  // Starts the first due tutorial of the lobby; a hub tutorial shown elsewhere scrolls home.
  void TryStartTutorial();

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
  void RefreshGarageRecommendation();
  void ShowPopups();
  // Holds the input while the frames settle, hides the loading overlay, then shows the popups.
  [[nodiscard]] Routine PopupsAfterLoading();
  // Keeps the loading overlay over the lobby on top until its pages are set up.
  [[nodiscard]] Routine CoverUntilInit();
  bool TutorialRunning() const;
  bool goingHomeForTutorial_ = false;
  // The event page that back is leaving for the hub: the hub's keys start on the tile that opens
  // it, however the page was opened.
  std::optional<LobbyPageType> returningFrom_;
  Ptr<wire::LobbySyncResponse> lastSync_;
  bool waitingForLoading_ = false;
  bool waitingForShown_ = false;

  std::string profileBackButtonIcon_;
  int activePage_ = RacePageIndex;
  bool wasAlreadyShown_ = false;
  bool carSwitched_ = false;
  bool chatRefreshing_ = false;
  bool initCompleted_ = false;
  // The lobby covered itself with the loading overlay while its pages wait for the sync.
  bool coveredUntilInit_ = false;
  bool lobbySyncCompleted_ = false, eventSyncCompleted_ = false;
};

// -------------------------------------------------------------------------------------------------
// How it fits together: Scenes' roots and the lobby (`src/app/scene_initializer*`, `src/lobby/`;
// `assets/lobby/`).
//
// - Every scene's root carries a `SceneInitializer`: it builds the UI root and names the scene's
//   default screen (`defaultScreenPrefab`, a screen class), which `UIManager` opens when the scene
//   is loaded through it. A scene started on its own (`--scene`, or the game without a server)
//   enters offline mode unless the start-up already did, and opens that screen itself;
//   `AppStartInitialized` is set by the first root that starts.
// - `LobbyScreen` (`Screen-Lobby.yaml`) holds its pages under "Pages": each child with a
//   `LobbyPage` is a page, its place among them its position (store 0, hub 1, garage 2, then the
//   online events ("Button-4") and the other events ("Button-5"), reached from the hub and left
//   with back). "Pages" is the content of the screen's own `ScrollSnapRect`: `GoToPage` glides
//   there (the page asked for is refreshed at once, so its tiles take presses on the way) and the
//   lobby snaps (remembers the page, refreshes it and its chrome, raises `OnPageChanged`) on
//   arrival; swipes anywhere on the pages and the pad's bumpers turn pages too (swipes only while
//   the UI takes input and no tutorial runs). At rest only the page shown is active; the bar
//   "Navigation/NavigationButtons" switches the first three, and `Settings.LastLobbyPageIndex`
//   remembers the last (the lobby opens on the hub or beyond). `GetPage<T>` and `IsActivePage<T>`
//   find a page by its class and tell whether it is in view; `EventPageButton` is the hub's way to
//   the other events, for the underground tutorial. After a car switch
//   (`ApplicationEventDispatcher::OnCarSwitched`) the next showing reloads the current car's
//   events, holding the input, before the pages update.
// - `LobbyTile` (`lobby_tile.h`, template `lobby/lobby_tile`) is every tile's shell: size class,
//   name ("BlackLineForTitle/Label-TileName"), emblem, info chips
//   ("Info/InfoLinesLayout/InfoLineN"), mark ("Info/Mark/Label-Mark"), lock, loading (tinted
//   `defaultLoadingBackgroundColor`), broken-car and extended-lock markers, the team logo or its
//   arrow (`ShowTeamLogo`; the team tournament tile shows the player's team), the VIP states
//   (`SetVip`), and two click callbacks (enabled, disabled). A template tile without callbacks
//   opens its `screen` or `page`. A screen not in the game yet is said so on the ticker
//   (`OpenScreenByName`).
// - Pages (`lobby_pages.h`) build their tiles in code in fixed columns (`LobbyPageHome`,
//   `LobbyPageSeasons`, `LobbyPageCareer`; the garage and store pages take theirs from the
//   template); a column after the first is named "VerticalSublayout-N", the hub's career column
//   "VerticalSublayout-Career", so every tile has a path of its own. Event tiles (`event_tiles.h`)
//   are a second component per event type ("EventTile-<TYPE>"): active, locked or loading from the
//   current car's events, with info lines, countdowns and reloads. Feature tiles
//   (`feature_tiles.h`) and side panels (`side_panels.h`) follow the same Init/UpdateTile calls.
//   Columns lean with the plates: a lower tile sits tan 12° of its offset to the left.
// - `LobbyManager` (`lobby_manager.h`) is the popup queue, run after every lobby sync once the
//   loading overlay is gone and no tutorial runs (`LobbyScreen::TryStartTutorial` tries the lobby's
//   tutorials in their order first): a chain of close callbacks, at most one pending popup per
//   visit (the server's information popup among them; the new car's top prize once per event
//   through `SuperBoxController`; every `JoinTeamPopupPerRaceCount` races counted towards the
//   join-team offer). Rewards, the subscriptions' daily bonus among them, go through the
//   multi-reward popup; a result that cannot be shown now stays on the profile for later.
// - The crew icons of the navigation bar ("Navigation/Roles") are a `LobbyCrewPanel` of the screen;
//   pages may carry their own. The seasons page's strip (`LobbySeasonLeaderboardTile`) runs the
//   season's top five past in a `RunningLine`. The hub's round gift button ("Hub/Button-FreeGift",
//   `LobbyFreeGift`) opens `FreeGiftScreen`; it is hidden where the platform shows no videos and
//   its tweens play while one of that screen's videos is loaded.
// - The server's information popup (`server_info_popup.h`) lays two or more pages side by side in a
//   `ScrollSnapRect` ("Pages/Content/Page-<n>"), whose page buttons light their "Highlight"; a
//   single page is shown in place with the scroll switched off. It refuses a document it cannot
//   read whole (bad XML, a localized text without one item per language, a picture path outside the
//   game's pictures); each page's button is an `InfoPopupConfigurationPageButton`
//   (`info_popup_page_button.h`): a table gives every type its default label and lock, a locked
//   target turns the button into a close button, and the lobby types close the popup and then
//   scroll the open lobby to their page. Screens that are not in the game yet say so on the ticker.
// - `tests/lobby/lobby_tiles_test.cpp` opens the lobby over the offline world and writes each
//   page's picture to `build/<preset>/lobby_<page>.png`.
