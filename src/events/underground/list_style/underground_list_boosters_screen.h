// The list-style underground boosters screen, between the ready room and the race: the player's
// car and the chosen opponent's side by side with their boosters, the distance, the races and
// attempts left, and the four boosters with price and owned count. Picking an owned booster
// switches it on and off; a missing one is switched on when the premium funds cover it with
// every booster already on, else the not-enough-premium screen opens. The race button makes the
// race-start checks in their order and loads the race; it acts once per screen.
//
// Back returns to the ready room, preparing the event again first (under the loading overlay)
// when its answer went stale; that reload runs once. Opened only by the ready room, once the
// event's opponent index was set. Main thread only.
#pragma once

#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "ui/screens/view_model_abstract.h"
#include "wire/CarBooster.h"

class CarAssetManager;
class GameEventManager;
class QorAnimationUCReadyRoomAttempts;
class UiPicture;
class UiText;
class UndergroundListCard;
class ViewDataCarBooster;
class ViewDataUndergroundBoosters;

// One booster row of the list: its icon, name, description, price and owned count, lit when on.
class UndergroundListBooster : public Component {
  REFLECTED;

 public:
  Ref<UiPicture> icon;
  Ref<UiText> nameLabel, descriptionLabel, priceLabel, countLabel;
  Ref<SceneObject> priceGO, countGO, onGO, offGO;
  int index = 0;  // the row's place in the list

  void Show(const ViewDataCarBooster& booster);
  void Press();
};

class VMUndergroundBoosters : public ViewModelWithContextAbstract {
  REFLECTED;

 public:
  // The booster state bits.
  enum CarBoosterState : int32_t { ABSENT = 0, AVAILABLE = 1, ACTIVATED = 2 };
  static constexpr const char* CarEngineBlownMessageKey = "CAR_ENGINE_BLOWN";
  static constexpr const char* SyncLostMessageKey = "SYNCHRONIZATION_LOST";

  Inject<CarAssetManager> carAssetManager{this};
  Inject<GameEventManager> gameEventManager{this};

  // Set from the template.
  Ref<QorAnimationUCReadyRoomAttempts> attemptsAnimation;
  Ref<UndergroundListCard> playerCarCard, opponentCarCard;
  Ref<SceneObject> layout;                               // the row of booster rows
  std::vector<Ref<UndergroundListBooster>> boosterRows;  // found under `layout`, in order
  Ref<SceneObject> attempts;
  Ref<UiText> distanceLabel, racesLabel, attemptsLabel;

  ViewDataUndergroundBoosters* ContextBoosters() const;

  void OnRace();
  void OnBackPressed() override;
  void OnControlGarageReceived();
  void OnActivateBooster();
  // Picks the list's booster at `index` (the rows' buttons).
  void SelectBooster(int index);

  static void SetCarBooster(ViewDataCarBooster& booster, wire::CarBooster kind, int32_t count,
                            int32_t price);

  bool RacePressed() const { return race; }
  bool Loading() const { return loading; }

 protected:
  void OnAwake() override;

 private:
  void FillOpponentCar();
  void Redraw();
  void LeaveScreen();
  void OpenReadyRoom();

  bool race = false, loading = false;
};
