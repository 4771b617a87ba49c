/*
 * Runs one car rent from the server's question to the sale offer, with the shared carRentPipe
 * holding its state. The answer opens the rent screen, SelectCar records a choice in the pipe, and
 * closing the screen reports that choice or a skip to whoever started the rent. Paths that end the
 * pipe empty the field before running a callback, so a callback may start a new rent at once.
 */
#include "ads/car_rent/car_rent_manager.h"

#include <utility>
#include <vector>

#include "ads/car_rent/car_rent_offer_screen.h"
#include "ads/car_rent/car_rent_screen.h"
#include "core/device/system_tools.h"
#include "core/log.h"
#include "net/client.h"
#include "player/settings.h"
#include "services/analytics/data_science_analytics.h"
#include "services/video_offers_manager.h"
#include "shop/goods/shop_scroll_manager.h"
#include "ui/screens/ui_manager.h"
#include "wire/Operation.h"
#include "wire/OpponentCar.h"
#include "wire/PurchaseGood.h"
#include "wire/RentCar.h"
#include "wire/RentCarsRequest.h"
#include "wire/RentCarsResponse.h"
#include "wire/VideoOfferType.h"

REFLECT(CarRentManager, Object);
SERVICE(CarRentManager)

CarRentManager::CarRentManager() = default;
CarRentManager::~CarRentManager() = default;

void CarRentManager::ShowRentCarsIfAvailable(wire::EventType eventType,
                                             Callback<const Ptr<wire::RentCar>&> onRentCarSelected,
                                             Callback<> onSkipped) {
  // The pipe is complete and in place before the question goes out, because an overridden
  // RequestRentCars may answer immediately.
  auto pipe = New<CarRentPipe>();
  pipe->onCarSelected = std::move(onRentCarSelected);
  pipe->onSkipped = std::move(onSkipped);
  carRentPipe = pipe;
  RequestRentCars(eventType);
}

void CarRentManager::RequestRentCars(wire::EventType eventType) {
  auto request = New<wire::RentCarsRequest>();
  request->SetEventType(eventType);
  // The error handler presents the failure as well. A refused question offers no car, as an
  // empty answer does; otherwise a race that waits for the choice would wait for ever.
  Ptr<CarRentPipe> asked = carRentPipe;
  client->Send<wire::RentCarsResponse>(wire::Operation::RENT_CARS, request,
                                       {{this, &CarRentManager::ShowSelectRentCar}},
                                       Callback<Failure>{{this,
                                                          [this, asked](Failure) {
                                                            // The pipe captured when asking identifies the
                                                            // question. If it has been replaced or cleared
                                                            // since, this late failure must not end the newer
                                                            // rent.
                                                            if (!asked || carRentPipe != asked)
                                                              return;
                                                            carRentPipe = nullptr;
                                                            asked->onSkipped.Fire();
                                                          }}},
                                       false, true);
}

void CarRentManager::ShowSelectRentCar(const Ptr<wire::RentCarsResponse>& response) {
  Ptr<CarRentPipe> pipe = carRentPipe;
  if (!pipe) return;
  // A null response, a null list and an empty list all count as no offer and end in onSkipped, as
  // does a screen that can't be opened.
  const bool offered = response && response->RentCars() && response->RentCars()->Count() > 0;
  CarRentScreen* screen = offered && uiManager ? uiManager->Open<CarRentScreen>() : nullptr;
  if (!screen) {
    carRentPipe = nullptr;
    pipe->onSkipped.Fire();
    return;
  }
  // Selection and tracking both look up the offered cars in this response, so it must be stored
  // before the player can choose.
  pipe->RentResponse = response;
  screen->OnClosed += {this, &CarRentManager::RentCarClosed};
  std::vector<Ptr<wire::RentCar>> cars;
  for (const Ptr<wire::RentCar>& car : *response->RentCars()) cars.push_back(car);
  screen->Init(cars);
}

bool CarRentManager::IsRentCarsVideoAvailable() {
  return videoOffersManager && videoOffersManager->IsSupported() &&
         videoOffersManager->IsActive(wire::VideoOfferType::RENT_CAR);
}

void CarRentManager::SelectCar(int32_t rentCarId, Callback<> onSuccess) {
  if (!carRentPipe) return;
  if (!IsRentCarsVideoAvailable()) {
    // The choice is recorded before onSuccess runs, so if that callback closes the screen,
    // RentCarClosed already finds the car. onCarSelected itself waits for the close.
    OnRentCarSelected(rentCarId);
    onSuccess.Fire();
    return;
  }
  VideoOfferDetails offer;
  offer.rentCarId = rentCarId;
  videoOffersManager->Activate(
      wire::VideoOfferType::RENT_CAR,
      {{this,
        [this, rentCarId, onSuccess](const Ptr<wire::VideoOfferOrderConfirmResponse>&) {
          OnRentCarSelected(rentCarId);
          onSuccess.Fire();
        }}},
      offer);
}

void CarRentManager::OnRentCarSelected(int32_t rentCarId) {
  Ptr<CarRentPipe> pipe = carRentPipe;
  if (!pipe || !pipe->RentResponse || !pipe->RentResponse->RentCars()) return;
  // Any earlier choice is dropped first. If cars 3 and 5 were offered and 9 is asked for, the pipe
  // ends up with no car, and closing the screen then counts as a skip.
  pipe->selectedCar = nullptr;
  for (const Ptr<wire::RentCar>& car : *pipe->RentResponse->RentCars()) {
    if (car && car->RentCarId() == rentCarId) {
      pipe->selectedCar = car;
      break;
    }
  }
  pipe->carSelected = static_cast<bool>(pipe->selectedCar);
  if (!pipe->carSelected) {
    Log::Warning("rent car " + std::to_string(rentCarId) + " was not offered");
    return;
  }
  const Ptr<wire::OpponentCar>& car = pipe->selectedCar->OpponentCar();
  // An offered car without opponent data is still selected, but is reported as -1, the same value
  // as a rejection.
  TrackDecision(car ? car->CarId() : -1);
}

// Only reports the decision; the pipe ends in RentCarClosed, when the screen closes.
void CarRentManager::RentRejected() {
  if (carRentPipe) TrackDecision(-1);
}

void CarRentManager::TrackDecision(int32_t selectedCarId) {
  if (!dataScienceAnalytics || !carRentPipe || !carRentPipe->RentResponse) return;
  std::vector<int32_t> offered;
  if (const auto& cars = carRentPipe->RentResponse->RentCars()) {
    for (const Ptr<wire::RentCar>& car : *cars)
      if (car && car->OpponentCar()) offered.push_back(car->OpponentCar()->CarId());
  }
  dataScienceAnalytics->TrackRentCarDecision(offered, selectedCarId);
}

void CarRentManager::RentCarClosed() {
  Ptr<CarRentPipe> pipe = carRentPipe;
  if (!pipe) return;
  if (pipe->carSelected) {
    // The pipe stays in the field here, since GetCurrentSelectedRentCar and ShowRentCarOffer still
    // need the chosen car after this callback.
    pipe->onCarSelected.Fire(pipe->selectedCar);
    return;
  }
  carRentPipe = nullptr;
  pipe->onSkipped.Fire();
}

Ptr<wire::RentCar> CarRentManager::GetCurrentSelectedRentCar() const {
  return carRentPipe && carRentPipe->carSelected ? carRentPipe->selectedCar : nullptr;
}

void CarRentManager::ShowRentCarOffer(bool wonRace, Callback<> onOfferClosed) {
  Ptr<CarRentPipe> pipe = carRentPipe;
  Ptr<wire::RentCar> car = pipe && pipe->carSelected ? pipe->selectedCar : nullptr;
  Ptr<wire::PurchaseGood> good = car && !car->GoodId().empty() && shopScrollManager
                                     ? shopScrollManager->TryFindGood(car->GoodId())
                                     : nullptr;
  // wonRace is only passed on to the screen and doesn't decide whether it opens. If it doesn't
  // open, the pipe is left as it was.
  CarRentOfferScreen* screen = good && uiManager ? uiManager->Open<CarRentOfferScreen>() : nullptr;
  if (!screen) {
    onOfferClosed.Fire();
    return;
  }
  carRentPipe = nullptr;
  screen->Init(good, wonRace, std::move(onOfferClosed));
}
