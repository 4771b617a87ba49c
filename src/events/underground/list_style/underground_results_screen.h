// The list-style underground challenge's results: the cash won and five card slots for the prize
// cards the profile holds. Slot 4 takes the yellow card, slot 5 the black one and slots 1 to 3
// the blue ones in turn; white cards and slots without a card show locked. The player taps the
// cards one after the other; each sends its open request and, once its answer and its opening
// animation are both in, shows the item it turned into (a blueprint or an improver first in a
// reward popup). The way on opens once every card with a prize has shown its item, and the cash
// won is then cleared from the profile.
//
// No tile of the lobby opens this family: a development build opens the screen from the developer
// console. `Init` is optional: without it the screen shows the lost state. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "ui/screens/view_model_abstract.h"
#include "wire/Consumable.h"
#include "wire/wire_fwd.h"

class ErrorHandler;
class GameEventManager;
class InputLock;
class QorAnimationAbstract;
class RewardsManager;
class Settings;
class UIManager;
class UiPicture;
class UiSelectable;
class UiText;

// One card slot of the results screen: locked (no card), closed (a card to tap) or opened (the
// item it turned into). Every card under the same parent opens one at a time.
class PrizeCardSubcontroller : public Component {
  REFLECTED;

 public:
  Inject<UIManager> uiManager{this};
  Inject<::Settings> settings{this};
  Inject<ErrorHandler> errorHandler{this};
  Inject<GameEventManager> gameEventManager{this};
  Inject<RewardsManager> rewardsManager{this};

  PrizeCardSubcontroller();
  ~PrizeCardSubcontroller() override;

  // Set from the template: the three faces (the tap-to-open one takes the taps), the opened
  // face's views and the opening animation, whose end calls OnAnimated.
  Ref<SceneObject> lockedGO, tapToOpenGO, openedGO;
  Ref<SceneObject> discardedGO, boosterGO, blueprintParent, improverParent, consumableParent,
      noSpaceGO;
  Ref<UiText> boosterName, boosterDescription;
  Ref<UiPicture> boosterIcon;
  Ref<QorAnimationAbstract> openAnimation;

  bool Finished() const { return finished_; }
  void SetFinished(bool v) { finished_ = v; }
  bool Locked() const { return !prizeCard_; }
  bool Clicked() const { return clicked_; }
  // The server refused the last opening: the card is closed again and may be tapped anew.
  bool Refused() const { return refused_; }
  const Ptr<wire::PrizeCard>& PrizeCard() const { return prizeCard_; }

  // With a card the closed face shows, without one the locked face.
  void Apply(Ptr<wire::PrizeCard> card, Callback<> onFinished, bool winner);
  void OnClick();
  void OnAnimated();

  void Awake() override;
  void OnDestroy() override;

 private:
  void InitLocked();
  void InitClosed();
  void HideAllOpened();
  void InitOpened();
  void OnOpened(int32_t itemId, Ptr<InputLock> lock);
  void OnRefused(const Ptr<InputLock>& lock);
  std::map<wire::Consumable, int32_t> GetConsumables() const;
  Ptr<wire::InventoryItem> GetPendingInventoryItem(int32_t id) const;
  void SetInventoryItem(const Ptr<wire::InventoryItem>& item);
  void SetTapCollider(bool on);
  bool BusyOpening() const;

  Ptr<wire::PrizeCard> prizeCard_;
  bool isWinner = false;
  int32_t inventoryItemId = 0;
  bool clicked_ = false, opened_ = false, animated_ = false, finished_ = false;
  bool refused_ = false;
  Callback<> onFinishedAction;
  std::vector<Ref<PrizeCardSubcontroller>> otherCards;
  std::map<wire::Consumable, int32_t> consumablesBeforeOpen;
  Ptr<InputLock> lock_;
};

class UndergroundResultsController : public ToolkitScreenController {
  REFLECTED;

 public:
  static constexpr int kSlots = 5;
  Inject<::Settings> settings{this};

  UndergroundResultsController();
  ~UndergroundResultsController() override;

  // Set from the template.
  Ref<SceneObject> wonLabelGO, lostLabelGO;
  Ref<PrizeCardSubcontroller> slot1, slot2, slot3, slot4, slot5;
  Ref<UiText> moneyLabel;
  Ref<SceneObject> proceedButton;

  // The race's outcome and, when given, the stage prize whose funds are the cash won.
  void Init(bool won, const Ptr<wire::Prize>& stagePrize);
  void OnPrizeFinished();
  void Proceed() { OnBackPressed(); }
  void OnBackPressed() override;

  int32_t MoneyWon() const { return moneyWon; }
  std::array<PrizeCardSubcontroller*, kSlots> Slots() const {
    return {slot1.get(), slot2.get(), slot3.get(), slot4.get(), slot5.get()};
  }

 protected:
  void OnStart() override;
  void OnShow() override;

 private:
  void SetProceedEnabled(bool on);

  Ptr<List<Ptr<wire::PrizeCard>>> prizeCards;
  bool havePrizes = false, canCloseEvent = false, resultsWon = false, started_ = false;
  int32_t moneyWon = 0;
};
