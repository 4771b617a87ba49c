#include "net/lost_answer_probe.h"

#include <functional>
#include <string>
#include <utility>

#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "wire/ApplyWildCardRequest.h"
#include "wire/BuyCrateRequest.h"
#include "wire/ClaimGiftRequest.h"
#include "wire/ClaimMailRewardRequest.h"
#include "wire/ClaimRacePassTierRewardRequest.h"
#include "wire/EngineRepairRequest.h"
#include "wire/FortuneWheelConfig.h"
#include "wire/FortuneWheelSlotPrize.h"
#include "wire/FortuneWheelSpinRequest.h"
#include "wire/GearboxTuneRequest.h"
#include "wire/GearboxTuning.h"
#include "wire/Gift.h"
#include "wire/GoodPrice.h"
#include "wire/GoodPrize.h"
#include "wire/HideProfileRequest.h"
#include "wire/InternalMail.h"
#include "wire/InventoryItem.h"
#include "wire/InventoryPurchaseSlotRequest.h"
#include "wire/MarketItem.h"
#include "wire/MarketPurchaseRequest.h"
#include "wire/MarketPurchaseSlotRequest.h"
#include "wire/MarketRecallRequest.h"
#include "wire/MarketSaleRequest.h"
#include "wire/OpenCratesInfo.h"
#include "wire/OpenFreeCrateRequest.h"
#include "wire/Operation.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeBox.h"
#include "wire/PrizeBoxRequest.h"
#include "wire/PrizeCard.h"
#include "wire/PrizeCardOpenRequest.h"
#include "wire/Profile.h"
#include "wire/PurchaseCarRequest.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchasePrizeBox.h"
#include "wire/PurchasePrizeBoxRequest.h"
#include "wire/PurchaseRequestV2.h"
#include "wire/PurchaseVipStatusRequest.h"
#include "wire/RacePassInfo.h"
#include "wire/SkipRacePassTierRequest.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/TeamAbandonRequest.h"
#include "wire/TeamCreateRequest.h"
#include "wire/TeamJoinRequest.h"
#include "wire/UpdateProfileRequest.h"
#include "wire/UpgradeRequest.h"
#include "wire/VipStatusPurchase.h"
#include "wire/record.h"

namespace LostAnswerProbe {

namespace {

using Reading = std::vector<int64_t>;
using O = wire::Operation;

// How an operation reads what it names, and what it does to it. Without `change`, any change
// of the reading tells that it was applied; with it, each entry of the reading moves by its
// own amount (0: that entry tells nothing). A probe whose effect depends on what the reading
// itself holds judges the two readings with `judge` instead.
struct Probe {
  std::function<std::optional<Reading>(const wire::Record&, const Profile&, const Config*)> read;
  std::function<std::optional<Reading>(const wire::Record&)> change;
  std::function<LostAnswerOutcome(const Reading&, const Reading&)> judge;
};

std::optional<Reading> Funds(const wire::Record&, const Profile& p) {
  return Reading{p.Funds(), p.PremiumFunds()};
}

// The price the request carries under one of the usual names.
Ptr<wire::Price> PriceOf(const wire::Record& request) {
  for (std::string_view name :
       {"price", "purchasePrice", "upgradePrice", "refreshPrice", "customizationPrice"})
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

// The price's funds and premium funds as they come off.
Reading Cost(const Ptr<wire::Price>& price) {
  if (!price) return Reading{0, 0};
  return Reading{-int64_t{price->Amount()}, -int64_t{price->PremiumAmount()}};
}

// A market lot: its price and the slot it may need come off the funds.
std::optional<Reading> LotChange(const wire::Record& record) {
  const auto& request = static_cast<const wire::MarketPurchaseRequest&>(record);
  if (!request.MarketItem() || !request.MarketItem()->Price()) return std::nullopt;
  Reading change = Cost(request.MarketItem()->Price());
  const Reading slot = Cost(request.InventorySlotPurchasePrice());
  change[0] += slot[0];
  change[1] += slot[1];
  return change;
}

// Where the inventory item the request names is: in the inventory (pending ones too), and
// among the player's own lots on the market.
std::optional<Reading> ItemPlace(int32_t item, const Profile& p) {
  const auto& thrift = p.Thrift();
  if (!thrift) return std::nullopt;
  auto holds = [item](const auto& items) {
    if (items)
      for (const auto& held : *items)
        if (held && held->Id() == item) return int64_t{1};
    return int64_t{0};
  };
  int64_t onMarket = 0;
  if (thrift->MarketItems())
    for (const auto& lot : *thrift->MarketItems())
      if (lot && lot->InventoryItem() && lot->InventoryItem()->Id() == item) onMarket = 1;
  return Reading{std::max(holds(thrift->InventoryItems()), holds(thrift->PendingInventoryItems())),
                 onMarket};
}

std::optional<Reading> SoldItem(const wire::Record& record, const Profile& p) {
  const auto& request = static_cast<const wire::MarketSaleRequest&>(record);
  if (!request.HasInventoryItemId()) return std::nullopt;
  return ItemPlace(request.InventoryItemId(), p);
}

std::optional<Reading> RecalledItem(const wire::Record& record, const Profile& p) {
  const auto& request = static_cast<const wire::MarketRecallRequest&>(record);
  if (!request.HasInventoryItemId()) return std::nullopt;
  return ItemPlace(request.InventoryItemId(), p);
}

std::optional<Reading> MarketSlots(const wire::Record&, const Profile& p) {
  if (!p.Thrift()) return std::nullopt;
  return Reading{p.Thrift()->MarketPurchasedSlots()};
}

std::optional<Reading> InventorySlots(const wire::Record&, const Profile& p) {
  if (!p.Thrift()) return std::nullopt;
  return Reading{p.Thrift()->InventoryPurchasedSlots()};
}

template <typename Request>
std::optional<Reading> SlotsBought(const wire::Record& record) {
  const auto& request = static_cast<const Request&>(record);
  if (request.SlotsQuantity() <= 0) return std::nullopt;
  return Reading{request.SlotsQuantity()};
}

// A prize box bought: one more box of its type, its price off the funds.
std::optional<Reading> BoxesOfType(const wire::Record& record, const Profile& p) {
  const auto& request = static_cast<const wire::PurchasePrizeBoxRequest&>(record);
  if (!request.PrizeBox() || !p.Thrift()) return std::nullopt;
  int64_t boxes = 0;
  if (p.Thrift()->Prizeboxes())
    for (const auto& box : *p.Thrift()->Prizeboxes())
      if (box && box->Type() == request.PrizeBox()->Type()) ++boxes;
  return Reading{boxes, p.Funds(), p.PremiumFunds()};
}

std::optional<Reading> BoxBought(const wire::Record& record) {
  const auto& request = static_cast<const wire::PurchasePrizeBoxRequest&>(record);
  if (!request.PrizeBox()) return std::nullopt;
  const Reading cost = Cost(request.PrizeBox()->Price());
  return Reading{1, cost[0], cost[1]};
}

// A prize box opened leaves the new ones: it is gone, or waits for its special prize.
std::optional<Reading> BoxState(const wire::Record& record, const Profile& p) {
  const auto& request = static_cast<const wire::PrizeBoxRequest&>(record);
  if (!request.HasId() || !p.Thrift()) return std::nullopt;
  if (p.Thrift()->Prizeboxes())
    for (const auto& box : *p.Thrift()->Prizeboxes())
      if (box && box->Id() == request.Id()) return Reading{static_cast<int64_t>(box->State())};
  return Reading{0};
}

// VIP time: its price in premium funds comes off.
std::optional<Reading> PremiumFunds(const wire::Record&, const Profile& p) {
  return Reading{p.PremiumFunds()};
}

std::optional<Reading> VipBought(const wire::Record& record) {
  const auto& request = static_cast<const wire::PurchaseVipStatusRequest&>(record);
  if (!request.VipStatusPurchase() || request.VipStatusPurchase()->Gold() <= 0) return std::nullopt;
  return Reading{-int64_t{request.VipStatusPurchase()->Gold()}};
}

// A race pass tier's prize: whether its track has received it.
std::optional<Reading> TierPrizeReceived(const wire::Record& record, const Profile& p) {
  const auto& request = static_cast<const wire::ClaimRacePassTierRewardRequest&>(record);
  const auto& info = p.Thrift() ? p.Thrift()->RacePassInfo() : nullptr;
  if (!info || !request.HasTierIndex()) return std::nullopt;
  const auto& received =
      request.Premium() ? info->ReceivedPremiumRewards() : info->ReceivedRewards();
  return Reading{received && received->Contains(request.TierIndex()) ? 1 : 0};
}

// A tier skip raises the current tier by one.
std::optional<Reading> CurrentTier(const wire::Record&, const Profile& p) {
  const auto& info = p.Thrift() ? p.Thrift()->RacePassInfo() : nullptr;
  if (!info) return std::nullopt;
  return Reading{info->CurrentTierIndex()};
}

// Hiding the profile, or showing it again, sets the profile's hidden flag: 1 while hidden.
std::optional<Reading> ProfileHidden(const wire::Record&, const Profile& p) {
  return Reading{p.IsHidden() ? 1 : 0};
}

// A prize card opened leaves the player's cards.
std::optional<Reading> PrizeCardHeld(const wire::Record& record, const Profile& p) {
  const auto& request = static_cast<const wire::PrizeCardOpenRequest&>(record);
  if (!request.HasPrizeCardId() || !p.Thrift()) return std::nullopt;
  if (const auto& cards = p.Thrift()->PrizeCards())
    for (const auto& card : *cards)
      if (card && card->Id() == request.PrizeCardId()) return Reading{1};
  return Reading{0};
}

// A gift claimed is taken: the server moves its open time on to the next gift of its kind, or
// drops it. Read as its open time, or -1 without a gift of that kind.
std::optional<Reading> GiftOfKind(const wire::Record& record, const Profile& p) {
  const auto& request = static_cast<const wire::ClaimGiftRequest&>(record);
  if (!request.HasGiftType()) return std::nullopt;
  const auto& gifts = p.Gifts();
  if (!gifts || !gifts->Contains(request.GiftType())) return Reading{-1};
  const auto& gift = gifts->Get(request.GiftType());
  return Reading{gift ? int64_t{gift->OpenTime()} : -1};
}

// A mail's rewards claimed mark it claimed, or take it from the mailbox: 0 while it waits, 1
// once claimed, 2 once gone.
std::optional<Reading> MailClaimed(const wire::Record& record, const Profile& p) {
  const auto& request = static_cast<const wire::ClaimMailRewardRequest&>(record);
  if (!request.HasId()) return std::nullopt;
  if (const auto& mails = p.Mails())
    for (const auto& mail : *mails)
      if (mail && mail->Id() == request.Id()) return Reading{mail->Claimed() ? 1 : 0};
  return Reading{2};
}

// A premium spin of the fortune wheel names nothing, but the wheel's configuration, as it was
// when the spin left, names its cost and every slot it may land on: the premium funds and
// funds the player holds, then, slot by slot, how the two move when it lands there.
// Without a wheel that costs something, only the holdings are read, and they tell nothing.
std::optional<Reading> WheelSpin(const wire::Record&, const Profile& p, const Config* config) {
  Reading reading{p.PremiumFunds(), p.Funds()};
  const auto wheel = config ? config->FortuneWheelConfig() : nullptr;
  if (!wheel || wheel->SpinCostInPremium() <= 0 || !wheel->PrizesForPremium()) return reading;
  for (const auto& slot : *wheel->PrizesForPremium()) {
    const auto& prize = slot ? slot->Prize() : nullptr;
    reading.push_back(int64_t{prize ? prize->PremiumFunds() : 0} - wheel->SpinCostInPremium());
    reading.push_back(prize ? prize->Funds() : 0);
  }
  return reading;
}

// Applied when the two holdings moved just as one slot moves them; not applied when neither
// moved and no slot leaves both as they were; anything else (a payout meanwhile) tells nothing.
LostAnswerOutcome JudgeSpin(const Reading& before, const Reading& after) {
  if (before.size() < 4 || before.size() % 2 != 0 || after.size() < 2)
    return LostAnswerOutcome::Unknown;
  const int64_t premium = after[0] - before[0], funds = after[1] - before[1];
  bool landed = false, stillSlot = false;
  for (size_t i = 2; i + 1 < before.size(); i += 2) {
    if (before[i] == premium && before[i + 1] == funds) landed = true;
    if (before[i] == 0 && before[i + 1] == 0) stillSlot = true;
  }
  if (landed && !(premium == 0 && funds == 0)) return LostAnswerOutcome::Applied;
  if (premium == 0 && funds == 0 && !stillSlot) return LostAnswerOutcome::NotApplied;
  return LostAnswerOutcome::Unknown;
}

// What a request makes of the player's state, read as the state holds it now followed by what
// the request asks for: [n, n entries now, the entries asked for]. Another change meanwhile
// raises the versions whether or not the request was applied, but leaves these as they were.
Reading Made(Reading now, const Reading& wanted) {
  Reading reading{static_cast<int64_t>(now.size())};
  reading.insert(reading.end(), now.begin(), now.end());
  reading.insert(reading.end(), wanted.begin(), wanted.end());
  return reading;
}

// Applied when the state now holds what was asked; not applied when it still holds what it
// held when the request left (and that was not what was asked); else unknown.
LostAnswerOutcome JudgeMade(const Reading& before, const Reading& after) {
  auto split = [](const Reading& r) -> std::optional<std::pair<Reading, Reading>> {
    if (r.empty() || r[0] < 0 || static_cast<size_t>(r[0]) + 1 > r.size()) return std::nullopt;
    const auto middle = r.begin() + 1 + r[0];
    return std::make_pair(Reading(r.begin() + 1, middle), Reading(middle, r.end()));
  };
  const auto was = split(before), is = split(after);
  if (!was || !is || was->second != is->second) return LostAnswerOutcome::Unknown;
  if (is->first == is->second) return LostAnswerOutcome::Applied;
  if (is->first == was->first) return LostAnswerOutcome::NotApplied;
  return LostAnswerOutcome::Unknown;
}

// The team the profile names: founding one sets it to the new team's id (any one), joining
// one to that team's, leaving one clears it.
std::optional<Reading> TeamMade(const wire::Record& record, const Profile& p) {
  if (!p.Thrift()) return std::nullopt;
  const int64_t team = p.Thrift()->TeamId();
  const wire::RecordInfo* type = &record.Info();
  if (type == &wire::TeamJoinRequest::kInfo) {
    const auto& join = static_cast<const wire::TeamJoinRequest&>(record);
    if (!join.HasTeamId()) return std::nullopt;
    return Made({team}, {join.TeamId()});
  }
  if (type == &wire::TeamAbandonRequest::kInfo) return Made({team}, {0});
  // A team founded: whether the profile names a team at all, since its id is the server's.
  return Made({team != 0 ? 1 : 0}, {1});
}

Reading TuningValues(const wire::GearboxTuning* tuning) {
  if (!tuning) return Reading{-1};
  Reading values{tuning->FinalDrive(), tuning->OverRevLimiter()};
  if (tuning->Gears())
    for (int32_t gear : *tuning->Gears()) values.push_back(gear);
  return values;
}

// A gearbox saved: the named car's active gearbox, ratio by ratio.
std::optional<Reading> GearboxMade(const wire::Record& record, const Profile& p) {
  const auto& request = static_cast<const wire::GearboxTuneRequest&>(record);
  Ptr<PlayerCar> car = NamedCar(record, p);
  if (!request.ActiveTuning() || !car || !car->Thrift()) return std::nullopt;
  return Made(TuningValues(car->Thrift()->ActiveTuning().get()),
              TuningValues(request.ActiveTuning().get()));
}

// A profile update: each readable field it sets, as the profile holds it. A password alone
// names nothing the profile shows.
std::optional<Reading> ProfileFieldsMade(const wire::Record& record, const Profile& p) {
  const auto& request = static_cast<const wire::UpdateProfileRequest&>(record);
  const auto& held = p.Thrift();
  if (!held) return std::nullopt;
  Reading now, wanted;
  auto text = [](const std::string& s) {
    return static_cast<int64_t>(std::hash<std::string>{}(s));
  };
  if (request.HasUsername()) {
    now.push_back(text(held->Username()));
    wanted.push_back(text(request.Username()));
  }
  if (request.HasEmail()) {
    now.push_back(text(held->Email()));
    wanted.push_back(text(request.Email()));
  }
  if (request.HasFacebookId()) {
    now.push_back(text(held->FacebookId()));
    wanted.push_back(text(request.FacebookId()));
  }
  if (request.HasGoogleId()) {
    now.push_back(text(held->GoogleId()));
    wanted.push_back(text(request.GoogleId()));
  }
  if (request.HasAppleId()) {
    now.push_back(text(held->AppleId()));
    wanted.push_back(text(request.AppleId()));
  }
  if (request.HasClan()) {
    now.push_back(held->Clan());
    wanted.push_back(request.Clan());
  }
  if (request.HasSubscribedToMarketingBullshit()) {
    now.push_back(held->SubscribedToMarketingBullshit() ? 1 : 0);
    wanted.push_back(request.SubscribedToMarketingBullshit() ? 1 : 0);
  }
  if (now.empty() || request.HasNewPasswordHash()) return std::nullopt;
  return Made(std::move(now), wanted);
}

// The readers that need the profile alone.
template <std::optional<Reading> (*F)(const wire::Record&, const Profile&)>
std::optional<Reading> ByProfile(const wire::Record& r, const Profile& p, const Config*) {
  return F(r, p);
}

// By the request's record, which each operation that spends or grants has of its own; a
// request of another kind that carries a price is judged by the funds of that price.
const Probe* ProbeOf(const wire::Record& request) {
  static const Probe kGood{ByProfile<Funds>, GoodChange};
  static const Probe kCar{ByProfile<CarsOfModel>, [](const wire::Record&) { return Reading{1}; }};
  static const Probe kPart{ByProfile<PartsOfCategory>, nullptr};
  static const Probe kCrate{ByProfile<Crates>, nullptr};
  static const Probe kRepair{ByProfile<EngineBlown>,
                             [](const wire::Record&) { return Reading{-1}; }};
  static const Probe kPriced{ByProfile<Funds>, PriceChange};
  static const Probe kLot{ByProfile<Funds>, LotChange};
  static const Probe kSale{ByProfile<SoldItem>, [](const wire::Record&) { return Reading{-1, 1}; }};
  static const Probe kRecall{ByProfile<RecalledItem>,
                             [](const wire::Record&) { return Reading{1, -1}; }};
  static const Probe kMarketSlot{ByProfile<MarketSlots>,
                                 SlotsBought<wire::MarketPurchaseSlotRequest>};
  static const Probe kInventorySlot{ByProfile<InventorySlots>,
                                    SlotsBought<wire::InventoryPurchaseSlotRequest>};
  static const Probe kBoxBought{ByProfile<BoxesOfType>, BoxBought};
  static const Probe kBoxOpened{ByProfile<BoxState>, nullptr};
  static const Probe kVip{ByProfile<PremiumFunds>, VipBought};
  static const Probe kTierPrize{ByProfile<TierPrizeReceived>,
                                [](const wire::Record&) { return Reading{1}; }};
  static const Probe kTierSkip{ByProfile<CurrentTier>,
                               [](const wire::Record&) { return Reading{1}; }};
  static const Probe kPrizeCard{ByProfile<PrizeCardHeld>,
                                [](const wire::Record&) { return Reading{-1}; }};
  static const Probe kGift{ByProfile<GiftOfKind>, nullptr};
  static const Probe kMail{ByProfile<MailClaimed>, nullptr};
  static const Probe kSpin{WheelSpin, nullptr, JudgeSpin};
  static const Probe kHide{ByProfile<ProfileHidden>, nullptr};
  static const Probe kTeam{ByProfile<TeamMade>, nullptr, JudgeMade};
  static const Probe kGearbox{ByProfile<GearboxMade>, nullptr, JudgeMade};
  static const Probe kProfileFields{ByProfile<ProfileFieldsMade>, nullptr, JudgeMade};
  const wire::RecordInfo* type = &request.Info();
  if (type == &wire::TeamCreateRequest::kInfo || type == &wire::TeamJoinRequest::kInfo ||
      type == &wire::TeamAbandonRequest::kInfo)
    return &kTeam;
  if (type == &wire::GearboxTuneRequest::kInfo) return &kGearbox;
  if (type == &wire::UpdateProfileRequest::kInfo) return &kProfileFields;
  if (type == &wire::PrizeCardOpenRequest::kInfo) return &kPrizeCard;
  if (type == &wire::ClaimGiftRequest::kInfo) return &kGift;
  if (type == &wire::ClaimMailRewardRequest::kInfo) return &kMail;
  if (type == &wire::FortuneWheelSpinRequest::kInfo) return &kSpin;
  if (type == &wire::HideProfileRequest::kInfo) return &kHide;
  if (type == &wire::MarketPurchaseRequest::kInfo) return &kLot;
  if (type == &wire::MarketSaleRequest::kInfo) return &kSale;
  if (type == &wire::MarketRecallRequest::kInfo) return &kRecall;
  if (type == &wire::MarketPurchaseSlotRequest::kInfo) return &kMarketSlot;
  if (type == &wire::InventoryPurchaseSlotRequest::kInfo) return &kInventorySlot;
  if (type == &wire::PurchasePrizeBoxRequest::kInfo) return &kBoxBought;
  if (type == &wire::PrizeBoxRequest::kInfo) return &kBoxOpened;
  if (type == &wire::PurchaseVipStatusRequest::kInfo) return &kVip;
  if (type == &wire::ClaimRacePassTierRewardRequest::kInfo) return &kTierPrize;
  if (type == &wire::SkipRacePassTierRequest::kInfo) return &kTierSkip;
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

bool JudgesByHoldings(int32_t operation, const wire::Record* request) {
  switch (static_cast<O>(operation)) {
    case O::MARKET_ADS:
      return request && PriceOf(*request);
    case O::APPLY_WILD_CARD:
      // Asked without forceCreate, it only names the units already at their best.
      if (request && &request->Info() == &wire::ApplyWildCardRequest::kInfo) {
        const auto& wildCard = static_cast<const wire::ApplyWildCardRequest&>(*request);
        return wildCard.HasForceCreate() && wildCard.ForceCreate();
      }
      return true;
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
    case O::TEAM_BONUS:
    case O::REALTIME_BET:
    case O::DRIFT_REALTIME_BET:
    case O::REALTIME_LEAGUE_I_WANT_MY_PRIZE:
    case O::DRIFT_REALTIME_LEAGUE_I_WANT_MY_PRIZE:
    case O::SPECIAL_EVENT_WANT_AWARD:
    case O::HIDE_PROFILE:
      return true;
    default:
      return false;
  }
}

bool JudgesByWhatItMakes(const wire::Record& request) {
  const wire::RecordInfo* type = &request.Info();
  return type == &wire::TeamCreateRequest::kInfo || type == &wire::TeamJoinRequest::kInfo ||
         type == &wire::TeamAbandonRequest::kInfo || type == &wire::GearboxTuneRequest::kInfo ||
         type == &wire::UpdateProfileRequest::kInfo;
}

std::optional<Reading> Read(const wire::Record& request, const Profile* profile,
                            const Config* config) {
  const Probe* probe = ProbeOf(request);
  if (!probe || !profile) return std::nullopt;
  return probe->read(request, *profile, config);
}

LostAnswerOutcome Judge(const wire::Record& request, const std::optional<Reading>& before,
                        const std::optional<Reading>& after) {
  const Probe* probe = ProbeOf(request);
  if (!probe || !before || !after) return LostAnswerOutcome::Unknown;
  if (probe->judge) return probe->judge(*before, *after);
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
