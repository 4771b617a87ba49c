#include "lobby/lobby_screen.h"

#include <algorithm>

#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "lobby/lobby_manager.h"
#include "net/lobby_requests_manager.h"
#include "social/tickers/tickers_manager.h"
#include "ui/alert.h"
#include "ui/canvas_input_module.h"
#include "ui/loading.h"
#include "ui/localization.h"
#include "ui/ticker.h"
#include "ui/top_panel.h"
#include "upgrades/tuning/suspension_manager.h"
#include "wire/LobbySyncResponse.h"

REFLECT(LobbyScreen, ScreenController, FIELD(pagesRoot), FIELD(storePageButton),
        FIELD(racePageButton), FIELD(garagePageButton), FIELD(navigationBar),
        FIELD(raceNotificationGO), FIELD(raceNotificationLabel), FIELD(storeNotificationGO),
        FIELD(garageNotificationGO), FIELD(storeNotificationLabel), FIELD(garageNotificationLabel),
        METHOD(GoToPage), METHOD(OpenPremiumShop));

// --- LobbyScreen ---

int LobbyScreen::PageCount() const {
  SceneObject* root = pagesRoot.get();
  if (!root) return 0;
  int n = 0;
  for (const auto& child : root->Children()) {
    if (child->GetComponent<LobbyPage>()) ++n;
  }
  return n;
}

LobbyPage* LobbyScreen::PageAt(int position) const {
  SceneObject* root = pagesRoot.get();
  if (!root) return nullptr;
  int n = 0;
  for (const auto& child : root->Children()) {
    LobbyPage* page = child->GetComponent<LobbyPage>();
    if (!page) continue;
    if (n++ == position) return page;
  }
  return nullptr;
}

int LobbyScreen::Clamp(int position) const {
  int count = PageCount();
  if (count == 0) return 0;
  return std::clamp(position, 0, count - 1);
}

LobbyPage* LobbyScreen::GetLobbyPage(LobbyPageType type) const {
  for (int i = 0, n = PageCount(); i < n; ++i) {
    if (LobbyPage* page = PageAt(i); page && page->pageType == type) return page;
  }
  return nullptr;
}

LobbyPageType LobbyScreen::CurrentLobbyPageType() const {
  LobbyPage* page = PageAt(activePage_);
  return page ? page->pageType : LobbyPageType::Home;
}

bool LobbyScreen::IsHomeReturnPage(int position) const {
  LobbyPage* page = PageAt(Clamp(position));
  return page &&
         (page->pageType == LobbyPageType::Seasons || page->pageType == LobbyPageType::Career);
}

void LobbyScreen::GoToPage(int position) {
  // TODO(ScrollSnapRect): scroll to the page and snap when it arrives; until the paged
  // scroll exists the lobby switches pages at once.
  position = Clamp(position);
  RefreshLobbyChrome(position, true);
  Snap(position);
}

void LobbyScreen::GoToPageByType(LobbyPageType type) {
  for (int i = 0, n = PageCount(); i < n; ++i) {
    if (PageAt(i)->pageType == type) {
      GoToPage(i);
      return;
    }
  }
  Log::Error(Format("[LobbyScreen] No lobby page found for page type '{0}'.",
                    std::string(EnumName(type))));
}

void LobbyScreen::Snap(int position) {
  activePage_ = position;
  if (settings) settings->LastLobbyPageIndex = position;
  for (int i = 0, n = PageCount(); i < n; ++i) {
    if (LobbyPage* page = PageAt(i)) page->GameObject()->SetActive(i == position);
  }
  if (LobbyPage* page = PageAt(position)) {
    page->UpdatePage();
    SelectOnPage(page);
  }
  RefreshLobbyChrome(position, true);
  // TODO(TutorialsManager): try the first due tutorial here.
  OnPageChanged.Fire();
}

void LobbyScreen::SelectOnPage(LobbyPage* page) {
  // Keys and pads carry on from the page's first tile; a selection left on a page that is
  // gone would strand them.
  std::vector<UiSelectable*> controls = page->GameObject()->GetComponentsInChildren<UiSelectable>();
  if (controls.empty()) return;
  SelectedItem = controls.front()->GameObject();
  CanvasInputModule* input = uiManager->InputModule();
  if (!input) return;
  SceneObject* selected = input->Selected();
  if (selected && !selected->ActiveInHierarchy()) input->SetSelected(SelectedItem.get());
}

void LobbyScreen::RefreshLobbyChrome(int position, bool refreshTopPanel) {
  bool homeReturn = IsHomeReturnPage(position);
  customBackButtonIcon = homeReturn ? std::string() : profileBackButtonIcon_;
  if (SceneObject* bar = navigationBar.get()) bar->SetActive(!homeReturn);
  if (refreshTopPanel) {
    if (TopPanel* top = uiManager->GetTopPanel()) top->RefreshBackButton();
  }
  const std::pair<UiButton*, int> buttons[] = {{storePageButton.get(), StorePageIndex},
                                               {racePageButton.get(), RacePageIndex},
                                               {garagePageButton.get(), GaragePageIndex}};
  for (auto [button, index] : buttons) {
    if (!button) continue;
    if (auto* styled = button->GameObject()->GetComponent<UiStyled>()) {
      styled->SetState(index == position ? "selected" : "");
    }
  }
}

void LobbyScreen::OnAwake() {
  const std::pair<UiButton*, int> buttons[] = {{storePageButton.get(), StorePageIndex},
                                               {racePageButton.get(), RacePageIndex},
                                               {garagePageButton.get(), GaragePageIndex}};
  for (auto [button, index] : buttons) {
    if (!button) continue;
    int to = index;
    button->clicked += {this, [this, to] { GoToPage(to); }};
  }
  profileBackButtonIcon_ = customBackButtonIcon;
  int start = settings ? settings->LastLobbyPageIndex : RacePageIndex;
  start = Clamp(std::max(start, RacePageIndex));
  activePage_ = start;
  for (int i = 0, n = PageCount(); i < n; ++i) {
    if (LobbyPage* page = PageAt(i)) page->GameObject()->SetActive(i == start);
  }
  RefreshLobbyChrome(start, false);
}

void LobbyScreen::OnStart() {
  // TODO(PlayerManager): check the profile's cars and repair a profile without them by a
  // full sync before the lobby synchronises.
  SyncLobby();
  if (raceNotificationGO) raceNotificationGO->SetActive(false);
}

// The lobby sync and the current car's events answer in either order; the pages are
// initialised once, after the second.
void LobbyScreen::SyncLobby() {
  lobbyRequestsManager->LobbySync({{this,
                                    [this](Ptr<wire::LobbySyncResponse> answer) {
                                      lastSync_ = answer;
                                      lobbySyncCompleted_ = true;
                                      InitLobby();
                                    }}},
                                  {});
  gameEventManager->LoadEventsForCurrentCar({{this, [this] {
                                                gameEventManager->CheckAndResetPrepares();
                                                eventSyncCompleted_ = true;
                                                InitLobby();
                                              }}});
}

void LobbyScreen::InitLobby() {
  if (initCompleted_ || !lobbySyncCompleted_ || !eventSyncCompleted_) return;
  for (int i = 0, n = PageCount(); i < n; ++i) {
    if (LobbyPage* page = PageAt(i)) page->InitPage();
  }
  UpdateLobby();
  initCompleted_ = true;
  DependencyInjector::Resolve<SuspensionManager>()->UpdateInventory();
  // TODO(NotificationManager): reset the badge counter.
}

void LobbyScreen::UpdateLobby() {
  if (!GameObject() || !GameObject()->ActiveInHierarchy()) return;
  if (LobbyPage* page = PageAt(activePage_)) page->UpdatePage();
  // Nothing waits before the tickers service exists.
  if (DependencyInjector::Has<TickersManager>())
    DependencyInjector::Resolve<TickersManager>()->CheckAndShowNextTicker();
  RefreshRaceNotification();
  // TODO(TutorialsManager): try the lobby's tutorials first; the popups wait while one runs.
  // The popups wait until the loading overlay is gone.
  if (uiManager->IsLoadingShown()) {
    if (Loading* loading = uiManager->GetLoading(); loading && !waitingForLoading_) {
      waitingForLoading_ = true;
      loading->OnEachHide += {this, [this] {
                                if (!waitingForLoading_) return;
                                waitingForLoading_ = false;
                                if (lobbyManager) lobbyManager->ShowPopups(lastSync_);
                              }};
    }
    return;
  }
  if (lobbyManager) lobbyManager->ShowPopups(lastSync_);
}

void LobbyScreen::RefreshRaceNotification() {
  SceneObject* badge = raceNotificationGO.get();
  if (!badge) return;
  auto* home = dynamic_cast<LobbyPageHome*>(GetLobbyPage(LobbyPageType::Home));
  int count = home ? home->CountUnlockedEvents() : 0;
  badge->SetActive(count > 0);
  if (UiText* label = raceNotificationLabel.get()) label->SetText(Format("{0:0}", count));
}

void LobbyScreen::OpenPremiumShop() {
  // TODO(UpgradeFunnelAnalytics): the chest tutorial's shop step while it runs.
  for (const char* open :
       {"ShopScrollMainScreen", "ProductListPopup", "SubscriptionPopup", "SubscriptionsPopup"}) {
    const TypeInfo* type = TypeInfo::Find(open);
    if (type && uiManager->GetScreen(*type)) return;
  }
  // TODO(ShopScrollMainScreen): open the shop scrolled to its element "Free".
  LobbyTile::OpenScreenByName("ShopScrollMainScreen");
}

void LobbyScreen::OnShow() {
  if (wasAlreadyShown_) {
    // TODO(TutorialsManager): try the first due tutorial before the sync.
    lobbyRequestsManager->LobbySync({{this,
                                      [this](Ptr<wire::LobbySyncResponse> answer) {
                                        lastSync_ = answer;
                                        UpdateLobby();
                                      }}},
                                    {});
  }
  wasAlreadyShown_ = true;
}

void LobbyScreen::OnClose() {
  for (int i = 0, n = PageCount(); i < n; ++i) {
    if (LobbyPage* page = PageAt(i)) page->OnLobbyPageDestroyed();
  }
}

void LobbyScreen::OnBackPressed() {
  if (IsHomeReturnPage()) {
    GoToPageByType(LobbyPageType::Home);
    return;
  }
  // TODO(ProfileScreen): open the profile screen on its Profile tab; until it exists the
  // player is told so.
  LobbyTile::ShowNotYetOpen();
}

void LobbyScreen::OnHardwareBackPressed() {
  if (!initCompleted_) return;
  if (activePage_ != RacePageIndex) {
    OnBackPressed();
    return;
  }
  if (Alert* alert = uiManager->GetAlert()) {
    Callback<> quit{{this, [] {
                       if (Runtime* rt = Runtime::Current()) rt->Quit();
                     }}};
    alert->Confirm("labelConfirmExit", "labelExit", quit, "cancel", {});
  }
}
