#include "lobby/lobby_screen.h"

#include "lobby/lobby_help_panel.h"

#include "player/settings.h"
#include "social/profile/profile_screen.h"

#include <algorithm>
#include <utility>

#include "ads/ad_gem_manager.h"
#include "core/application_event_dispatcher.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "events/holiday_manager.h"
#include "firstrun/informing_screen.h"
#include "firstrun/player_manager.h"
#include "lobby/lobby_manager.h"
#include "lobby/lobby_requests_manager.h"
#include "lobby/offline_leaving.h"
#include "lobby/side_panels.h"
#include "lobby/top_panel.h"
#include "player/cross_session_data.h"
#include "player/notification_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/team_chat.h"
#include "player/session.h"
#include "race/modes/race_career.h"
#include "rewards/race_pass/race_pass_helper.h"
#include "services/analytics/data_science_analytics.h"
#include "services/analytics/firebase_analytics_manager.h"
#include "services/analytics/funnel_analytics.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "social/mail/internal_mail_notif_button.h"
#include "social/mail/internal_mailbox_helper.h"
#include "social/tickers/tickers_manager.h"
#include "teams/screens/team_chat_screen.h"
#include "teams/teams_manager.h"
#include "tutorial/tutorials_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/canvas/scroll_snap_rect.h"
#include "ui/screens/alert.h"
#include "ui/screens/input_lock.h"
#include "ui/screens/loading.h"
#include "ui/screens/screen_below_in_sight.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/ticker.h"
#include "upgrades/crew/crew_manager.h"
#include "upgrades/model/upgrades_helper.h"
#include "upgrades/tuning/suspension_manager.h"
#include "wire/Career.h"
#include "wire/LobbySyncResponse.h"
#include "wire/RacePassConfig.h"
#include "wire/TutorialType.h"
#include "wire/UpgradeCategory.h"

REFLECT(LobbyScreen, ScreenController, FIELD(pagesRoot), FIELD(scrollSnapRect),
        FIELD(storePageButton), FIELD(racePageButton), FIELD(garagePageButton),
        FIELD(eventPageButton), FIELD(navigationBar), OPTIONAL(recommendationTag_garage),
        FIELD(crewPanel), FIELD(raceNotificationGO), FIELD(raceNotificationLabel), FIELD(helpPanel),
        METHOD(GoToPage), METHOD(GoToStorePage), METHOD(GoToRacePage), METHOD(GoToGaragePage),
        METHOD(OpenPremiumShop), METHOD(Chat));
template const TypeInfo& ScreenType<LobbyScreen>();

namespace {

// The control the player left the lobby by, with the keys or the mouse. A feature of its own
// scene (the garage) brings the lobby back as a new screen, whose keys then start from that tile
// again, not from the page's first choice. It belongs to the client state it was noted with, and to
// the page it stood on.
struct LeftBy {
  Ref<Settings> settings;
  int page = -1;
  std::string path;  // from the screen's own object
};
LeftBy g_leftBy;

void NoteKeyChoice(LobbyScreen& lobby, Settings* settings, int page) {
  CanvasInputModule* input = lobby.uiManager ? lobby.uiManager->InputModule() : nullptr;
  // A tile pressed by the mouse is chosen too: a player who comes back on the keys starts there.
  if (!input) {
    g_leftBy = {};
    return;
  }
  // The path of a control below the lobby, or empty.
  auto pathOf = [&lobby](SceneObject* o) {
    std::string path;
    for (; o && o != lobby.GameObject(); o = o->Parent())
      path = path.empty() ? o->Name() : o->Name() + "/" + path;
    return o ? path : std::string();
  };
  // A screen over the lobby as its scene goes (the briefing a race leaves from) holds the keys
  // on a control of its own: the lobby's choice is the one noted when that screen covered it,
  // the tile that opened it.
  std::string path = pathOf(input->Selected());
  if (path.empty()) path = pathOf(lobby.SelectedItem.get());
  if (!path.empty()) g_leftBy = {settings, page, path};
}

void TakeBackKeyChoice(LobbyScreen& lobby, Settings* settings, int page) {
  LeftBy left = std::exchange(g_leftBy, {});
  if (!settings || left.settings.get() != settings || left.page != page) return;
  SceneObject* again = lobby.GameObject()->Find(left.path);
  auto* control = again ? again->GetComponent<UiSelectable>() : nullptr;
  if (control && control->Interactable() && again->ActiveInHierarchy()) lobby.SelectedItem = again;
}

}  // namespace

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
    if (LobbyPage* page = PageAt(i); page && page->PageType() == type) return page;
  }
  return nullptr;
}

UiButton* LobbyScreen::EventPageButton() const {
  return eventPageButton.get();
}

EventTile* LobbyScreen::GetEventTile(LobbyPageType pageType, wire::EventType type) const {
  LobbyPage* page = GetLobbyPage(pageType);
  return page ? page->GetEventTile(type) : nullptr;
}

LobbyPageType LobbyScreen::CurrentLobbyPageType() const {
  LobbyPage* page = PageAt(activePage_);
  return page ? page->PageType() : LobbyPageType::Home;
}

bool LobbyScreen::IsHomeReturnPage(int position) const {
  LobbyPage* page = PageAt(Clamp(position));
  // The drift school is reached from the hub's tile like the event pages, so back leaves it
  // for the hub as well.
  return page &&
         (page->PageType() == LobbyPageType::Seasons || page->PageType() == LobbyPageType::Career ||
          page->PageType() == LobbyPageType::Hardcore);
}

void LobbyScreen::GoToPage(int position) {
  position = Clamp(position);
  RefreshLobbyChrome(position, true);
  // The live scroll glides there and the snap follows when it arrives; before the pages are
  // initialised (or without a scroll) the page changes at once, and the scroll starts on it.
  ScrollSnapRect* scroll = scrollSnapRect.get();
  if (scroll && initCompleted_ && scroll->PagesCount() > 0) {
    scroll->GoToPage(position);
    // The page is in view (and its tiles take presses) while the scroll glides there.
    if (LobbyPage* page = PageAt(position)) page->UpdatePage();
    return;
  }
  if (scroll) scroll->startingPage = position;
  Snap(position);
}

void LobbyScreen::GoToPageByType(LobbyPageType type) {
  for (int i = 0, n = PageCount(); i < n; ++i) {
    if (PageAt(i)->PageType() == type) {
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
  if (initCompleted_) TryStartTutorial();
  RefreshGarageRecommendation();
  RefreshRaceNotification();
  OnPageChanged.Fire();
}

void LobbyScreen::SelectOnPage(LobbyPage* page) {
  // Keys and pads carry on from the page's first tile; a selection left on a page that is
  // gone would strand them. Back on the hub from an event page they stand on its tile instead.
  std::vector<UiSelectable*> controls = page->GameObject()->GetComponentsInChildren<UiSelectable>();
  if (controls.empty()) return;
  SelectedItem = controls.front()->GameObject();
  bool backOnOpener = false;
  if (std::optional<LobbyPageType> left = std::exchange(returningFrom_, std::nullopt);
      left && page->PageType() == LobbyPageType::Home) {
    const std::string name(EnumName(*left));
    for (LobbyTile* tile : page->GameObject()->GetComponentsInChildren<LobbyTile>()) {
      auto* control = tile->GetComponent<UiSelectable>();
      if (tile->page == name && control && control->Interactable()) {
        SelectedItem = tile->GameObject();
        backOnOpener = true;
        break;
      }
    }
  }
  CanvasInputModule* input = uiManager->InputModule();
  if (!input) return;
  // The glide there deactivates the page left, which may have dropped the selection already.
  // Keys gone up to the shared top bar on the event page (its back button) come down to the
  // tile too.
  SceneObject* selected = input->Selected();
  bool outside = true;
  for (SceneObject* o = selected; o && outside; o = o->Parent()) outside = o != GameObject();
  if (!selected || !selected->ActiveInHierarchy() || (backOnOpener && outside))
    input->SetSelected(SelectedItem.get());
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
      // The page's button keeps its look while keys or the pointer pass over it and on.
      std::string look = index == position ? "selected" : "";
      styled->SetRestState(look);
      // The one the keys stand on keeps its ring over that look, or they would be lost to sight.
      CanvasInputModule* input = uiManager->InputModule();
      bool keysOn = input && input->KeysInUse() && button->IsSelected();
      styled->SetState(keysOn ? (look.empty() ? "focus" : look + "+focus") : look);
    }
  }
}

void LobbyScreen::OnAwake() {
  // The store's and the garage's badges sit on their navigation buttons.
  const std::pair<UiButton*, LobbyPageType> badges[] = {
      {storePageButton.get(), LobbyPageType::Store},
      {garagePageButton.get(), LobbyPageType::Garage}};
  for (auto [button, type] : badges) {
    LobbyPage* page = GetLobbyPage(type);
    SceneObject* badge = button ? button->GameObject()->Find("Badge") : nullptr;
    if (!page || !badge || page->pageButtonNewMarkGO) continue;
    page->pageButtonNewMarkGO = badge;
    if (SceneObject* label = badge->Find("Label"))
      page->pageButtonNewMarkLabel = label->GetComponent<UiText>();
  }
  profileBackButtonIcon_ = customBackButtonIcon;
  // The keys' choice is named once the pages are set up from the sync: a lobby shown before its
  // answer came (back from a race, on a slow line) would put them on a tile of the template,
  // which a screen opened over it then remembers as where the player stood.
  SelectedItem = nullptr;
  DependencyInjector::Resolve<HolidayManager>()->Init();
  int start = settings ? settings->LastLobbyPageIndex : RacePageIndex;
  start = Clamp(std::max(start, RacePageIndex));
  activePage_ = start;
  for (int i = 0, n = PageCount(); i < n; ++i) {
    if (LobbyPage* page = PageAt(i)) page->GameObject()->SetActive(i == start);
  }
  // The pages neither scroll nor snap before they are initialised.
  if (ScrollSnapRect* scroll = scrollSnapRect.get()) {
    scroll->startingPage = start;
    scroll->SetEnabled(false);
    if (auto* view = scroll->GetComponent<UiScrollRect>()) view->SetEnabled(false);
  }
  RefreshLobbyChrome(start, false);
}

void LobbyScreen::OnStart() {
  if (raceNotificationGO) raceNotificationGO->SetActive(false);
  // In sight before its pages are set up (at the start, or loaded anew on the way back from a
  // race, before the sync answered on a slow line), the lobby would show a hub without its
  // tiles, scrolled off its page: a lobby whose template keeps the scene's loading overlay stays
  // covered until the pages are set up, also where a screen shown with it took the overlay down.
  if (!initCompleted_ && !hideLoadingScreen) StartRoutine(CoverUntilInit());
  // The personal car discounts are asked for anew at every start, before the cars are looked at.
  DependencyInjector::Resolve<PlayerManager>()->GetMlCarDiscounts();
  CheckValidProfileCars();
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->OnCarSwitched +=
      {this, &LobbyScreen::OnCarSwitched};
  RefreshGarageRecommendation();
}

void LobbyScreen::OnCarSwitched(const Ptr<PlayerCar>&) {
  carSwitched_ = true;
}

void LobbyScreen::Update() {
  // The pages follow a swipe only while the UI takes input and no tutorial leads the way.
  ScrollSnapRect* scroll = scrollSnapRect.get();
  UiScrollRect* view = scroll ? scroll->GetComponent<UiScrollRect>() : nullptr;
  if (!view || !initCompleted_) return;
  bool draggable = uiManager && uiManager->IsInputEnabled() && !TutorialRunning();
  if (view->Enabled() != draggable) view->SetEnabled(draggable);
  // A team member's chat is looked at now and then, and the chat button counts its new lines.
  Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  Ptr<TeamChat> chat = profile ? profile->TeamChat : nullptr;
  if (!Shown() || chatRefreshing_ || !chat || !profile->IsInTeam() ||
      !chat->ShouldRefreshNotOnChatScreen())
    return;
  chatRefreshing_ = true;
  chat->TryRefreshChat(*DependencyInjector::Resolve<TeamsManager>(),
                       {{this, [this](bool) {
                           chatRefreshing_ = false;
                           if (TopPanel* top = uiManager->GetTopPanel()) top->UpdatePanel(this);
                         }}});
}

bool LobbyScreen::HasTopPanelCustomButton() const {
  Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  return profile && profile->IsInTeam();
}

int LobbyScreen::TopPanelCustomButtonNotificationCount() const {
  Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  return profile && profile->TeamChat ? profile->TeamChat->NewMessagesCount() : 0;
}

void LobbyScreen::Chat() {
  uiManager->Open<TeamChatScreen>();
}

// A profile without cars, or without a current one, is repaired by a full sync first.
void LobbyScreen::CheckValidProfileCars() {
  Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  Ptr<PlayerCars> cars = profile ? profile->PlayerCars : nullptr;
  Ptr<PlayerCar> current = cars ? cars->CurrentCar() : nullptr;
  if (profile && cars && current) {
    SyncLobby();
    return;
  }
  std::string text = Format(
      "Bad profile in lobby screen. Player Cars == null {0}, player cars count {1}. Current car "
      "== null {2}",
      cars ? "False" : "True", cars ? cars->Count() : 0, current ? "False" : "True");
  DependencyInjector::Resolve<DataScienceAnalytics>()->LogError(text, "");
  DependencyInjector::Resolve<PlayerManager>()->Sync({{this, [this] { SyncLobby(); }}}, {});
}

// The lobby sync and the current car's events answer in either order; the pages are
// initialised once, after the second.
void LobbyScreen::SyncLobby() {
  lobbyRequestsManager->LobbySync({{this,
                                    [this](Ptr<wire::LobbySyncResponse> answer) {
                                      lastSync_ = answer;
                                      if (lobbyManager) lobbyManager->HoldLeaguePrizes(answer);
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
  if (LobbyCrewPanel* crew = crewPanel.get()) crew->Init();
  for (int i = 0, n = PageCount(); i < n; ++i) {
    if (LobbyPage* page = PageAt(i)) page->InitPage();
  }
  TakeBackKeyChoice(*this, settings.get(), activePage_);
  // Set up in turn, the hub names its career tile even when the lobby opens on another page
  // (back from a race of the events page): the keys take a tile of the page in sight instead.
  if (SceneObject* named = SelectedItem.get(); !named || !named->ActiveInHierarchy())
    if (LobbyPage* page = PageAt(activePage_)) SelectOnPage(page);
  // Shown and on top already, the lobby puts the keys on that choice now. A control of the
  // lobby that they took before its pages were built (the first tile its template holds, given
  // them while the scene's overlay was down for a moment) was no choice of the player's: it
  // gives way too.
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  SceneObject* chosen = input ? input->Selected() : nullptr;
  SceneObject* choice = SelectedItem.get();
  auto standIn = [this](SceneObject* o) {
    for (; o; o = o->Parent())
      if (o == GameObject()) return true;
    return false;
  };
  if (input && input->KeysInUse() && Shown() && uiManager->ActiveScreen() == this && choice &&
      choice->ActiveInHierarchy() && (!chosen || !chosen->ActiveInHierarchy() || standIn(chosen)))
    input->SetSelected(choice);
  // The overlay the lobby raised itself comes down now, even while a screen over the lobby
  // keeps its popups waiting.
  if (coveredUntilInit_) {
    coveredUntilInit_ = false;
    Loading* loading = uiManager->GetLoading();
    if (loading && uiManager->IsLoadingShown() && !loading->Hiding()) loading->Hide();
  }
  UpdateLobby();
  initCompleted_ = true;
  // Set up, the lobby takes the overlay down as it shows, as any screen does.
  hideLoadingScreen = true;
  if (ScrollSnapRect* scroll = scrollSnapRect.get()) {
    scroll->SetEnabled(true);
    if (auto* view = scroll->GetComponent<UiScrollRect>()) view->SetEnabled(true);
    scroll->OnSnap += {this, [this] {
                         if (ScrollSnapRect* s = scrollSnapRect.get()) Snap(s->CurrentPage());
                       }};
  }
  DependencyInjector::Resolve<SuspensionManager>()->UpdateInventory();
  DependencyInjector::Resolve<NotificationManager>()->ResetBadgeCounter();
}

void LobbyScreen::UpdateLobby() {
  // A lobby hidden under a popup is still drawn there, but waits as a hidden one does.
  if (!GameObject() || !GameObject()->ActiveInHierarchy() || screen_in_sight::Kept(this)) return;
  if (TopPanel* panel = uiManager->GetTopPanel<TopPanel>(); panel && panel->mailButton)
    panel->mailButton->Init(DependencyInjector::Resolve<InternalMailboxHelper>()->NewMailsCount());
  if (LobbyPage* page = PageAt(activePage_)) page->UpdatePage();
  // The STORE button's badge stays in sight from every page, and the store's free gifts can be
  // taken from the hub.
  if (auto* store = GetPage<LobbyPageStore>(); store && store != PageAt(activePage_))
    store->RefreshMarks();
  if (LobbyCrewPanel* crew = crewPanel.get()) crew->UpdateCrew();
  // Nothing waits before the tickers service exists.
  if (DependencyInjector::Has<TickersManager>())
    DependencyInjector::Resolve<TickersManager>()->CheckAndShowNextTicker();
  RefreshRaceNotification();
  // The popups wait until the loading overlay is gone. The lobby takes it down itself once the
  // frames have settled: an overlay that nobody else hides would keep the popups away, and the
  // lobby out of reach, for good.
  if (uiManager->IsLoadingShown()) {
    if (!waitingForLoading_) {
      waitingForLoading_ = true;
      StartRoutine(PopupsAfterLoading());
    }
    return;
  }
  ShowPopups();
}

namespace {

// Gives the lock back however the routine holding it ends, the lobby's close included.
struct HeldInput {
  Ptr<InputLock> lock;
  ~HeldInput() {
    if (lock) lock->Unlock();
  }
};

}  // namespace

Routine LobbyScreen::CoverUntilInit() {
  // Whatever takes the scene's overlay down (a screen shown with the lobby), the lobby on top
  // stays covered while it waits for its sync.
  while (!initCompleted_) {
    Loading* loading = uiManager->GetLoading();
    const bool inSight = uiManager->ActiveScreen() == this && GameObject()->ActiveInHierarchy() &&
                         (GetState() == State::SHOWING || GetState() == State::SHOWN);
    if (loading && inSight && (!uiManager->IsLoadingShown() || loading->Hiding())) {
      loading->ShowDefault();
      coveredUntilInit_ = true;
    }
    co_await NextFrame{};
  }
}

Routine LobbyScreen::PopupsAfterLoading() {
  // An overlay already on its way out (the lobby's own showing hides one) is only waited for.
  Loading* loading = uiManager->GetLoading();
  if (loading && !loading->Hiding()) {
    {
      // The input waits with the popups until the end of the second frame from now.
      HeldInput held{uiManager->LockInput()};
      co_await EndOfFrame{};
      co_await EndOfFrame{};
    }
    loading = uiManager->GetLoading();
    if (loading && uiManager->IsLoadingShown() && !loading->Hiding()) loading->Hide();
  }
  co_await WaitUntil{[this] { return !uiManager->IsLoadingShown(); }};
  waitingForLoading_ = false;
  ShowPopups();
}

void LobbyScreen::ShowPopups() {
  // An answer that came while the lobby itself still fades in waits for it to be up: the queue
  // skips its steps while the top screen animates.
  if (Animating()) {
    if (!waitingForShown_) {
      waitingForShown_ = true;
      OnShown += {this, [this] {
                    waitingForShown_ = false;
                    ShowPopups();
                  }};
    }
    return;
  }
  // The offline notice comes first and alone: the lobby's tutorials and popups wait for it.
  if (OfflineLeaving::ShowStartNoticeOnce()) {
    if (Alert* alert = uiManager->GetAlert()) alert->OnClosed += {this, [this] { ShowPopups(); }};
    return;
  }
  ScenesFunnelAnalytics::SendLobbyOpened();
  TryStartTutorial();
  Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  if (TutorialRunning() || goingHomeForTutorial_) {
    // No popup comes while a tutorial has the lobby: neither one that counts a league prize in.
    if (lobbyManager) lobbyManager->ReleaseLeaguePrizes();
    // The race pass's announcement counts as seen while a tutorial has the lobby.
    auto passes = DependencyInjector::Resolve<RacePass::RacePassHelper>();
    if (profile && profile->CrossSessionData && passes->RacePassConfig())
      profile->CrossSessionData->SetAnnouncingRacePassShownId(passes->RacePassConfig()->SeasonId());
    return;
  }
  if (profile && profile->Session && profile->Session->NeedToShowInfoAfterUpgradeCarTutorial) {
    profile->Session->NeedToShowInfoAfterUpgradeCarTutorial = false;
    if (auto* informing = uiManager->Open<InformingScreen>()) {
      informing->Init(Localize("TutorialUpgradesHeader_1"), Localize("TutorialUpgradesBody_2"),
                      {{this, [] { UpgradeFunnelAnalytics::SendUpgradeInfoContinue(); }}});
    }
  }
  // The queue does nothing while the informing screen above is still coming up.
  if (lobbyManager) lobbyManager->ShowPopups(lastSync_);
}

bool LobbyScreen::TutorialRunning() const {
  auto tutorials = DependencyInjector::Resolve<TutorialsManager>();
  return tutorials->IsTutorialActive() && !tutorials->IsPaused();
}

// The lobby's tutorials in their order: the first that starts ends the search.
void LobbyScreen::TryStartTutorial() {
  goingHomeForTutorial_ = false;
  if (TutorialRunning()) return;
  using TT = wire::TutorialType;
  auto tutorials = DependencyInjector::Resolve<TutorialsManager>();
  Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  if (!profile) return;
  auto start = [&](TT type, int32_t stage) { return tutorials->StartTutorial(type, stage); };
  // A tutorial of the hub starts once the hub is shown; another page scrolls home first.
  auto startFromHome = [&](TT type) {
    if (!tutorials->IsTutorialActive() && tutorials->CanStartTutorial(type) &&
        CurrentLobbyPageType() != LobbyPageType::Home) {
      goingHomeForTutorial_ = true;
      GoToPageByType(LobbyPageType::Home);
      return true;
    }
    return start(type, 0);
  };
  Ptr<wire::Career> career = profile->Career;
  if (career && career->CurrentStageNr() == FirstCareerStageIndex &&
      career->CurrentRaceNr() == FirstCareerRaceIndex && start(TT::FIRST_CAREER_RACE, 0))
    return;
  Ptr<PlayerCar> car = profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  bool nitroDone = tutorials->IsTutorialCompleted(TT::UPGRADE_NITRO);
  Ptr<UpgradesHelper::ActiveMap> nitro =
      car ? UpgradesHelper::GetActiveUpgrades(*car, wire::UpgradeCategory::NITRO) : nullptr;
  bool hasNitro = nitro && nitro->Count() > 0;
  if (!nitroDone && hasNitro) {
    // Installed without the tutorial: it has nothing left to teach.
    tutorials->EndTutorial(TT::UPGRADE_NITRO, {});
  } else if (start(TT::UPGRADE_NITRO, car && UpgradesHelper::HasNitroUpgrade(car->CarId())
                                          ? StartingStageForInstallingNitro
                                          : StartingStageForUpgradeNitro)) {
    return;
  }
  if (start(TT::CAR_SERIES, 0)) return;
  if (startFromHome(TT::UPGRADE_CAR)) return;
  if (start(TT::FIRST_SWITCH_CAR, 0)) return;
  if (startFromHome(TT::RTB_EVENT)) return;
  if (start(TT::RACER, IsActivePage<LobbyPageHome>() ? 1 : 0)) return;
  if (start(TT::UNDERGROUND_TOURNAMENT, StartingStageForUnderground)) return;
  bool homeReturn = IsHomeReturnPage();
  int32_t passStage = !homeReturn && IsActivePage<LobbyPageStore>()
                          ? FirstRacePassPrizeOpenButtonStage
                          : FirstRacePassPrizeStoreNavStage;
  if (start(TT::FIRST_RACE_PASS_PRIZE, passStage) && homeReturn) {
    GoToPageByType(LobbyPageType::Home);
  }
}

void LobbyScreen::RefreshGarageRecommendation() {
  SceneObject* tag = recommendationTag_garage.get();
  if (!tag) return;
  Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  int32_t blueprints =
      profile ? UpgradesHelper::CountPositiveBlueprintsForCurrentCar(profile.get()) : 0;
  tag->SetActive(RaceCareer::CareerRaceLostInARow >= 2 && blueprints >= 1);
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
  if (DependencyInjector::Resolve<TutorialsManager>()->IsTutorialActiveByType(
          wire::TutorialType::UPGRADE_NITRO))
    UpgradeFunnelAnalytics::SendChestTutorShopPressed();
  for (const char* open :
       {"ShopScrollMainScreen", "ProductListPopup", "SubscriptionPopup", "SubscriptionsPopup"}) {
    const TypeInfo* type = TypeInfo::Find(open);
    if (type && uiManager->GetScreen(*type)) return;
  }
  if (auto* shop = uiManager->Open<ShopScrollMainScreen>())
    shop->RequestOpenElement("Free", SnapList::SnapAlignment::MinBound, "");
}

void LobbyScreen::OnShow() {
  // A marked visit of the offer wall has its reward claimed.
  DependencyInjector::Resolve<AdGemManager>()->TryGetAdGemReward();
  DependencyInjector::Resolve<FirebaseAnalyticsManager>()->TrackTestEvent();
  if (wasAlreadyShown_) {
    TryStartTutorial();
    lobbyRequestsManager->LobbySync(
        {{this,
          [this](Ptr<wire::LobbySyncResponse> answer) {
            lastSync_ = answer;
            if (lobbyManager) lobbyManager->HoldLeaguePrizes(answer);
            // After a car switch the pages wait for that car's events.
            bool switched = carSwitched_;
            carSwitched_ = false;
            if (!switched) {
              UpdateLobby();
              return;
            }
            gameEventManager->ForceReloadEventsForCurrentCar({{this, [this] { UpdateLobby(); }}});
          }}},
        {});
  }
  wasAlreadyShown_ = true;
  // The crew's ready marks follow their rest and work while the lobby is shown.
  DependencyInjector::Resolve<CrewManager>()->UpdateMarks = true;
}

void LobbyScreen::GamepadNavigationHidden() {
  ScreenController::GamepadNavigationHidden();
  // The control that opens what now covers the lobby, chosen by the keys or pressed by the
  // mouse, is where the keys stand once the lobby shows again: shown by keys, it takes them at
  // once; by the mouse, the first key starts from it. One on the shared top bar counts too.
  // The bar has already set itself up for the screen that opens, and hidden the buttons it
  // shows over the lobby only (the mail): one of those counts though no longer in sight.
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  SceneObject* chosen = input ? input->Selected() : nullptr;
  auto* control = chosen ? chosen->GetComponent<UiSelectable>() : nullptr;
  if (!control || !control->Interactable()) return;
  TopPanel* bar = uiManager->GetTopPanel<TopPanel>();
  for (SceneObject* o = chosen; o; o = o->Parent()) {
    if ((o == GameObject() && chosen->ActiveInHierarchy()) || (bar && o == bar->GameObject())) {
      SelectedItem = chosen;
      return;
    }
  }
}

void LobbyScreen::OnHide() {
  DependencyInjector::Resolve<CrewManager>()->UpdateMarks = false;
  // A screen opened over the lobby (from the top bar) takes the help away with the lobby. The
  // bare lobby that error paths return to in tests has no help panel.
  if (helpPanel) helpPanel->Close();
}

void LobbyScreen::OpenHelp() {
  helpPanel->Open();
}

bool LobbyScreen::HelpOpen() const {
  return helpPanel->IsOpen();
}

void LobbyScreen::OnClose() {
  NoteKeyChoice(*this, settings.get(), activePage_);
  DependencyInjector::Resolve<CrewManager>()->UpdateMarks = false;
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->OnCarSwitched.RemoveOwner(this);
  waitingForLoading_ = false;
  if (LobbyCrewPanel* crew = crewPanel.get()) crew->OnCrewPanelDestroyed();
  for (int i = 0, n = PageCount(); i < n; ++i) {
    if (LobbyPage* page = PageAt(i)) page->OnLobbyPageDestroyed();
  }
}

void LobbyScreen::OnBackPressed() {
  if (HelpOpen()) {
    if (helpPanel) helpPanel->Close();
    return;
  }
  if (IsHomeReturnPage()) {
    returningFrom_ = CurrentLobbyPageType();
    GoToPageByType(LobbyPageType::Home);
    return;
  }
  ProfileScreen::Open(ProfileScreen::StartingTab::Profile);
}

void LobbyScreen::OnHardwareBackPressed() {
  if (!initCompleted_) return;
  if (HelpOpen()) {
    if (helpPanel) helpPanel->Close();
    return;
  }
  if (activePage_ != RacePageIndex) {
    OnBackPressed();
    return;
  }
  OfflineLeaving::AskToLeave();
}
