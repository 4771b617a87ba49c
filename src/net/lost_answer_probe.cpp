#include "net/lost_answer_probe.h"

#include <functional>

#include "player/player_cars.h"
#include "player/profile.h"
#include "wire/BuyCrateRequest.h"
#include "wire/EngineRepairRequest.h"
#include "wire/GoodPrice.h"
#include "wire/GoodPrize.h"
#include "wire/OpenCratesInfo.h"
#include "wire/OpenFreeCrateRequest.h"
#include "wire/Operation.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PurchaseCarRequest.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseRequestV2.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeRequest.h"
#include "wire/record.h"

namespace LostAnswerProbe {

namespace {

using Reading = std::vector<int64_t>;
using O = wire::Operation;

// How an operation reads what it names, and what it does to it. Without `change`, any change
// of the reading tells that it was applied; with it, each entry of the reading moves by its
// own amount (0: that entry tells nothing).
struct Probe {
  std::function<std::optional<Reading>(const wire::Record&, const Profile&)> read;
  std::function<std::optional<Reading>(const wire::Record&)> change;
};

std::optional<Reading> Funds(const wire::Record&, const Profile& p) {
  return Reading{p.Funds(), p.PremiumFunds()};
}

// The price the request carries under one of the usual names.
Ptr<wire::Price> PriceOf(const wire::Record& request) {
  for (std::string_view name : {"price", "purchasePrice", "upgradePrice"})
    if (request.HasField(name))
      if (auto price = request.GetField(name).As<wire::Price>()) return price;
  return nullptr;
}

std::optional<Reading> PriceChange(const wire::Record& request) {
  Ptr<wire::Price> price = PriceOf(request);
  if (!price) return std::nullopt;
  return Reading{-int64_t{price->Amount()}, -int64_t{price->PremiumAmount()}};
}

// A good: its price comes off, the funds and premium funds of its prizes arrive.
std::optional<Reading> GoodChange(const wire::Record& record) {
  const auto& good = static_cast<const wire::PurchaseRequestV2&>(record).Good();
  if (!good) return std::nullopt;
  int64_t funds = 0, premium = 0;
  if (good->Price() && good->Price()->Price()) {
    funds -= good->Price()->Price()->Amount();
    premium -= good->Price()->Price()->PremiumAmount();
  }
  if (good->Prizes())
    for (const auto& prize : *good->Prizes())
      if (prize && prize->Prize()) {
        funds += prize->Prize()->Funds();
        premium += prize->Prize()->PremiumFunds();
      }
  return Reading{funds, premium};
}

std::optional<Reading> CarsOfModel(const wire::Record& record, const Profile& p) {
  const auto& request = static_cast<const wire::PurchaseCarRequest&>(record);
  if (!request.HasCarId() || !p.PlayerCars) return std::nullopt;
  return Reading{static_cast<int64_t>(p.PlayerCars->GetAllCarsByStockId(request.CarId()).size())};
}

Ptr<PlayerCar> NamedCar(const wire::Record& request, const Profile& p) {
  if (!p.PlayerCars || !request.HasField("playerCarId")) return nullptr;
  return p.PlayerCars->GetCarById(request.GetField("playerCarId").AsInt());
}

// The car's installed parts of the category and the parts it owns of it, id by id.
std::optional<Reading> PartsOfCategory(const wire::Record& record, const Profile& p) {
  const auto& request = static_cast<const wire::UpgradeRequest&>(record);
  Ptr<PlayerCar> car = NamedCar(record, p);
  if (!car || !car->Thrift()) return std::nullopt;
  const auto& thrift = *car->Thrift();
  Reading reading;
  if (request.HasSuspensionUpgradeInventoryId() || request.HasSuspensionUpgradeId()) {
    reading.push_back(thrift.SuspensionActiveUpgrades() ? thrift.SuspensionActiveUpgrades()->Count()
                                                        : 0);
    if (thrift.SuspensionActiveUpgrades())
      for (const auto& [slot, part] : *thrift.SuspensionActiveUpgrades())
        reading.push_back(
            part ? static_cast<int64_t>(static_cast<const wire::Record&>(*part).Hash()) : 0);
    return reading;
  }
  if (!request.HasUpgradeCategory()) return std::nullopt;
  const wire::UpgradeCategory category = request.UpgradeCategory();
  if (const auto& active = thrift.ActiveUpgrades(); active && active->Contains(category))
    if (const auto& units = active->Get(category))
      for (const auto& [unit, id] : *units) {
        reading.push_back(static_cast<int64_t>(unit));
        reading.push_back(id);
      }
  reading.push_back(-1);  // installed parts end here
  if (const auto& bought = thrift.PurchasedUpgrades(); bought && bought->Contains(category))
    if (const auto& units = bought->Get(category))
      for (const auto& [unit, parts] : *units) {
        reading.push_back(static_cast<int64_t>(unit));
        if (parts)
          for (const auto& [id, part] : *parts) reading.push_back(id);
      }
  return reading;
}

std::optional<Reading> Crates(const wire::Record&, const Profile& p) {
  const auto& info = p.Thrift() ? p.Thrift()->OpenCratesInfo() : nullptr;
  if (!info) return Reading{0, 0};
  return Reading{info->Count(), info->OpenFreeCrateDate()};
}

std::optional<Reading> EngineBlown(const wire::Record& record, const Profile& p) {
  Ptr<PlayerCar> car = NamedCar(record, p);
  if (!car) return std::nullopt;
  return Reading{car->EngineBlown() ? 1 : 0};
}

// By the request's record, which each operation that spends or grants has of its own; a
// request of another kind that carries a price is judged by the funds of that price.
const Probe* ProbeOf(const wire::Record& request) {
  static const Probe kGood{Funds, GoodChange};
  static const Probe kCar{CarsOfModel, [](const wire::Record&) { return Reading{1}; }};
  static const Probe kPart{PartsOfCategory, nullptr};
  static const Probe kCrate{Crates, nullptr};
  static const Probe kRepair{EngineBlown, [](const wire::Record&) { return Reading{-1}; }};
  static const Probe kPriced{Funds, PriceChange};
  const wire::RecordInfo* type = &request.Info();
  if (type == &wire::PurchaseRequestV2::kInfo) return &kGood;
  if (type == &wire::PurchaseCarRequest::kInfo) return &kCar;
  if (type == &wire::UpgradeRequest::kInfo) return &kPart;
  if (type == &wire::BuyCrateRequest::kInfo || type == &wire::OpenFreeCrateRequest::kInfo)
    return &kCrate;
  if (type == &wire::EngineRepairRequest::kInfo) return &kRepair;
  if (PriceOf(request)) return &kPriced;
  return nullptr;
}

}  // namespace

bool JudgesByHoldings(int32_t operation) {
  switch (static_cast<O>(operation)) {
    case O::PURCHASE_V2:
    case O::PURCHASE_CAR:
    case O::PURCHASE_CAR_OFFER:
    case O::PLAYER_CAR_CUSTOMIZE:
    case O::PLAYER_CAR_UPGRADE:
    case O::PLAYER_CAR_UPGRADE_SALE:
    case O::ENGINE_REPAIR:
    case O::CRATE_BUY:
    case O::CRATE_OPEN_FREE:
    case O::CLAIM_CRATE_REWARD:
    case O::INVENTORY_PURCHASE_SLOT:
    case O::INVENTORY_SALE:
    case O::MARKET_PURCHASE:
    case O::MARKET_SALE:
    case O::MARKET_PURCHASE_SLOT:
    case O::MARKET_RECALL:
    case O::PRIZE_BOX_OPEN:
    case O::PRIZE_BOX_PURCHASE:
    case O::PRIZE_CARD_OPEN:
    case O::SPECIAL_OFFER_PURCHASE:
    case O::PURCHASE_VIP_STATUS:
    case O::PURCHASE_EVENT_TICKET:
    case O::PURCHASE_ADS_FUNCTIONALITY:
    case O::FORTUNE_WHEEL_SPIN:
    case O::RENT_CARS:
    case O::INVEST_OFFER:
    case O::CLAIM_GIFT:
    case O::CLAIM_MAIL_REWARD:
    case O::CLAIM_RACE_PASS_TIER_REWARD:
    case O::CLAIM_RACE_PASS_TASK_REWARD:
    case O::SKIP_RACE_PASS_TIER:
    case O::SURVEY_REWARD:
    case O::CREW_MANAGER_BUY_POINTS:
    case O::CREW_MECHANIC_RESET_COOLDOWN:
    case O::VIDEO_OFFER:
    case O::VIDEO_OFFER_ORDER_CONFIRM:
    case O::APPLY_WILD_CARD:
    case O::TEAM_BONUS:
    case O::REALTIME_BET:
    case O::DRIFT_REALTIME_BET:
    case O::REALTIME_LEAGUE_I_WANT_MY_PRIZE:
    case O::DRIFT_REALTIME_LEAGUE_I_WANT_MY_PRIZE:
    case O::SPECIAL_EVENT_WANT_AWARD:
      return true;
    default:
      return false;
  }
}

std::optional<Reading> Read(const wire::Record& request, const Profile* profile) {
  const Probe* probe = ProbeOf(request);
  if (!probe || !profile) return std::nullopt;
  return probe->read(request, *profile);
}

LostAnswerOutcome Judge(const wire::Record& request, const std::optional<Reading>& before,
                        const std::optional<Reading>& after) {
  const Probe* probe = ProbeOf(request);
  if (!probe || !before || !after) return LostAnswerOutcome::Unknown;
  if (!probe->change)
    return *before == *after ? LostAnswerOutcome::NotApplied : LostAnswerOutcome::Applied;
  const std::optional<Reading> change = probe->change(request);
  if (!change || change->size() != before->size()) return LostAnswerOutcome::Unknown;
  // Each entry the operation moves says "applied" when it moved by that much, "not applied"
  // when it stayed, and nothing when something else moved it too.
  bool applied = false, unapplied = false;
  for (size_t i = 0; i < change->size(); ++i) {
    if ((*change)[i] == 0) continue;
    const int64_t moved = (*after)[i] - (*before)[i];
    if (moved == (*change)[i]) applied = true;
    if (moved == 0) unapplied = true;
  }
  if (applied == unapplied) return LostAnswerOutcome::Unknown;
  return applied ? LostAnswerOutcome::Applied : LostAnswerOutcome::NotApplied;
}

}  // namespace LostAnswerProbe
