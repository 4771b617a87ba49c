// Renting a better car for one career race. Before the race the server may offer a few rent
// cars; the player picks one in the rent screen (for a rewarded video where rent videos run,
// for free otherwise) or leaves it. The chosen car takes the place of the player's car in that
// race, and after a won race the shop good that sells it is offered.
//
// One rent in progress is a pipe: it starts with ShowRentCarsIfAvailable, and exactly one of
// its two callbacks runs when the choice ends. A pipe without a chosen car ends there; one with
// a car stays (the career race reads it) until the sale offer opens, the next rent question
// replaces it, or ClearPipe. A service; main thread only.
//
//   rent->ShowRentCarsIfAvailable(wire::EventType::CAREER, {this, &X::OnRented},
//                                 {this, &X::OnSkipped});
#pragma once

#include <cstdint>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/EventType.h"
#include "wire/wire_fwd.h"

class Client;
class DataScienceAnalytics;
class Settings;
class ShopScrollManager;
class UIManager;
class VideoOffersManager;

class CarRentManager : public Object {
  REFLECTED;

 public:
  struct CarRentPipe : Object {
    Ptr<wire::RentCarsResponse> RentResponse;
    Callback<const Ptr<wire::RentCar>&> onCarSelected;
    Callback<> onSkipped;
    bool carSelected = false;
    Ptr<wire::RentCar> selectedCar;
  };

  Inject<::Client> client{this};
  Inject<::UIManager> uiManager{this};
  Inject<::VideoOffersManager> videoOffersManager{this};
  Inject<::DataScienceAnalytics> dataScienceAnalytics{this};
  Inject<::ShopScrollManager> shopScrollManager{this};
  Inject<::Settings> settings{this};

  CarRentManager();
  ~CarRentManager() override;

  // Starts a new pipe (dropping any old one) and asks the server for the rent cars of the event
  // type. A refusal goes to the general error handling, which tells the player, and ends the
  // pipe as skipped, so that the race goes on with the player's own car.
  void ShowRentCarsIfAvailable(wire::EventType eventType,
                               Callback<const Ptr<wire::RentCar>&> onRentCarSelected,
                               Callback<> onSkipped);
  // Rent cars cost a video: video offers work here and the RENT_CAR offer may run now.
  bool IsRentCarsVideoAvailable();
  // The player chose a car: at once when the rent is free, else once the video's reward is
  // confirmed; `onSuccess` then runs. A failed or closed video chooses nothing.
  void SelectCar(int32_t rentCarId, Callback<> onSuccess);
  // The player left the rent screen with the back action.
  void RentRejected();
  // The chosen car of the pipe, or null.
  Ptr<wire::RentCar> GetCurrentSelectedRentCar() const;
  // After a race: opens the sale offer of the rented car and ends the pipe; without a pipe or a
  // good that sells the car, `onOfferClosed` runs at once.
  void ShowRentCarOffer(bool wonRace, Callback<> onOfferClosed);
  bool RentCarPipeInProgress() const { return static_cast<bool>(carRentPipe); }
  bool IsPipeBroken() const { return !carRentPipe; }
  void ClearPipe() { carRentPipe = nullptr; }

  // The answer to the rent question; public for the offline substitute and tests.
  void ShowSelectRentCar(const Ptr<wire::RentCarsResponse>& response);

  Ptr<CarRentPipe> carRentPipe;

 protected:
  // Sends the rent question; the offline substitute answers it itself.
  virtual void RequestRentCars(wire::EventType eventType);

 private:
  void OnRentCarSelected(int32_t rentCarId);
  void RentCarClosed();
  void TrackDecision(int32_t selectedCarId);
};
