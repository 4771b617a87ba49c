#pragma once

// The opponent search of a real-time race: the player's card and the opponent's face each other
// while the server looks for a rival; their car pictures cycle through the catalogue until an
// opponent is found and connected, then both cards fill, the match is announced and the bet
// exchange takes over on the same screen. The bets end in the race, a new search, or the lobby.
//
//   auto* screen = uiManager->Open<SearchOpponentScreen>();
//   screen->Init(/*isDrift=*/false);
//
// A search that fails, or a link that drops, breaks the search off: the lobby is loaded, or in
// the lobby the screen closes. Closing the screen stops the search and the peer link unless the
// race is loading. Main thread only.

#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/routine.h"
#include "player/catalogue/cars.h"
#include "ui/screens/screen_controller.h"

class AbstractRealtimeGameManager;
class AbstractSearchOpponentManager;
class AutoAnimation;
class BetsController;
class CarAssetManager;
class DragRealtimeGameManager;
class DragSearchOpponentManager;
class DriftRealtimeGameManager;
class DriftSearchOpponentManager;
class OpponentGameWrapper;
class SearchOpponentRacer;
class UiText;

class SearchOpponentScreen : public ScreenController {
  REFLECTED;

 public:
  Inject<CarAssetManager> carAssetManager{this};
  Inject<DragSearchOpponentManager> dragSearchOpponentManager{this};
  Inject<DragRealtimeGameManager> dragRealtimeGameManager{this};
  Inject<DriftSearchOpponentManager> driftSearchOpponentManager{this};
  Inject<DriftRealtimeGameManager> drifRealtimeGameManager{this};

  // Set from the template.
  Ref<SearchOpponentRacer> player, opponent;
  // Paths below the screen of what a broken-off search hides.
  std::vector<std::string> objectsToHideOnError;
  Ref<AutoAnimation> StartAndOpponentCar;  // optional
  Ref<AutoAnimation> LoopOpponentCar, LoopPlayerCar, MatchFound;
  Ref<BetsController> betsController;
  Ref<SceneObject> BetsResultPopup;
  Ref<UiText> statusLbl;
  Ref<SceneObject> botIcon;  // optional
  // Car assets never shown while searching.
  std::vector<std::string> thumbnailsBlackList{"dodge_chargerrt_1970_v", "tank1", "tank2"};

  // Whenever the bet exchange passes the turn to the player.
  Event<> PlayerTurnEnabled;

  // Right after opening: the drift or the drag search.
  void Init(bool isDrift);
  void OnBackPressed() override;

  SceneObject* RaiseCashButton() const;
  SceneObject* CallAndRaceButton() const;
  bool IsDriftRace() const { return isDriftRace_; }
  bool OpponentFound() const { return opponendFound_; }
  bool LoadRaceStarted() const { return loadRaceStarted_; }
  const std::string& Token() const { return token_; }
  const Ptr<OpponentGameWrapper>& OpponentGame() const { return opponentGame_; }
  // The cars the search may show: active, outside the black list and not of the fun class.
  const std::vector<Ptr<Cars::Car>>& SearchCars();

 protected:
  void OnStart() override;
  void OnShow() override;
  void OnClose() override;

 private:
  AbstractSearchOpponentManager* SearchManager() const;
  AbstractRealtimeGameManager* GameManager() const;
  void StartSearch();
  void OnSearchSuccess(Ptr<OpponentGameWrapper> game);
  void OnSearchFailed();
  void OnConnected(std::string token);
  void OnDisconnected();
  // The two cards' loops until an opponent is shown, or the search breaks off.
  [[nodiscard]] Routine CardLoop(int run, bool intro);
  [[nodiscard]] Routine RematchLoop(int run);
  [[nodiscard]] Routine Play(Ref<AutoAnimation> animation);
  void ShowRandomCar(SearchOpponentRacer* racer);
  void AnnounceMatch();
  void BreakOff();
  void OnRematch();
  void OnLoadRace();
  void SetStatus(const std::string& key);
  void SetTopPanel(TopPanelType type);

  Ptr<OpponentGameWrapper> opponentGame_;
  std::vector<Ptr<Cars::Car>> activeCarsCache_;
  bool carsCached_ = false;
  std::string token_;
  int loopRun_ = 0;
  bool isDriftRace_ = false;
  bool mustClose_ = false;
  bool opponendFound_ = false;
  bool loadRaceStarted_ = false;
  bool closeWhenShown_ = false;
};
