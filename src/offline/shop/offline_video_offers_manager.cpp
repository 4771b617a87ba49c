/*
 * Plays the server's part for rewarded videos: the offer's type picks a reward, which is written
 * straight into the profile's record while a matching response is filled. A granted offer also
 * gets its use time stored. The answer then waits in a coroutine, which announces the profile's
 * changes, fires the success event and resets the manager, in that order. Refused offers take the
 * same path, but leave no use time and announce nothing. The ad quest keeps its own weekly state
 * in the profile, renewed before each payment.
 */
#include "offline/shop/offline_video_offers_manager.h"

#include <algorithm>
#include <cstdint>

#include "offline/shop/offline_holiday_and_tickets.h"
#include "offline/shop/offline_market_manager.h"
#include "offline/shop/offline_prize_payment.h"

#include "ads/quest/ad_quest_manager.h"
#include "core/application_event_dispatcher.h"
#include "core/device/low_memory_handler.h"
#include "core/device/system_tools.h"
#include "offline/offline_world.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "upgrades/model/mechanic_manager.h"
#include "wire/AdvertisingQuestConfig.h"
#include "wire/Consumable.h"
#include "wire/CrewMember.h"
#include "wire/CrewRacer.h"
#include "wire/CrewRacerWork.h"
#include "wire/CrewRacerWorkType.h"
#include "wire/CrewSpeciality.h"
#include "wire/EventType.h"
#include "wire/InventoryItem.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCars.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeConsumable.h"
#include "wire/Profile.h"
#include "wire/VideoOffer.h"
#include "wire/VideoOfferOrderConfirmRequest.h"
#include "wire/VideoOfferOrderConfirmResponse.h"
#include "wire/VideoOfferType.h"
#include "wire/VideoOfferTypeConfig.h"
#include "wire/network_common_constants.h"

REFLECT(OfflineVideoOffersManager, VideoOffersManager);

OfflineVideoOffersManager::OfflineVideoOffersManager() = default;
OfflineVideoOffersManager::~OfflineVideoOffersManager() = default;

// Keeps one entry per offer type, created on first use; later uses only overwrite its time, in
// server seconds. Without a profile nothing is recorded.
void OfflineVideoOffersManager::AddUsedVideoOffer(wire::VideoOfferType type) {
  const auto& profile = settings->Profile();
  if (!profile) return;
  if (!profile->VideoOffers())
    profile->SetVideoOffers(New<Map<wire::VideoOfferType, Ptr<wire::VideoOffer>>>());
  auto use = profile->VideoOffers()->Get(type, nullptr);
  if (!use) {
    use = New<wire::VideoOffer>();
    use->SetType(type);
    profile->VideoOffers()->Set(type, use);
  }
  use->SetLastUseTime(static_cast<int32_t>(settings->CurrentServerTimestamp()));
}

// Does nothing while the stored expiry lies ahead; an expiry equal to now already counts as over.
// A new week clears the stage and the collected days together, since the payment relies on both
// describing the same week.
void OfflineVideoOffersManager::StartQuestWeekIfOver(::Profile& profile, int64_t now) {
  if (profile.AdvertisingQuestExpirationTime() > now) return;
  const int64_t day = AdQuestManager::SecondsInDay;
  // Integer division finds the start of the current day and the added one moves to the next. With
  // 86400 seconds in a day, 100000 gives (1 + 1) * 86400 = 172800. A time exactly on midnight
  // gives the midnight a day later.
  const int64_t midnight = (now / day + 1) * day;
  // Whole days left until Sunday. Two days before Sunday this is 2, so the week expires at the
  // midnight that ends Sunday; on Sunday itself it is 0 and the coming midnight is the end.
  const int32_t daysToMonday = (AdQuestManager::Sunday - AdQuestManager::DayOfWeek(now)) % 7;
  profile.SetAdvertisingQuestStage(0);
  profile.SetAdvertisingQuestExpirationTime(static_cast<int32_t>(midnight + daysToMonday * day));
  profile.Thrift()->SetCollectedAdvertisingQuestPrizes(New<List<int32_t>>());
}

// The ad quest's video pays today's reward once, and Sunday's only after the six others.
static Ptr<wire::PrizeAwardResult> PayQuestDay(::Profile& profile,
                                               const Ptr<wire::AdvertisingQuestConfig>& quest,
                                               int64_t now) {
  // Must run before the collected list is read: a new week replaces that list, and last week's
  // days would otherwise block today's reward.
  OfflineVideoOffersManager::StartQuestWeekIfOver(profile, now);
  const int32_t today = AdQuestManager::DayOfWeek(now);
  const auto& awards = quest ? quest->Awards() : nullptr;
  const auto& record = profile.Thrift();
  if (!record->CollectedAdvertisingQuestPrizes())
    record->SetCollectedAdvertisingQuestPrizes(New<List<int32_t>>());
  const auto& collected = record->CollectedAdvertisingQuestPrizes();
  const bool taken = collected->Contains(today);
  // Sunday opens only when the count of collected days equals the required number exactly. Other
  // days never depend on the count, so a missed day costs its own reward and Sunday's.
  const bool locked =
      today == AdQuestManager::Sunday &&
      collected->Count() != AdQuestManager::CollectedRewardsForLastRewardAvailability;
  // A null result means nothing was paid and no state of the day changed. Days are numbered from
  // 1, so with five awards day 6 is refused here, before the index below could run past the list.
  if (!awards || today > static_cast<int32_t>(awards->Count()) || taken || locked) return nullptr;
  const Ptr<wire::Prize>& prize = (*awards)[static_cast<size_t>(today - 1)];
  if (prize) OfflinePrizePayment::Pay(profile, *prize);
  // The day is marked even if its award entry is null, so it counts towards Sunday and the caller
  // still sees a granted offer.
  collected->Add(today);
  profile.SetAdvertisingQuestStage(profile.AdvertisingQuestStage() + 1);
  auto award = New<wire::PrizeAwardResult>();
  award->SetCollectedPrize(prize);
  return award;
}

// Each case changes the profile at once and describes the reward in the response; only the answer
// is delayed. A case that finds no profile or configuration usually still counts as granted, with
// an empty or zero reward. Only the ad quest and unknown types clear the flag.
void OfflineVideoOffersManager::ActivateInternal() {
  auto response = New<wire::VideoOfferOrderConfirmResponse>();
  const auto& request = ConfirmRequest();
  const auto& profile = settings->Profile();
  auto type = VideoOfferType();
  bool granted = true;
  switch (type) {
    case wire::VideoOfferType::FREE_GOLD: {
      auto collected = New<wire::Prize>();
      collected->SetPremiumFunds(1);
      auto award = New<wire::PrizeAwardResult>();
      award->SetCollectedPrize(collected);
      response->SetAward(award);
      // A type absent from the price list yields id 0, and the balance changes only if the
      // settings return a price for the id.
      int32_t id = wire::network_commonConstants::VIDEO_OFFER_PRICELIST()->Get(type, 0);
      auto price = settings->GetPrice(id);
      if (profile && price)
        profile->Thrift()->SetPremiumFunds(profile->PremiumFunds() + price->PremiumAmount());
      break;
    }
    case wire::VideoOfferType::FREE_GOLD_LOBBY:
    case wire::VideoOfferType::FREE_CASH: {
      // The free-gift tiles' videos pay what their tiles show.
      auto config = GetVideoOfferConfigByType(type);
      bool gold = type == wire::VideoOfferType::FREE_GOLD_LOBBY;
      // A missing configuration gives an amount of 0, which is still answered as a granted prize.
      int32_t amount = !config ? 0 : gold ? config->GoldCount() : config->CashCount();
      auto collected = New<wire::Prize>();
      if (gold)
        collected->SetPremiumFunds(amount);
      else
        collected->SetFunds(amount);
      auto award = New<wire::PrizeAwardResult>();
      award->SetCollectedPrize(collected);
      response->SetAward(award);
      if (profile) {
        const auto& record = profile->Thrift();
        if (gold)
          record->SetPremiumFunds(profile->PremiumFunds() + amount);
        else
          record->SetFunds(profile->Funds() + amount);
      }
      break;
    }
    case wire::VideoOfferType::FREE_MANAGER_USE: {
      // The double reward: the last race's prize again, by the offer's percentage, once.
      auto config = GetVideoOfferConfigByType(type);
      OfflineWorld* races = world.get();
      const int64_t prize = races ? races->lastRacePrize : 0;
      const int64_t percent = config ? config->RaceAwardInPercent() : 0;
      // Multiplied in 64 bits before dividing, so the fraction is cut only once and a large prize
      // does not overflow on the way: 333 at 50 percent is 16650 / 100 = 166.
      const auto bonus = static_cast<int32_t>(prize * percent / 100);
      // Cleared once read, so a second video after the same race pays 0.
      if (races) races->lastRacePrize = 0;
      auto collected = New<wire::Prize>();
      collected->SetFunds(bonus);
      auto award = New<wire::PrizeAwardResult>();
      award->SetCollectedPrize(collected);
      response->SetAward(award);
      if (profile) profile->Thrift()->SetFunds(profile->Funds() + bonus);
      break;
    }
    case wire::VideoOfferType::FREE_ENGINE_REPAIR:
      // The response carries an empty car list; the repair itself is made on the current car's
      // record.
      response->SetPlayerCars(New<wire::PlayerCars>());
      if (profile && profile->PlayerCars)
        if (auto car = profile->PlayerCars->CurrentCar()) car->Thrift()->SetEngineBlown(false);
      break;
    case wire::VideoOfferType::CONSUMABLE: {
      auto kind = request ? request->Consumable() : wire::Consumable{};
      auto unit = New<wire::PrizeConsumable>();
      unit->SetConsumable(kind);
      unit->SetAmount(1);
      auto collected = New<wire::Prize>();
      collected->SetConsumables(New<List<Ptr<wire::PrizeConsumable>>>());
      collected->Consumables()->Add(unit);
      auto award = New<wire::PrizeAwardResult>();
      award->SetCollectedPrize(collected);
      response->SetAward(award);
      if (profile) {
        const auto& record = profile->Thrift();
        if (!record->InventoryItems())
          record->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
        // The first stack of this kind is kept and any later duplicates are left alone. If none
        // exists, a new one starts at 0, so the shared increment below brings both cases to the
        // right amount.
        Ptr<wire::InventoryItem> held;
        for (const auto& item : *record->InventoryItems())
          if (item && item->HasConsumable() && item->Consumable() == kind && !held) held = item;
        if (!held) {
          held = New<wire::InventoryItem>();
          held->SetConsumable(kind);
          held->SetAmount(0);
          record->InventoryItems()->Add(held);
        }
        held->SetAmount(held->Amount() + 1);
      }
      break;
    }
    case wire::VideoOfferType::SPEED_UP_MECHANIC: {
      // The mechanic's rest is shortened by what the offer's configuration says.
      auto config = GetVideoOfferConfigByType(type);
      const auto& crew = profile ? profile->Thrift()->Crew() : nullptr;
      Ptr<wire::CrewMember> mechanic = crew && crew->Contains(wire::CrewSpeciality::MECHANIC)
                                           ? crew->Get(wire::CrewSpeciality::MECHANIC)
                                           : nullptr;
      if (mechanic && config) {
        // The rest is moved back in time, so that its length stays the whole rest and the
        // lobby's rest bar moves on by what the video took off. It ends no earlier than now.
        const int64_t now = settings->CurrentServerTimestamp();
        const int64_t earliest = now - mechanic->CooldownInSeconds();
        const int64_t moved =
            static_cast<int64_t>(mechanic->LastUseTime()) - config->SpeedUpTimeInSeconds();
        // With now 10000, a rest of 3600 and a speed-up of 1800, a last use at 9000 moves to 7200
        // and the rest ends at 10800. A last use at 7000 would move to 5200, but is held at 6400,
        // so the rest ends exactly now.
        mechanic->SetLastUseTime(static_cast<int32_t>(std::max(moved, earliest)));
        // Called after the new time is in the record, so that what is cached can include it.
        DependencyInjector::Resolve<MechanicManager>()->CacheMechanic();
      }
      break;
    }
    case wire::VideoOfferType::SPEED_UP_RACER: {
      // The crew racer's work in progress ends sooner by what the offer's configuration says.
      auto config = GetVideoOfferConfigByType(type);
      const auto& crew = profile ? profile->Thrift()->Crew() : nullptr;
      Ptr<wire::CrewMember> racer = crew && crew->Contains(wire::CrewSpeciality::RACER)
                                        ? crew->Get(wire::CrewSpeciality::RACER)
                                        : nullptr;
      const auto& details = racer ? racer->RacerDetails() : nullptr;
      // The current work type is read only once it is known to be set, and its work only once the
      // map is known to contain it.
      if (config && details && details->HasCurrentWorkType() && details->Works() &&
          details->Works()->Contains(details->CurrentWorkType())) {
        const auto& work = details->Works()->Get(details->CurrentWorkType());
        // Here the duration itself shrinks, unlike the mechanic's rest: 3600 less 900 leaves 2700,
        // while 600 less 900 stops at 0.
        const int32_t left = work->WorkTimeInSeconds() - config->SpeedUpTimeInSeconds();
        work->SetWorkTimeInSeconds(left > 0 ? left : 0);
      }
      break;
    }
    case wire::VideoOfferType::ADVERTISING_QUEST: {
      auto config = GetVideoOfferConfigByType(type);
      auto award = profile ? PayQuestDay(*profile, config ? config->QuestConfig() : nullptr,
                                         settings->CurrentServerTimestamp())
                           : nullptr;
      response->SetAward(award);
      // A day that is locked, already taken or without an award is refused, so its video leaves no
      // use time.
      granted = award != nullptr;
      break;
    }
    case wire::VideoOfferType::MARKET_REFRESH:
      // If the resolved manager is not the offline one, the response has no listings but the offer
      // still counts as used.
      if (auto market = Cast<OfflineMarketManager>(DependencyInjector::Resolve<MarketManager>()))
        response->SetMarketItems(market->CreateItems());
      break;
    case wire::VideoOfferType::TICKET_DRAG_SEASON:
    case wire::VideoOfferType::TICKET_DRIFT_SEASON:
      if (auto tickets = Cast<OfflineEventTicketsManager>(
              DependencyInjector::Resolve<EventTicketsManager>())) {
        tickets->SetAvaliableTicketsForEvent(type == wire::VideoOfferType::TICKET_DRAG_SEASON
                                                 ? wire::EventType::SEASON
                                                 : wire::EventType::DRIFT_SEASON,
                                             1);
      }
      break;
    default:
      // An unhandled type still gets its answer after the wait, so the caller is not left hanging.
      granted = false;
      break;
  }
  if (granted) AddUsedVideoOffer(type);
  // The coroutine runs on the application's dispatcher and outlives this call.
  appEventDispatcher->StartCoroutine(CallSuccessWithDelay(2, response, granted));
}

// The response is taken by value because the routine resumes after the caller's locals are gone.
Routine OfflineVideoOffersManager::CallSuccessWithDelay(
    float seconds, Ptr<wire::VideoOfferOrderConfirmResponse> response, bool granted) {
  Ptr<OfflineVideoOffersManager> self(this);  // lives until the routine has answered
  // An advert plays in real time: the game's clock may stand still meanwhile (the drift
  // tutorial stops it between its steps) and the input would stay locked for good.
  co_await RealSeconds{seconds};
  // The balances changed before the wait; the top bar and bound screens hear of it with the
  // answer, as after a server's, so that they do not count the reward in while the video plays.
  const Ptr<::Profile>& profile = self->settings ? self->settings->Profile() : nullptr;
  // The profile is read again after the wait, as it may have been replaced or removed in between.
  if (granted && profile) OfflinePrizePayment::Announce(*profile);
  // Fires for refused offers too, so handlers must cope with a response that has no award.
  self->onSuccess_.Fire(response);
  // Comes last, so the handlers run before the offer's state is reset.
  self->Reset(true);
}
