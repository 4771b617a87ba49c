// The mechanic's trade-car state: the player's cars as tiles (not the one the crew racer is
// out with); choosing one asks the server what the mechanic would give for it and shows it
// (with the VIP bonus on the funds while the status lasts); the trade button confirms and hands
// the car over, and a popup shows what came back. The state ends when that popup has closed,
// or when the trade failed.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "net/async_client.h"
#include "wire/wire_fwd.h"

class CarTile;
class CrewManager;
class GameEventManager;
class MechanicManager;
class MechanicScreenStatusBar;
class PlayerCar;
class RewardsManager;
class Settings;
class SnapList;
class UIManager;
class UiButton;
class UiText;
class UiToggle;
class VipManager;

class MechanicScreenTradeCar : public Component {
  REFLECTED;

 public:
  Inject<::UIManager> uiManager{this};
  Inject<::Settings> settings{this};
  Inject<MechanicManager> mechanicManager{this};
  Inject<::RewardsManager> rewardsManager{this};
  Inject<::CrewManager> crewManager{this};
  Inject<::GameEventManager> gameEventManager{this};
  Inject<::VipManager> vipManager{this};

  std::string tilePrefab;  // template of a car tile
  Ref<::SnapList> snapList;
  Ref<SceneObject> tilesRoot;  // the list's content, where the tiles go
  Ref<SceneObject> carNameRoot;
  Ref<UiText> boldText, lightText;
  Ref<SceneObject> rewardRoot;
  Ref<UiButton> tradeButton;

  Event<> OnStateOver;

  struct TestSubjects {
    UiButton* TradeButton = nullptr;
    SceneObject* CarListRoot = nullptr;
  };

  void Init(MechanicScreenStatusBar* statusBar);
  // Once the state has slid in: a player on the keys gets the ring on the first car's tile,
  // without picking it.
  void RingFirstCar();
  void OnTradeCarClick();
  TestSubjects UITest() const;

  const Ptr<PlayerCar>& SelectedCar() const { return selectedCar_; }
  // The funds the shown reward promises, with the VIP bonus when it was added; 0 before one.
  int32_t ShownFunds() const { return shownFunds_; }

 private:
  void OnToggle(const Ptr<PlayerCar>& car, bool on);
  void ShowReward();
  void ShowCarName();
  void Trade();
  [[nodiscard]] Routine AskAgain();
  void OnTraded(const Ptr<wire::CrewMechanicCarDisassembleResponse>& response, int32_t funds,
                int32_t premium);

  Ptr<PlayerCar> selectedCar_;
  // By player car id.
  std::map<int64_t, Ptr<wire::CrewMechanicQueryCarDisassembleResponse>> cachedQueries_;
  bool vipStatusActiveWhenQuery_ = false;
  int32_t shownFunds_ = 0;
};
