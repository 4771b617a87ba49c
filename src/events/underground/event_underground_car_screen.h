// The step between the underground entry screen and its opponents: the player confirms the car
// the challenge is entered with (or switches car), sees the entry fee, and confirming pays it
// through the challenge's prepare request, which runs once per screen. Missing funds close the
// screen for the not-enough-funds popup; a prepare that finds no rival at the chosen distance
// says so and goes back; any other refusal but a network one goes back too. The fee is reported
// to analytics as spent once, when the server accepts the entry.
//
// Lifetime: opened by `EventUndergroundScreen`'s race button; back reopens that screen. The
// screen reloads the car's events each time it comes back from the car selection.
#pragma once

#include "ui/screens/screen_controller.h"
#include "wire/EventType.h"
#include "wire/wire_fwd.h"

class GameEvent;
class GameEventManager;
class GameEventModel;
class InputLock;
class OpponentView;
class TickersManager;
class UiButton;
class UiText;

class EventUndergroundCarScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  Inject<TickersManager> _tickersManager{this};
  Inject<GameEventManager> _gameEventManager{this};

  Ref<OpponentView> _playerCar;
  wire::EventType _eventType = wire::EventType::UNDERGROUND_CHALLENGE;
  Ref<UiText> _entryFeeLabel;
  Ref<UiButton> _closeButton, _changeCarButton, _confirmButton;

  // The model of the screen's type (locked ones included) and the card of the current car; the
  // confirm button is live only for a raceable challenge.
  void ValidateEvent();
  void ChangeCar();
  void Confirm();
  void PrepareRace(const Ptr<::GameEvent>& event);
  void OnBackPressed() override;

  bool Confirmed() const { return _confirmed; }
  const Ptr<GameEventModel>& EventModel() const { return _eventModel; }

 protected:
  void OnAwake() override;
  void OnShow() override;

 private:
  // The fee and the balance before it, reported as spent once the server accepts the entry.
  struct Spend {
    Ptr<wire::Price> cost;
    int32_t funds = 0, premium = 0;
  };
  Ptr<::GameEvent> CurrentEvent() const;
  void ReportFee(const Spend& spend);
  void OnPrepared(const Ptr<::GameEvent>& event);
  void OnPrepareFailed(std::exception_ptr error);

  Ptr<GameEventModel> _eventModel;
  Ptr<InputLock> lock_;
  bool _confirmed = false;
  bool _firstShow = true;
};
