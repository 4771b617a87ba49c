// The list-style underground challenge's entry confirmation: the player's car under the prompt
// with the entry fee. Confirm pays the fee through one prepare of the event (the input locked
// until it answers) and leads to the ready room; a fee the funds do not cover leads to the
// not-enough-funds screen instead, with nothing sent. Change car goes to the garage; back
// returns to the briefing. Confirm and change car act once per popup. Main thread only.
#pragma once

#include <exception>

#include "core/injector.h"
#include "ui/screens/view_model_abstract.h"

class CarAssetManager;
class GameEvent;
class GameEventManager;
class GameEventModel;
class InputLock;
class TickersManager;
class UiText;
class UndergroundListCard;
class ViewDataUndergroundOpponent;

class VMUndergroundConfirmationPopup : public ViewModelWithContextAbstract {
  REFLECTED;

 public:
  static constexpr const char* PromptKey = "labelConfirmationPart1";

  Inject<TickersManager> tickersManager{this};
  Inject<CarAssetManager> carAssetManager{this};
  Inject<GameEventManager> gameEventManager{this};

  // Set from the template.
  Ref<UiText> entryFeeLabel;
  Ref<UndergroundListCard> carCard;

  ViewDataUndergroundOpponent* Card() const;
  bool Confirmed() const { return confirmed; }

  void OnConfirm();
  void OnChangeCar();
  void OnBackPressed() override;

 protected:
  void OnAwake() override;

 private:
  void PrepareRace(const Ptr<::GameEvent>& event);
  void OnPrepared(const Ptr<::GameEvent>& event);
  void OnPrepareFailed(std::exception_ptr error);
  Ptr<::GameEvent> CurrentEvent() const;

  Ptr<GameEventModel> model_;
  bool confirmed = false;
  Ptr<InputLock> lock_;
};
