/*
 * Answers a request for rent cars on the spot. RequestRentCars hands the event type to
 * CreateResponse, which compares the career's race with the list from RentRaces, sorts the
 * catalogue by power and has the race builders make a car for each offer. The response is passed
 * to ShowSelectRentCar even when it holds no cars.
 */
#include "offline/races/offline_car_rent_manager.h"

#include <algorithm>
#include <string>

#include "core/log.h"
#include "offline/offline_record_reader.h"
#include "offline/races/offline_race_builders.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/Career.h"
#include "wire/OpponentCar.h"
#include "wire/RentCar.h"
#include "wire/RentCarsResponse.h"

REFLECT(OfflineCarRentManager, CarRentManager);

OfflineCarRentManager::OfflineCarRentManager() = default;
OfflineCarRentManager::~OfflineCarRentManager() = default;

// The resource is read anew at each call. A missing file or list gives no races and so no offers,
// while an entry that is not a number is logged and skipped.
std::vector<int> OfflineCarRentManager::RentRaces() {
  std::vector<int> races;
  std::optional<DataNode> node = OfflineRecordReader::LoadNode("offline/rentcars.yaml");
  const DataNode* list = node ? node->Find("careerRaces") : nullptr;
  if (!list || !list->IsList()) return races;
  for (const DataNode& item : list->items) {
    try {
      races.push_back(std::stoi(item.scalar));
    } catch (const std::exception&) {
      Log::Warning("not a race number at " + item.Where());
    }
  }
  return races;
}

Ptr<wire::RentCarsResponse> OfflineCarRentManager::CreateResponse(wire::EventType eventType) {
  auto response = New<wire::RentCarsResponse>();
  const Ptr<Profile> profile = settings ? settings->Profile() : nullptr;
  const Ptr<wire::Career> career = profile ? profile->Career : nullptr;
  if (eventType != wire::EventType::CAREER || !career || !raceBuilders) return response;
  const std::vector<int> races = RentRaces();
  // The career counts races from 0 and the file from 1, so a CurrentRaceNr of 4 matches a listed
  // 5.
  if (std::find(races.begin(), races.end(), career->CurrentRaceNr() + 1) == races.end())
    return response;

  // The offline player owns every catalogue car, so the rent cars are the strongest models
  // other than the one the player races now.
  Ptr<PlayerCar> current = profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  std::vector<Ptr<Cars::Car>> candidates;
  for (const Ptr<Cars::Car>& car : settings->Cars()->Active()) {
    if (!current || car->Id() != current->CarId()) candidates.push_back(car);
  }
  std::sort(candidates.begin(), candidates.end(),
            [](const Ptr<Cars::Car>& a, const Ptr<Cars::Car>& b) {
              // Stronger first; equal ratings keep the catalogue's order of ids.
              if (a->PowerRating() != b->PowerRating()) return a->PowerRating() > b->PowerRating();
              // std::sort does not keep the order of equal elements, so the id decides and the
              // same catalogue gives the same offers.
              return a->Id() < b->Id();
            });
  const int32_t ownRank = current ? current->CarRank() : 0;
  auto cars = New<List<Ptr<wire::RentCar>>>();
  // The limit is on the cars added rather than on the index, so a candidate without an opponent
  // car makes room for the next one.
  for (size_t i = 0; i < candidates.size() && cars->Count() < RentCarsOffered; ++i) {
    Ptr<wire::OpponentCar> opponent = raceBuilders->CreateOpponentCar(candidates[i]);
    if (!opponent) continue;
    // With an own rank of 300 the first candidate gets 400 and the second 350; without a current
    // car the own rank counts as 0.
    opponent->SetPotentialRank(ownRank + 50 * static_cast<int32_t>(RentCarsOffered - i));
    auto rent = New<wire::RentCar>();
    rent->SetRentCarId(static_cast<int32_t>(i) + 1);
    // No offline good sells a car, so no sale offer follows the race.
    rent->SetGoodId("");
    rent->SetOpponentCar(opponent);
    cars->Add(rent);
  }
  response->SetRentCars(cars);
  return response;
}

void OfflineCarRentManager::RequestRentCars(wire::EventType eventType) {
  ShowSelectRentCar(CreateResponse(eventType));
}
