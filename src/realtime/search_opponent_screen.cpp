/*
 * Runs the opponent search as a card animation loop that polls fields filled by the search
 * manager's callbacks. OnSearchSuccess stores the game and OnConnected the token, and CardLoop
 * needs both before it fills the cards and starts the bets through AnnounceMatch. `loopRun_` ties
 * the waits together: a start, a rematch, a break-off and a close each raise it, and a routine
 * holding an older number stops at its next check. Init has to run before OnStart, which picks the
 * drag or drift manager by the flag set there.
 */
#include "realtime/search_opponent_screen.h"

#include "cars/car_asset_manager.h"
#include "core/log.h"
#include "drift/drift_realtime_managers.h"
#include "engine/runtime/awaitable.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/random.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "lobby/top_panel.h"
#include "net/opponent_game_wrapper.h"
#include "player/catalogue/cars.h"
#include "player/settings.h"
#include "realtime/bets_controller.h"
#include "realtime/racer_card.h"
#include "realtime/realtime_game_manager.h"
#include "realtime/search_opponent_manager.h"
#include "social/tickers/tickers_manager.h"
#include "ui/animation/tweens.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/CarClass.h"
#include "wire/SpecialAppearance.h"

REFLECT(SearchOpponentScreen, ScreenController, FIELD(player), FIELD(opponent),
        FIELD(objectsToHideOnError), OPTIONAL(StartAndOpponentCar), FIELD(LoopOpponentCar),
        FIELD(LoopPlayerCar), FIELD(MatchFound), FIELD(betsController), FIELD(BetsResultPopup),
        FIELD(statusLbl), OPTIONAL(botIcon), FIELD(thumbnailsBlackList));

namespace {

constexpr const char* kSearchingText = "labelRTMSearchOpponent";
// How long a card shows a car when the designers left its animation out, s.
constexpr float kCardTime = 0.6f;

// Accepts null, so optional template references and absent child objects can be passed straight
// in.
void SetVisible(SceneObject* object, bool visible) {
  if (object) object->SetActive(visible);
}

}  // namespace

void SearchOpponentScreen::Init(bool isDrift) {
  isDriftRace_ = isDrift;
  SetTopPanel(TopPanelType::OnlyBackVisible);
}

// Can be null, so callers test the result. OnClose asks again, so the flag must not change between
// the start and the close, or the wrong manager would be reset.
AbstractSearchOpponentManager* SearchOpponentScreen::SearchManager() const {
  if (isDriftRace_) return driftSearchOpponentManager.get();
  return dragSearchOpponentManager.get();
}

AbstractRealtimeGameManager* SearchOpponentScreen::GameManager() const {
  if (isDriftRace_) return drifRealtimeGameManager.get();
  return dragRealtimeGameManager.get();
}

SceneObject* SearchOpponentScreen::RaiseCashButton() const {
  const BetsController* bets = betsController.get();
  return bets ? bets->RaiseCashButton() : nullptr;
}

SceneObject* SearchOpponentScreen::CallAndRaceButton() const {
  const BetsController* bets = betsController.get();
  return bets ? bets->CallAndRaceButton() : nullptr;
}

void SearchOpponentScreen::SetTopPanel(TopPanelType type) {
  // Stored before the panel is updated, because UpdatePanel receives only the screen; the type is
  // kept even when the UI is not ready yet.
  topPanelType = type;
  UIManager* ui = uiManager.get();
  if (TopPanel* panel = ui && ui->IsInitialized() ? ui->GetTopPanel() : nullptr)
    panel->UpdatePanel(this);
}

void SearchOpponentScreen::SetStatus(const std::string& key) {
  statusLbl->SetText(Localize(key));
}

void SearchOpponentScreen::OnStart() {
  loadRaceStarted_ = false;
  SetVisible(BetsResultPopup.get(), false);
  StartSearch();
  ShowRandomCar(opponent.get());
  // The raised number goes to the loop as its identity: the first start runs as 1.
  StartRoutine(CardLoop(++loopRun_, true));
  betsController->OnRematch += {this, &SearchOpponentScreen::OnRematch};
  betsController->OnLoadRace += {this, &SearchOpponentScreen::OnLoadRace};
  betsController->PlayerTurnEnabled += {this, [this] { PlayerTurnEnabled.Fire(); }};
  SetStatus(kSearchingText);
}

// Completes a break-off that came in the lobby before the screen was shown. The flag is cleared
// first so that a later show does not close the screen again.
void SearchOpponentScreen::OnShow() {
  if (closeWhenShown_) {
    closeWhenShown_ = false;
    CloseScreen();
  }
}

void SearchOpponentScreen::StartSearch() {
  AbstractSearchOpponentManager* search = SearchManager();
  if (!search) return;
  // A rematch arrives here after an earlier match, so the old search and link are stopped before
  // the handlers and the request of the new one are set.
  search->ResetConnection();
  search->SetOnDisconnected({{this, &SearchOpponentScreen::OnDisconnected}});
  search->SetOnConnected({{this, &SearchOpponentScreen::OnConnected}});
  search->SendSearchOpponentRequest({{this, &SearchOpponentScreen::OnSearchSuccess}},
                                    {{this, &SearchOpponentScreen::OnSearchFailed}});
}

// Only stores the result; CardLoop picks it up after the player's card has finished its animation,
// and only once OnConnected has come too.
void SearchOpponentScreen::OnSearchSuccess(Ptr<OpponentGameWrapper> game) {
  Log::Info("OpponentFound");
  opponentGame_ = std::move(game);
  mustClose_ = false;
}

void SearchOpponentScreen::OnSearchFailed() {
  Log::Info("Search Failed");
  // The closing is left to CardLoop, which sees the flag after the current player card. A lost
  // link, in contrast, breaks off at once.
  mustClose_ = true;
  // No error tells of a search that found nobody in time: the player hears it from a banner,
  // which stays up while the lobby loads.
  AbstractSearchOpponentManager* search = SearchManager();
  if (search && search->TimedOut() && DependencyInjector::Has<TickersManager>())
    DependencyInjector::Resolve<TickersManager>()->ShowMessage("labelRTMNoOpponentFound");
}

void SearchOpponentScreen::OnConnected(std::string token) {
  token_ = std::move(token);
  opponendFound_ = true;
}

void SearchOpponentScreen::OnDisconnected() {
  Log::Info("Received disconnect");
  BreakOff();
}

const std::vector<Ptr<Cars::Car>>& SearchOpponentScreen::SearchCars() {
  // A separate flag marks the list as built, since an empty list is a valid result and is kept as
  // well.
  if (carsCached_) return activeCarsCache_;
  carsCached_ = true;
  const Ptr<::Cars>& cars = settings ? settings->Cars() : nullptr;
  if (!cars) return activeCarsCache_;
  // Either asset name is enough to exclude a car: one whose additional name is "tank1" is left out
  // whatever its main name. Empty names never match.
  const auto blackListed = [this](const std::string& name) {
    return !name.empty() && std::find(thumbnailsBlackList.begin(), thumbnailsBlackList.end(),
                                      name) != thumbnailsBlackList.end();
  };
  for (const Ptr<Cars::Car>& car : cars->Active()) {
    if (!car || car->Class() == wire::CarClass::FUN || blackListed(car->AssetName()) ||
        blackListed(car->AdditionalAssetName()))
      continue;
    activeCarsCache_.push_back(car);
  }
  return activeCarsCache_;
}

void SearchOpponentScreen::ShowRandomCar(SearchOpponentRacer* racer) {
  // The draw is from the cars allowed here, so it ends even when the catalogue has none.
  const std::vector<Ptr<Cars::Car>>& cars = SearchCars();
  if (!racer || !racer->CarImage || cars.empty() || !carAssetManager) return;
  const int index = Random::Shared().Range(0, static_cast<int>(cars.size()));
  CarAssetManager::ShowThumbnail(racer->CarImage.get(),
                                 carAssetManager->GetCarThumbnail(cars[index]));
}

// Finishes when the animation calls `next`, or after 0.6 s without one. CardLoop relies on this
// pause, as a round that waits for nothing would spin without end.
Routine SearchOpponentScreen::Play(Ref<AutoAnimation> animation) {
  if (animation.get()) {
    co_await Called([animation](Callback<> next) {
      if (AutoAnimation* running = animation.get()) running->Play(next);
    });
  } else {
    co_await Seconds{kCardTime};
  }
}

// One round shows the player's card, checks for a match or a failure, then shows the opponent's
// card. If a rematch raises `loopRun_` from 1 to 2 during a wait, run 1 returns at its next check
// and leaves the cards to run 2.
Routine SearchOpponentScreen::CardLoop(int run, bool intro) {
  if (intro && StartAndOpponentCar) co_await Play(StartAndOpponentCar);
  while (run == loopRun_) {
    ShowRandomCar(player.get());
    co_await Play(LoopPlayerCar);
    if (run != loopRun_) co_return;
    // The game and the link are reported by separate callbacks; with only one of them the cards
    // keep cycling.
    if (opponendFound_ && opponentGame_) {
      if (SearchOpponentRacer* card = opponent.get(); card && card->CarImage && carAssetManager) {
        CarAssetManager::ShowThumbnail(card->CarImage.get(),
                                       carAssetManager->GetCarThumbnail(*opponentGame_));
      }
      co_await Play(LoopOpponentCar);
      // Checked again because the link may have dropped, or the screen closed, while the
      // opponent's card was playing.
      if (run != loopRun_ || !opponentGame_) co_return;
      if (SearchOpponentRacer* card = player.get()) card->FillPlayer();
      if (SearchOpponentRacer* card = opponent.get()) card->FillOpponent(opponentGame_);
      AnnounceMatch();
      co_return;
    }
    if (mustClose_) {
      BreakOff();
      co_return;
    }
    ShowRandomCar(opponent.get());
    co_await Play(LoopOpponentCar);
  }
}

// Hands over from the search to the bets. The run number is remembered, so a break-off or close
// during the MatchFound animation keeps the bets from starting when the animation ends.
void SearchOpponentScreen::AnnounceMatch() {
  SetTopPanel(TopPanelType::None);
  const int run = loopRun_;
  // The exchange comes up with the match; until then the search has the screen to itself.
  SetVisible(statusLbl ? statusLbl->GameObject() : nullptr, false);
  auto announce = [](SearchOpponentScreen* self, int run) -> void {
    if (run != self->loopRun_) return;
    if (BetsController* bets = self->betsController.get()) {
      SetVisible(bets->GameObject(), true);
      bets->StartBetsProcess(self->token_, self->isDriftRace_);
    }
  };
  if (AutoAnimation* a = MatchFound.get()) {
    a->Play({{this, [this, run, announce] { announce(this, run); }}});
  } else {
    announce(this, run);
  }
  // The appearance value is read only when the game says it has one; any other opponent gets the
  // icon hidden.
  const bool holidayBot =
      opponentGame_ && opponentGame_->HasSpecialAppearance &&
      opponentGame_->SpecialAppearance == wire::SpecialAppearance::RTM_HOLIDAY_BOT;
  SetVisible(botIcon.get(), holidayBot);
}

void SearchOpponentScreen::BreakOff() {
  mustClose_ = false;
  // Ends the waiting card loop and a pending match announcement, so neither refills the cards
  // cleared below.
  ++loopRun_;
  player->Clear();
  opponent->Clear();
  if (SceneObject* self = GameObject()) {
    for (const std::string& path : objectsToHideOnError) SetVisible(self->Find(path), false);
  }
  UIManager* ui = uiManager.get();
  if (!ui) return;
  if (ui->CurrentSceneName() != "Lobby") {
    ui->LoadScene(SceneName::Lobby);
  } else if (Shown()) {
    CloseScreen();
  } else {
    // CloseScreen is put off until the screen is shown; OnShow does it then.
    closeWhenShown_ = true;
  }
}

// The last match's game, token and flag are dropped before the new loop starts, otherwise its
// first check would take the last rival for a new find.
void SearchOpponentScreen::OnRematch() {
  opponendFound_ = false;
  mustClose_ = false;
  opponentGame_ = nullptr;
  token_.clear();
  // Nobody is found yet: the cards go back to how a search begins, not left naming the last
  // rival and the player's filled card.
  player->Clear();
  opponent->Clear();
  SetVisible(botIcon.get(), false);
  SetVisible(statusLbl ? statusLbl->GameObject() : nullptr, true);
  SetStatus(kSearchingText);
  SetTopPanel(TopPanelType::OnlyBackVisible);
  StartSearch();
  StartRoutine(RematchLoop(++loopRun_));
}

// Plays the opponent's card once in place of the intro, then joins the usual loop under the same
// run number.
Routine SearchOpponentScreen::RematchLoop(int run) {
  co_await Play(LoopOpponentCar);
  co_await CardLoop(run, false);
}

void SearchOpponentScreen::OnLoadRace() {
  // Set before StartRace, so that a close caused by the race loading already finds it and OnClose
  // keeps the peer link.
  loadRaceStarted_ = true;
  if (AbstractRealtimeGameManager* manager = GameManager()) manager->StartRace();
}

void SearchOpponentScreen::OnBackPressed() {
  // While a turn of the bets is on, the key is theirs: the screen stays.
  if (BetsController* bets = betsController.get(); bets && bets->OnBackPressed()) return;
  CloseScreen();
}

void SearchOpponentScreen::OnClose() {
  // Stops the routines at their next check, so they no longer touch the cards or start the bets
  // after the close.
  ++loopRun_;
  betsController->OnRematch.RemoveOwner(this);
  betsController->OnLoadRace.RemoveOwner(this);
  betsController->PlayerTurnEnabled.RemoveOwner(this);
  if (AbstractSearchOpponentManager* search = SearchManager()) {
    // The handlers are emptied before the reset, so stopping the link cannot call back into the
    // closing screen.
    search->SetOnConnected({});
    search->SetOnDisconnected({});
    // Once the race is loading the link is left running for it.
    if (!loadRaceStarted_) search->ResetConnection();
  }
}
