/*
 * Finds the on-screen controls that a tutorial stage should frame, and hands them to the caller
 * through a callback. A lookup starts in GetElements, which runs the action that the finder
 * registered for the stage. The action either answers at once or waits for a lobby page, an
 * animation, a delay or a polled condition, and then answers with elements or with nothing. One
 * lookup is live at a time: its callback, awaited objects and continuations are shared members
 * that Reset clears, and a ticket number stops coroutines left over from an earlier lookup. The
 * finders at the end add their stage tables and, where they need them, waits of their own.
 */
#include "tutorial/dynamic_elements.h"

#include <set>

#include "car_scene/garage/garage_environment.h"
#include "career/car_series_lists.h"
#include "career/car_series_screen.h"
#include "career/career_screen.h"
#include "career/career_tiles.h"
#include "cars/car_class_level_extensions.h"
#include "cars/garage/car_select_list_manager.h"
#include "cars/garage/car_select_screen.h"
#include "cars/tiles/car_tiles.h"
#include "core/application_event_dispatcher.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "events/underground/event_underground_opponents_screen.h"
#include "events/underground/event_underground_reward_screen.h"
#include "events/underground/event_underground_screen.h"
#include "lobby/event_tiles.h"
#include "lobby/lobby_pages.h"
#include "lobby/lobby_screen.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/drag_race_environment.h"
#include "race/drivers/drag_player_controller.h"
#include "race/hud/drag_hud.h"
#include "realtime/bets_controller.h"
#include "realtime/search_opponent_screen.h"
#include "rewards/crates/crate_views.h"
#include "rewards/race_pass/race_pass_screen.h"
#include "rewards/race_pass/race_pass_track.h"
#include "services/analytics/funnel_analytics.h"
#include "shop/products/product_tile_prizebox.h"
#include "shop/products/shop_scroll_lootboxes.h"
#include "shop/products/shop_scroll_prize_box.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "tutorial/tutorial_element.h"
#include "tutorial/tutorials_manager.h"
#include "ui/screens/ui_manager.h"
#include "upgrades/crew/crew_racer_screen.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "wire/CarClassTier.h"
#include "wire/CarSeries.h"
#include "wire/Career.h"
#include "wire/CareerStageInfo.h"
#include "wire/EventRestrictions.h"
#include "wire/EventType.h"

DynamicElements::DynamicElements(Ptr<ApplicationEventDispatcher> dispatcher)
    : dispatcher_(std::move(dispatcher)) {}

DynamicElements::~DynamicElements() = default;

template <class T>
T* DynamicElements::GetScreen() const {
  // Gives null both without a current screen and when the screen's object lacks the component, so
  // a stage that starts on an unexpected screen ends in an empty answer.
  return currentScreen_ ? currentScreen_->GetComponent<T>() : nullptr;
}

// Starts a lookup for one stage. A lookup still running is dropped and its callback is not fired.
// A stage number without an action, such as 0 in a table that starts at 1, is answered with
// nothing.
void DynamicElements::GetElements(SceneObject* screen, int32_t stage,
                                  TutorialElementsCallback callback) {
  // The table is filled at the first lookup and not in the constructor, where a derived class's
  // InitStageActions could not be reached yet. Its lambdas are kept for later lookups.
  if (stageActions_.empty()) InitStageActions();
  // Must come before the next two lines, because it clears the callback and the screen that they
  // set.
  Reset();
  callback_ = std::move(callback);
  currentScreen_ = screen;
  auto it = stageActions_.find(stage);
  if (it == stageActions_.end()) {
    AnswerNothing();
    return;
  }
  it->second();
}

// Ends the current lookup without answering it. It can be called at any time, also when nothing is
// being waited for.
void DynamicElements::Reset() {
  // Coroutines keep the ticket they started with. If one began with ticket 5 and this makes it 6,
  // it finds the mismatch when it wakes and ends without touching the new lookup.
  ++ticket_;
  callback_ = {};
  currentScreen_ = nullptr;
  // The handlers come off while the references still lead to their objects; clearing the
  // references first would leave the subscriptions behind.
  if (lobby_) lobby_->OnPageChanged -= {this, &DynamicElements::OnLobbyPageChanged};
  if (careerScreen_)
    careerScreen_->ShowingRacesAnimationEnded -= {this, &DynamicElements::OnRacesShown};
  if (reloadingTile_)
    reloadingTile_->EventReloaded -= {this, &DynamicElements::OnEventTileReloaded};
  lobby_ = nullptr;
  careerScreen_ = nullptr;
  reloadingTile_ = nullptr;
  pageThen_ = nullptr;
  racesThen_ = nullptr;
  delayThen_ = nullptr;
}

// Answers with a single element. A null element counts as nothing found, so finders can pass on
// the result of a search unchecked.
void DynamicElements::CallbackGotElements(TutorialElement* element) {
  if (!element) {
    AnswerNothing();
    return;
  }
  CallbackGotElements(TutorialElements{Ref<TutorialElement>(element)});
}

// Answers the lookup and ends it. The elements are read after the reset, so they must not live in
// a member that Reset clears.
void DynamicElements::CallbackGotElements(const TutorialElements& elements) {
  // The callback is taken out before Reset would clear it, and fired last: it may start the next
  // lookup at once, and a reset after that would wipe the new one.
  TutorialElementsCallback callback = std::move(callback_);
  Reset();
  callback.Fire(TutorialElementsAnswer(elements));
}

// Ends the lookup with an empty optional, which the caller can tell apart from an answer that
// carries elements. The order of steps is the same as for a found answer.
void DynamicElements::AnswerNothing() {
  TutorialElementsCallback callback = std::move(callback_);
  Reset();
  callback.Fire(std::nullopt);
}

// --- Waits ---

void DynamicElements::WithLobbyPage(LobbyPageType page, bool onlyThatPage,
                                    std::function<void(LobbyScreen&)> then) {
  LobbyScreen* lobby = GetScreen<LobbyScreen>();
  if (!lobby) {
    AnswerNothing();
    return;
  }
  // No event would come for a page that is already open, so the continuation runs straight away.
  if (lobby->CurrentLobbyPageType() == page) {
    then(*lobby);
    return;
  }
  // The stage before has the player press the page's button.
  lobby_ = lobby;
  pageThen_ = std::move(then);
  // The page is kept as a plain number and compared as one in OnLobbyPageChanged. It matters only
  // when onlyThatPage is set; otherwise the first page change of any kind continues the stage.
  wantedPageValue_ = static_cast<int32_t>(page);
  onlyWantedPage_ = onlyThatPage;
  lobby->OnPageChanged += {this, &DynamicElements::OnLobbyPageChanged};
}

void DynamicElements::OnLobbyPageChanged() {
  LobbyScreen* lobby = lobby_.get();
  if (!lobby) return;
  // A change to another page keeps the subscription, so the wait goes on until the wanted page
  // opens.
  if (onlyWantedPage_ && static_cast<int32_t>(lobby->CurrentLobbyPageType()) != wantedPageValue_)
    return;
  lobby->OnPageChanged -= {this, &DynamicElements::OnLobbyPageChanged};
  lobby_ = nullptr;
  // The continuation is moved to a local before it runs: it may answer, and the Reset in that
  // answer clears pageThen_, which would destroy the function while it is running.
  auto then = std::move(pageThen_);
  if (then) then(*lobby);
}

// Runs the continuation once the career screen's race tiles have finished their entrance. The flag
// covers an animation that ended before the stage began, the event one that is still to end.
void DynamicElements::WithCareerRaceList(std::function<void(CareerScreen&)> then) {
  CareerScreen* screen = GetScreen<CareerScreen>();
  if (!screen) {
    AnswerNothing();
    return;
  }
  if (screen->showingRacesAnimationEnded) {
    then(*screen);
    return;
  }
  careerScreen_ = screen;
  racesThen_ = std::move(then);
  screen->ShowingRacesAnimationEnded += {this, &DynamicElements::OnRacesShown};
}

void DynamicElements::OnRacesShown() {
  CareerScreen* screen = careerScreen_.get();
  if (!screen) return;
  screen->ShowingRacesAnimationEnded -= {this, &DynamicElements::OnRacesShown};
  careerScreen_ = nullptr;
  // Moved out first for the same reason as the page continuation: answering clears racesThen_.
  auto then = std::move(racesThen_);
  if (then) then(*screen);
}

// Runs the continuation once after the delay, unless the lookup has ended by then. There is one
// slot for it, so a stage can have only one delay pending. If the coroutine can't be started, the
// lookup is answered with nothing, so that the caller is not left waiting.
void DynamicElements::AfterSeconds(float seconds, std::function<void()> then) {
  delayThen_ = std::move(then);
  if (!dispatcher_ || !dispatcher_->StartCoroutine(Delay(ticket_, seconds))) AnswerNothing();
}

// Repeats the attempt until it returns true. True means "stop looking", not "found": the attempt
// itself must have answered, or ended the lookup, before it returns true. The first try is made at
// once, without a coroutine.
void DynamicElements::Poll(float interval, std::function<bool()> attempt) {
  if (attempt()) return;
  if (!dispatcher_ ||
      !dispatcher_->StartCoroutine(PollRoutine(ticket_, interval, std::move(attempt))))
    AnswerNothing();
}

// The attempt is a parameter and so lives in the coroutine's own frame. A Reset made from inside
// it, as each answer does, therefore cannot destroy it while it runs.
Routine DynamicElements::PollRoutine(uint64_t ticket, float interval,
                                     std::function<bool()> attempt) {
  while (true) {
    // An interval of 0 means one try per frame; 0.5 would mean about two tries a second.
    if (interval > 0) {
      co_await Seconds{interval};
    } else {
      co_await NextFrame{};
    }
    // An answer, a reset or a new lookup ends the looking.
    if (ticket != ticket_ || attempt()) co_return;
  }
}

// The ticket is compared before delayThen_ is touched, since by then the slot may hold the
// continuation of a newer lookup.
Routine DynamicElements::Delay(uint64_t ticket, float seconds) {
  co_await Seconds{seconds};
  if (ticket != ticket_) co_return;
  auto then = std::move(delayThen_);
  if (then) then();
}

// --- Common answers ---

namespace {

// Event tiles are found by object name: the event type "CAREER" gives "EventTile-CAREER", at any
// depth below the page.
SceneObject* FindEventTile(LobbyPage& page, const std::string& eventType) {
  return page.GameObject()->FindDeep("EventTile-" + eventType);
}

}  // namespace

// Looks for the tile on the expected page first and then on every lobby page, so a tile that is
// placed elsewhere is still found. The lobby is then sent to the page where the tile really is.
void DynamicElements::LobbyEventTile(LobbyPageType pageType, const std::string& eventType,
                                     bool waitForReload) {
  LobbyScreen* lobby = GetScreen<LobbyScreen>();
  if (!lobby) {
    AnswerNothing();
    return;
  }
  if (LobbyPage* page = lobby->GetLobbyPage(pageType)) {
    if (SceneObject* tile = FindEventTile(*page, eventType)) {
      AnswerWithEventTile(*lobby, pageType, tile, waitForReload);
      return;
    }
  }
  // The page count and the number of child objects are checked separately, and children without a
  // LobbyPage are skipped, so the two need not agree.
  for (int i = 0, n = lobby->PageCount(); i < n; ++i) {
    SceneObject* pages = lobby->pagesRoot.get();
    SceneObject* child = pages && i < static_cast<int>(pages->Children().size())
                             ? pages->Children()[i].get()
                             : nullptr;
    LobbyPage* page = child ? child->GetComponent<LobbyPage>() : nullptr;
    if (!page) continue;
    if (SceneObject* tile = FindEventTile(*page, eventType)) {
      AnswerWithEventTile(*lobby, page->pageType, tile, waitForReload);
      return;
    }
  }
  AnswerNothing();
}

// Brings the tile's page to the front and frames the tile, either at once or, when asked to wait,
// after its running reload has ended.
void DynamicElements::AnswerWithEventTile(LobbyScreen& lobby, LobbyPageType pageType,
                                          SceneObject* tile, bool waitForReload) {
  if (lobby.CurrentLobbyPageType() != pageType) lobby.GoToPageByType(pageType);
  // A tile that reloads its events may change its look and state: frame it once it is back.
  EventTile* events = tile->GetComponent<EventTile>();
  if (waitForReload && events && events->EventsReloading()) {
    if (reloadingTile_)
      reloadingTile_->EventReloaded -= {this, &DynamicElements::OnEventTileReloaded};
    reloadingTile_ = events;
    events->EventReloaded += {this, &DynamicElements::OnEventTileReloaded};
    return;
  }
  CallbackGotElements(TutorialElementOn(tile));
}

// The reference is cleared and the handler removed before the answer, so one reload gives one
// answer and a later reload of the same tile is not heard.
void DynamicElements::OnEventTileReloaded() {
  EventTile* events = reloadingTile_.get();
  reloadingTile_ = nullptr;
  if (!events) return;
  events->EventReloaded -= {this, &DynamicElements::OnEventTileReloaded};
  CallbackGotElements(TutorialElementOn(events->GameObject()));
}

// Frames the tile of the race the player has reached in the career. With frameRaceState the frame
// is narrowed to the race state part of the tile, if the tile has one.
void DynamicElements::CareerCurrentRaceTile(bool frameRaceState) {
  WithCareerRaceList([this, frameRaceState](CareerScreen& screen) {
    auto settings = DependencyInjector::Resolve<Settings>();
    const auto& profile = settings->Profile();
    // Without a profile or a career the index is -1, which the range check below turns into an
    // empty answer. An index past the end is treated alike: with 5 tiles, 4 is the last that can
    // be framed.
    int32_t index = profile && profile->Career ? profile->Career->CurrentRaceNr() : -1;
    const auto& tiles = screen.RaceTiles();
    if (index < 0 || index >= static_cast<int32_t>(tiles.size()) || !tiles[index]) {
      AnswerNothing();
      return;
    }
    CareerRaceTile& tile = *tiles[index];
    TutorialElement* element = TutorialElementOn(tile.GameObject());
    if (element && frameRaceState && tile.raceStateRoot)
      element->SetRect(tile.raceStateRoot->GetComponent<UiRect>());
    CallbackGotElements(element);
  });
}

// Frames the first tile on the given page that opens the named screen. The tile is sought on that
// page even when the wait was ended by a change to a different one.
void DynamicElements::LobbyScreenTile(LobbyPageType pageType, bool onlyThatPage,
                                      const std::string& screenName) {
  WithLobbyPage(pageType, onlyThatPage, [this, pageType, screenName](LobbyScreen& lobby) {
    LobbyPage* page = lobby.GetLobbyPage(pageType);
    if (!page) {
      AnswerNothing();
      return;
    }
    for (LobbyTile* tile : page->GameObject()->GetComponentsInChildren<LobbyTile>()) {
      if (tile->screen == screenName) {
        CallbackGotElements(TutorialElementOn(tile->GameObject()));
        return;
      }
    }
    AnswerNothing();
  });
}

// The cast gives null for a missing page as well as for a page of another class, and both end in
// an empty answer.
void DynamicElements::GarageUpgradesTile(bool onlyThatPage) {
  WithLobbyPage(LobbyPageType::Garage, onlyThatPage, [this](LobbyScreen& lobby) {
    auto* page = dynamic_cast<LobbyPageGarage*>(lobby.GetLobbyPage(LobbyPageType::Garage));
    LobbyTile* tile = page ? page->UpgradesTile() : nullptr;
    CallbackGotElements(tile ? TutorialElementOn(tile->GameObject()) : nullptr);
  });
}

// The object of the stage tile at a zero-based index, or null when the index is past the end or
// the slot is empty.
SceneObject* CareerStageTileObject(CareerScreen& screen, size_t index) {
  const auto& tiles = screen.StageTiles();
  return index < tiles.size() && tiles[index] ? tiles[index]->GameObject() : nullptr;
}

// --- Finders ---

void DynamicFirstCareerRaceElements::InitStageActions() {
  stageActions_[1] = [this] {
    // Sent before the search, so the step is reported even if no tile is found, and again each
    // time this stage is looked up.
    FirstCareerTutorialFunnelAnalytics::SendCareerDialogOpened();
    LobbyEventTile(LobbyPageType::Home, "CAREER");
  };
  stageActions_[2] = [this] {
    CareerScreen* screen = GetScreen<CareerScreen>();
    SceneObject* tile = screen ? CareerStageTileObject(*screen, FirstCareerStageIndex) : nullptr;
    CallbackGotElements(tile ? TutorialElementOn(tile) : nullptr);
  };
  stageActions_[3] = [this] { CareerCurrentRaceTile(false); };
  stageActions_[4] = [this] {
    RaceFunnelAnalytics::SendLastStageTileShown();
    CareerCurrentRaceTile(false);
  };
}

void DynamicFirstSwitchingCarElements::InitStageActions() {
  stageActions_[0] = [this] { LobbyEventTile(LobbyPageType::Home, "CAREER"); };
  stageActions_[1] = [this] {
    CareerScreen* screen = GetScreen<CareerScreen>();
    SceneObject* tile = screen ? CareerStageTileObject(*screen, SecondCareerStageIndex) : nullptr;
    CallbackGotElements(tile ? TutorialElementOn(tile) : nullptr);
  };
  stageActions_[2] = [this] { CareerCurrentRaceTile(true); };
  // The car select's tile of a class C car once its list is in place, then that tile's button.
  stageActions_[3] = [this] {
    CarSelectScreen* screen = GetScreen<CarSelectScreen>();
    if (!screen) {
      AnswerNothing();
      return;
    }
    carSelect_ = screen;
    // The stage stays unanswered until the list reports that it is in place; OnCarsListInited then
    // picks the tile.
    screen->OnCarsListInited += {this, &DynamicFirstSwitchingCarElements::OnCarsListInited};
  };
  stageActions_[4] = [this] {
    CarSelectScreen* screen = GetScreen<CarSelectScreen>();
    CarSelectListManager* list = screen ? screen->CarSelectManager() : nullptr;
    SceneObject* button =
        list ? list->GetCarSelectorByClass(static_cast<wire::CarClassLevel>(CarClassLevelForCar))
             : nullptr;
    CallbackGotElements(button ? TutorialElementOn(button) : nullptr);
  };
}

// Answers stage 3. The handler is removed and carSelect_ cleared first, so a list that is built
// again later does not answer a second time.
void DynamicFirstSwitchingCarElements::OnCarsListInited() {
  CarSelectScreen* screen = carSelect_.get();
  if (screen)
    screen->OnCarsListInited -= {this, &DynamicFirstSwitchingCarElements::OnCarsListInited};
  carSelect_ = nullptr;
  CarSelectListManager* list = screen ? screen->CarSelectManager() : nullptr;
  SceneObject* tile =
      list ? list->GetCarByClass(static_cast<wire::CarClassLevel>(CarClassLevelForCar)) : nullptr;
  CallbackGotElements(tile ? TutorialElementOn(tile) : nullptr);
}

// Adds this finder's own subscription to what the base class clears. Without it, a car list that
// arrives after the lookup has ended would answer whichever lookup is then running.
void DynamicFirstSwitchingCarElements::Reset() {
  if (CarSelectScreen* screen = carSelect_.get())
    screen->OnCarsListInited -= {this, &DynamicFirstSwitchingCarElements::OnCarsListInited};
  carSelect_ = nullptr;
  DynamicElements::Reset();
}

// Any page change lets this stage go on; the nitro lesson's garage stage below waits for the
// garage page itself.
void DynamicFirstUpgradeElements::InitStageActions() {
  stageActions_[1] = [this] { GarageUpgradesTile(false); };
}

void DynamicUpgradeNitroElements::InitStageActions() {
  stageActions_[2] = [this] {
    LobbyScreenTile(LobbyPageType::Store, true, "ShopScrollMainScreen");
  };
  stageActions_[3] = [this] {
    // The shop's crates category, and the single-crate button of its crates tile once the
    // shop has built its strip.
    Poll(0, [this] {
      auto* shop = DependencyInjector::Resolve<UIManager>()->GetScreen<ShopScrollMainScreen>();
      // Returning false here only means "ask again next frame": the shop may not be open yet, or
      // may still be building its strip.
      if (!shop || !shop->IsReady()) return false;
      // Asked again on each further try, since the attempt starts from the top while it waits for
      // a prize box to show.
      shop->RequestOpenCategory(ShopScrollMainScreen::CategoryType::prizebox);
      // Once the crates product exists the search is over. If its button can't be reached, the
      // answer is empty, and the prize boxes are not tried.
      if (ShopScrollProductLootboxes* product = shop->LootboxesProduct.get()) {
        ShopScrollElementLootboxes* element = product->Element.get();
        Crates::CratesView* view = element ? element->CratesView() : nullptr;
        UiRect* button = view ? view->BuyCrateButtonRect() : nullptr;
        CallbackGotElements(button ? TutorialElementOn(button->GameObject()) : nullptr);
        return true;
      }
      // Where the server sells prize boxes instead of crates, the first box on the strip, once
      // the opened category shows it.
      SceneObject* box = nullptr;
      if (shop->layout)
        for (const Ref<ShopScrollElement>& element : shop->layout->Elements())
          if (auto* tile = dynamic_cast<ShopScrollElementPrizeBox*>(element.get()))
            if (ProductTilePrizebox* view = tile->Tile(); view && view->button) {
              box = view->button->GameObject();
              break;
            }
      // A box that exists but is still hidden is worth waiting for. No box at all is final and
      // gives an empty answer.
      if (box && !box->ActiveInHierarchy()) return false;
      CallbackGotElements(box ? TutorialElementOn(box) : nullptr);
      return true;
    });
  };
  stageActions_[5] = [this] { GarageUpgradesTile(true); };
  stageActions_[6] = [this] {
    // The categories screen comes with the garage scene; its nitro entry once it stands.
    Poll(0, [this] {
      auto* screen = DependencyInjector::Resolve<UIManager>()->GetScreen<UpgradeCategoriesScreen>();
      // The screen may exist before it is shown, so both are checked on each frame until the nitro
      // entry can be framed.
      UiRect* nitro = screen && screen->Shown() ? screen->NitroCategory() : nullptr;
      if (!nitro) return false;
      CallbackGotElements(TutorialElementOn(nitro->GameObject()));
      return true;
    });
  };
  stageActions_[7] = [this] { CareerCurrentRaceTile(false); };
}

void DynamicRealtimeBetElements::InitStageActions() {
  stageActions_[1] = [this] {
    WithLobbyPage(LobbyPageType::Seasons, false, [this](LobbyScreen& lobby) {
      // Later tries run after this function has returned, so they hold a Ref and check it each
      // time instead of relying on the lobby parameter.
      Ref<LobbyScreen> held(&lobby);
      Poll(RTBTileRetryInterval, [this, held] {
        LobbyScreen* l = held.get();
        if (!l) {
          AnswerNothing();
          return true;
        }
        // The tile may not be on the page yet, so a missing one leads to another try after the
        // interval, not to an empty answer.
        EventTile* tile = l->GetEventTile(LobbyPageType::Seasons, wire::EventType::REALTIME_BET);
        if (!tile) return false;
        AnswerWithEventTile(*l, LobbyPageType::Seasons, tile->GameObject());
        return true;
      });
    });
  };
  stageActions_[3] = [this] { AtPlayerTurn(false); };
  stageActions_[4] = [this] { AtPlayerTurn(true); };
}

// Frames the raise button or, with callAndRace, the call-and-race button, as soon as it is the
// player's turn.
void DynamicRealtimeBetElements::AtPlayerTurn(bool callAndRace) {
  SearchOpponentScreen* screen = GetScreen<SearchOpponentScreen>();
  if (!screen) {
    AnswerNothing();
    return;
  }
  searchScreen_ = screen;
  framesCallAndRace_ = callAndRace;
  // A turn that came back before this stage began (an answer given at once, as the offline
  // world gives it) is framed now; otherwise the stage waits for the next turn.
  BetsController* bets = screen->betsController.get();
  SceneObject* button = callAndRace ? screen->CallAndRaceButton() : screen->RaiseCashButton();
  if (bets && bets->IsPlayerTurn() && button && button->ActiveInHierarchy()) {
    // No handler was added on this path, so the reference is dropped before answering and the
    // reset has nothing to remove.
    searchScreen_ = nullptr;
    CallbackGotElements(TutorialElementOn(button));
    return;
  }
  screen->PlayerTurnEnabled += {this, &DynamicRealtimeBetElements::OnPlayerTurn};
}

void DynamicRealtimeBetElements::OnPlayerTurn() {
  // Taken before StopWaitingForTurn clears searchScreen_, because the button is still to be read
  // from it.
  SearchOpponentScreen* screen = searchScreen_.get();
  StopWaitingForTurn();
  SceneObject* button = nullptr;
  if (screen) button = framesCallAndRace_ ? screen->CallAndRaceButton() : screen->RaiseCashButton();
  CallbackGotElements(button ? TutorialElementOn(button) : nullptr);
}

void DynamicRealtimeBetElements::StopWaitingForTurn() {
  if (SearchOpponentScreen* screen = searchScreen_.get())
    screen->PlayerTurnEnabled -= {this, &DynamicRealtimeBetElements::OnPlayerTurn};
  searchScreen_ = nullptr;
}

// Also ends the wait for a turn, so that a turn that comes after the lookup has ended is not taken
// as an answer to the next one.
void DynamicRealtimeBetElements::Reset() {
  StopWaitingForTurn();
  DynamicElements::Reset();
}

DynamicUndergroundElements::DynamicUndergroundElements(Ptr<ApplicationEventDispatcher> dispatcher,
                                                       TutorialsManager* tutorialsManager)
    : DynamicElements(std::move(dispatcher)), tutorialsManager_(tutorialsManager) {}

void DynamicUndergroundElements::InitStageActions() {
  stageActions_[StageForRaceTile] = [this] {
    CareerScreen* screen = GetScreen<CareerScreen>();
    TutorialsManager* manager = tutorialsManager_.get();
    if (!screen || !manager) {
      AnswerNothing();
      return;
    }
    // The next press of a framed control also leaves the career screen by its back action.
    Ref<CareerScreen> held(screen);
    // Registered before the race tile is looked up, since that lookup may answer at once. The
    // action takes itself off again when it runs, so the back action is run for one press only.
    manager->AddTutorialAction({this, [this, held](TutorialElement*) {
                                  if (TutorialsManager* m = tutorialsManager_.get())
                                    m->RemoveTutorialAction(this);
                                  CareerScreen* career = held.get();
                                  if (CareerScreenSkeleton* sk =
                                          career ? career->Skeleton() : nullptr)
                                    sk->RunBackButtonAction();
                                }});
    CareerCurrentRaceTile(false);
  };
  stageActions_[StageForSelectingOnlineTile] = [this] {
    // Polls the UI manager's active screen and does not use the screen given to GetElements, so
    // the stage can begin while another screen is still in front.
    Poll(0, [this] {
      auto ui = DependencyInjector::Resolve<UIManager>();
      auto* lobby = ui ? dynamic_cast<LobbyScreen*>(ui->ActiveScreen()) : nullptr;
      if (!lobby) return false;
      UiButton* button = lobby->EventPageButton();
      CallbackGotElements(button ? TutorialElementOn(button->GameObject()) : nullptr);
      return true;
    });
  };
  stageActions_[StageForSelectingUndergroundTile] = [this] {
    auto page = static_cast<LobbyPageType>(UndergroundLobbyPageType);
    WithLobbyPage(page, false, [this, page](LobbyScreen& lobby) {
      EventTile* tile =
          lobby.GetEventTile(page, static_cast<wire::EventType>(UndergroundEventType));
      if (!tile) {
        AnswerNothing();
        return;
      }
      AnswerWithEventTile(lobby, page, tile->GameObject());
    });
  };
  stageActions_[StageForRunOrContinueTournament] = [this] {
    auto ui = DependencyInjector::Resolve<UIManager>();
    auto* screen = ui ? dynamic_cast<EventUndergroundScreen*>(ui->ActiveScreen()) : nullptr;
    if (!screen) {
      AnswerNothing();
      return;
    }
    UiButton* race = screen->buttonRace.get();
    // The race button is preferred when it is visible; the continue button is the fallback for a
    // tournament already under way.
    if (race && race->GameObject()->ActiveInHierarchy()) {
      CallbackGotElements(TutorialElementOn(race->GameObject()));
      return;
    }
    // The continue button leads past the car screen's stage, straight to the rivals.
    UiButton* next = screen->ContinueButton();
    CallbackGotElements(next ? TutorialElementOn(next->GameObject()) : nullptr);
    // Comes after the answer, so the continue button is handed over for the current stage before
    // the manager moves on.
    if (TutorialsManager* manager = tutorialsManager_.get()) manager->SkipStage();
  };
  stageActions_[StageForSelectingOpponentCar] = [this] {
    // Waits for one of two screens: the rivals, whose cards are framed, or the reward, which means
    // that there are no more rivals to choose.
    Poll(0, [this] {
      auto ui = DependencyInjector::Resolve<UIManager>();
      ScreenController* top = ui ? ui->ActiveScreen() : nullptr;
      TutorialsManager* manager = tutorialsManager_.get();
      if (dynamic_cast<EventUndergroundRewardScreen*>(top)) {
        // The challenge ended while the tutorial waited for its rivals: it is done, once.
        if (manager && !completeOnce_) {
          // Set before the manager is called, so a lookup started from within those calls can't
          // complete the tutorial a second time.
          completeOnce_ = true;
          manager->CompleteTutorial();
          manager->UnlockInput();
          manager->EndTutorial(wire::TutorialType::UNDERGROUND_TOURNAMENT, {});
        }
        // The tutorial is over, so the lookup is dropped without an answer. Returning true then
        // stops the polling.
        Reset();
        return true;
      }
      auto* rivals = dynamic_cast<EventUndergroundOpponentsScreen*>(top);
      if (!rivals || !rivals->Shown()) return false;
      UndergroundOpponent* first = rivals->OpponentView();
      // The first card must be able to carry a tutorial element before the cards are gathered;
      // until then the whole attempt is repeated on the next frame.
      if (!first || !TutorialElementOn(first->GameObject())) return false;
      TutorialElements elements;
      for (const Ref<UndergroundOpponent>& card : rivals->OpponentViews())
        if (card) elements.emplace_back(TutorialElementOn(card->GameObject()));
      CallbackGotElements(elements);
      // The input stays locked after the cards are framed. The start race stage unlocks it, as
      // does the end of the tutorial on the reward screen.
      if (manager) manager->LockInput();
      return true;
    });
  };
  stageActions_[StageForStartRace] = [this] { StartRaceStage(); };
  stageActions_[StageForShowLaunchButton] = [this] { LaunchButtonStage(); };
  stageActions_[StageForPressLaunchButton] = [this] { PressLaunchStage(); };
}

// Frames the start lights of the first tournament race and keeps the HUD and the player's
// controller for the two launch stages, which depend on this one having run.
void DynamicUndergroundElements::StartRaceStage() {
  TutorialsManager* manager = tutorialsManager_.get();
  if (manager) manager->UnlockInput();
  auto events = DependencyInjector::Resolve<GameEventManager>();
  const Ptr<GameEventsList>& list = events ? events->EventsList() : nullptr;
  Ptr<GameEventModel> event =
      list ? list->GetGameEventData(static_cast<wire::EventType>(UndergroundEventType)) : nullptr;
  // With CurrentRace at 0 the lesson goes on to the start lights. From 1 on, the stage is set back
  // to the rivals and the tutorial is paused.
  if (event && event->CurrentRace >= 1) {
    // A tournament race was run already: the tutorial waits at the rivals for the next one, and
    // this lookup is never answered.
    if (manager) {
      manager->SetSpecificStage(StageForSelectingOpponentCar);
      manager->PauseTutorial();
    }
    return;
  }
  Poll(0, [this] {
    auto environments = DependencyInjector::Resolve<EnvironmentManager>();
    DragRaceEnvironment* environment =
        environments ? environments->GetDragRaceEnvironment() : nullptr;
    DragPlayerController* controller = environment ? environment->PlayerController.get() : nullptr;
    DragHud* hud = controller ? controller->GetDragHud() : nullptr;
    if (!hud || !hud->GameObject()->ActiveInHierarchy()) return false;
    // Keeps the player from accelerating while the lights are explained; PressLaunchStage gives
    // the accelerator back. The call is repeated on each try until the lights can be framed.
    hud->SetAcceleratorEnable(false);
    dragHud_ = hud;
    playerController_ = controller;
    TutorialElement* semaphore = TutorialElementOn(hud->semaphore.get());
    if (!semaphore) return false;
    CallbackGotElements(semaphore);
    return true;
  });
}

void DynamicUndergroundElements::LaunchButtonStage() {
  DragHud* hud = dragHud_.get();
  // Kept beyond this lookup: PressLaunchStage answers with the same element, and OnLaunch fires
  // its press. If the HUD is gone it is null, and the answer is empty.
  launchButton_ = hud ? TutorialElementOn(hud->launchButton.get()) : nullptr;
  if (TutorialsManager* manager = tutorialsManager_.get()) manager->UnlockInput();
  CallbackGotElements(launchButton_.get());
}

// Hands the accelerator back, waits for the green light and then frames the launch button with the
// time scale changed until the car is launched.
void DynamicUndergroundElements::PressLaunchStage() {
  DragHud* hud = dragHud_.get();
  if (!hud) {
    AnswerNothing();
    return;
  }
  // Raised before the handler is added, so that only a green light from now on can lower it.
  waitGreenLight_ = true;
  hud->SetAcceleratorEnable(true);
  hud->OnGreenSemaphoreLight += {this, &DynamicUndergroundElements::OnGreenLight};
  Poll(0, [this] {
    // The light's handler merely lowers the flag. Removing the handler, changing the time scale
    // and answering are done here on a later try, outside the event.
    if (waitGreenLight_) return false;
    if (DragHud* h = dragHud_.get())
      h->OnGreenSemaphoreLight -= {this, &DynamicUndergroundElements::OnGreenLight};
    // Subscribed before the time scale changes, because OnLaunch is what sets it back to 1.
    if (DragPlayerController* c = playerController_.get())
      c->onLaunch += {this, &DynamicUndergroundElements::OnLaunch};
    if (Runtime* runtime = Runtime::Current()) runtime->SetTimeScale(LaunchTimeScale);
    CallbackGotElements(launchButton_.get());
    return true;
  });
}

void DynamicUndergroundElements::OnGreenLight() {
  waitGreenLight_ = false;
}

void DynamicUndergroundElements::OnLaunch() {
  // Done before anything that can return early, so time runs normally again even if the tutorials
  // manager is gone.
  if (Runtime* runtime = Runtime::Current()) runtime->SetTimeScale(1);
  // Removed at the first launch, so launches in later races don't move the tutorial.
  if (DragPlayerController* c = playerController_.get())
    c->onLaunch -= {this, &DynamicUndergroundElements::OnLaunch};
  TutorialsManager* manager = tutorialsManager_.get();
  if (!manager) return;
  manager->HideTutorialView();
  // As if the framed launch button had been pressed: the stage's progress and the next stage.
  if (TutorialElement* launch = launchButton_.get(); launch && launch->IsActive())
    launch->Pressed.Fire(launch);
  // Closes the loop: the tutorial goes back to the rivals, where it either frames the next choice
  // or ends when the reward screen is up.
  manager->SetSpecificStage(StageForSelectingOpponentCar);
}

void DynamicCarSeriesElements::InitStageActions() {
  // The series tile is framed as it stands, reloading or not.
  stageActions_[0] = [this] { LobbyEventTile(LobbyPageType::Home, "CAR_SERIES", false); };
  stageActions_[1] = [this] {
    CarSeriesScreen* screen = GetScreen<CarSeriesScreen>();
    if (!screen) {
      AnswerNothing();
      return;
    }
    CarSeriesStageList* list = screen->StageList.get();
    CarSeriesStageTile* tile = list ? list->GetTokyoStreetsSerie() : nullptr;
    // Series without ids (the offline world's) have no first series by id: the first tile of
    // the list is the series the lesson means, rather than a lesson that stops here.
    if (!tile && list && !list->StageTiles().empty()) tile = list->StageTiles().front().get();
    if (!tile) {
      AnswerNothing();
      return;
    }
    // The list is moved to the tile before the tile is framed, since the chosen series may lie
    // outside the visible part.
    list->SnapToStage(tile->GameObject()->GetComponent<UiRect>());
    CallbackGotElements(TutorialElementOn(tile->GameObject()));
  };
  stageActions_[2] = [this] {
    Ref<SceneObject> screenObject = currentScreen_;
    AfterSeconds(0.5f, [this, screenObject] {
      // The race tile is chosen after the half second, from the list as it stands then and not as
      // it was when the stage began.
      CarSeriesScreen* screen =
          screenObject ? screenObject->GetComponent<CarSeriesScreen>() : nullptr;
      CarSeriesRaceTile* tile =
          screen && screen->RaceList ? screen->RaceList->GetAvailableRaceTile() : nullptr;
      if (tile) {
        CallbackGotElements(TutorialElementOn(tile->GameObject()));
        return;
      }
      AnswerNothing();
    });
  };
}

void DynamicFirstRacePassPrizeElements::InitStageActions() {
  // Frames the first reward that can be collected. If none is available, or another screen is
  // open, the answer is empty.
  stageActions_[StageForGettingPrize] = [this] {
    auto* screen = GetScreen<RacePass::RacePassScreen>();
    RacePass::TierReward* prize = screen ? screen->FirstAvailableReward() : nullptr;
    if (!prize) {
      AnswerNothing();
      return;
    }
    CallbackGotElements(TutorialElementOn(prize->GameObject()));
  };
}

void DynamicRacerElements::InitStageActions() {
  // Frames the first of the player's cars whose class level the current career stage does not
  // list. If the stage lists level B and the cars are B, B and C, the third tile is framed.
  stageActions_[4] = [this] {
    CrewRacerScreen* screen = GetScreen<CrewRacerScreen>();
    CarTileList* list = screen ? screen->snapList.get() : nullptr;
    if (!list) {
      AnswerNothing();
      return;
    }
    // The class levels of the current career stage.
    std::set<wire::CarClassLevel> stageLevels;
    auto settings = DependencyInjector::Resolve<Settings>();
    const Ptr<Profile>& profile = settings->Profile();
    // The stage the player races now, as the tutorial's availability rule reads it.
    Ptr<wire::CareerStageInfo> stage =
        profile && profile->Career ? profile->Career->CurrentStage() : nullptr;
    // A stage without class restrictions leaves the set empty. No car is skipped then, and the
    // first one that has a tile is framed.
    const auto& restrictions = stage ? stage->Restrictions() : nullptr;
    if (restrictions && restrictions->CarClassTiers())
      for (const Ptr<wire::CarClassTier>& pair : *restrictions->CarClassTiers())
        if (pair) stageLevels.insert(CarClassLevelExtensions::ToCarClassLevel(*pair));
    const auto& cars = screen->PlayerCars();
    const auto& tiles = list->Tiles();
    // Cars and tiles are matched by position, so both lists must be in the same order. The loop
    // stops at the end of the shorter one.
    for (size_t i = 0; i < cars.size() && i < tiles.size(); ++i) {
      const wire::CarClassLevel level =
          CarClassLevelExtensions::GetCarClassLevel(cars[i]->Tier(), cars[i]->Class());
      if (stageLevels.count(level)) continue;
      if (CarTileBase* tile = tiles[i].get()) {
        CallbackGotElements(TutorialElementOn(tile->GameObject()));
        return;
      }
    }
    AnswerNothing();
  };
}
