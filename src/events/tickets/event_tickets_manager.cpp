/*
 * Answers ticket questions from two server-fed sources, the per-type configuration and the
 * player's ticket records, and changes the records locally only when free tickets are granted.
 * Lookups go through TryGetTicketsConfigByType and Record, which return null when a link of the
 * chain is absent, so the queries fall back to neutral values. Restore times come either from the
 * energy-like rule or from the record's time cut short by a season stage. Purchases are checked
 * against the premium funds first and then left to the server.
 */
#include "events/tickets/event_tickets_manager.h"

#include <algorithm>
#include <utility>

#include "core/data/thrift_record_extensions.h"
#include "events/season_manager.h"
#include "events/tickets/buy_tickets_popup_screen.h"
#include "net/client.h"
#include "player/config.h"
#include "player/notification_manager.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_manager.h"
#include "shop/not_enough/not_enough_popup.h"
#include "ui/screens/ui_manager.h"
#include "wire/Config.h"
#include "wire/EventTicket.h"
#include "wire/EventTicketConfig.h"
#include "wire/EventTicketsConfig.h"
#include "wire/EventType.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/PurchaseEventTicketRequest.h"
#include "wire/PurchaseEventTicketResponse.h"
#include "wire/SeasonStageInfo.h"
#include "wire/UnixTimeInterval.h"

REFLECT(EventTicketsManager, Object);
SERVICE(EventTicketsManager)

EventTicketsManager::EventTicketsManager() = default;
EventTicketsManager::~EventTicketsManager() = default;

int64_t EventTicketsManager::Now() const {
  return settings ? settings->CurrentServerTimestamp() : 0;
}

bool EventTicketsManager::ConfigEnabled() const {
  if (!settings || !settings->Config() || !settings->Config()->GetThriftData()) return false;
  // The map of ticket configs must exist too, because TryGetTicketsConfigByType walks this same
  // chain without checking it again.
  const auto& config = settings->Config()->GetThriftData()->EventTicketsConfig();
  return config && config->TicketConfigs();
}

Ptr<wire::EventTicketConfig> EventTicketsManager::TryGetTicketsConfigByType(
    wire::EventType type) const {
  if (!ConfigEnabled()) return nullptr;
  // This map is keyed by the integer value of the type, while the profile's ticket map in Record
  // is keyed by the enum itself.
  return settings->Config()->GetThriftData()->EventTicketsConfig()->TicketConfigs()->Get(
      static_cast<int32_t>(type));
}

bool EventTicketsManager::IsTicketsEnabledForEvent(wire::EventType type) const {
  auto config = TryGetTicketsConfigByType(type);
  if (!config || !config->Active()) return false;
  // An active config without an interval has no time limit, and a missing start or end leaves that
  // side open. Both bounds are exclusive: with starts 100 and ends 200, tickets are required from
  // 101 to 199.
  const auto& interval = config->ActiveInterval();
  if (!interval) return true;
  int64_t now = Now();
  return (!interval->HasStarts() || interval->Starts() < now) &&
         (!interval->HasEnds() || now < interval->Ends());
}

int32_t EventTicketsManager::GetFreeTicketsLimit(wire::EventType type) const {
  auto config = TryGetTicketsConfigByType(type);
  return config ? config->FreeTicketsLimit() : 0;
}

Ptr<wire::EventTicket> EventTicketsManager::Record(wire::EventType type) const {
  if (!settings || !settings->Profile() || !settings->Profile()->Thrift()) return nullptr;
  const auto& tickets = settings->Profile()->Thrift()->EventTickets();
  return tickets ? tickets->Get(type) : nullptr;
}

int32_t EventTicketsManager::GetAvaliableTickets(wire::EventType type) const {
  auto record = Record(type);
  return record ? record->Quantity() : 0;
}

bool EventTicketsManager::CheckIfEnoughTickets(wire::EventType type) const {
  // A type that needs no tickets at the moment passes whatever the player holds, so callers need
  // not ask IsTicketsEnabledForEvent first.
  return !IsTicketsEnabledForEvent(type) || GetAvaliableTickets(type) >= 1;
}

// Moves the restore time forward to a season stage change when the config restores on event start.
// With a restore due at 5000, a qualification stage running until 4000 gives 4000. If none is
// running and the next stage starts at 4500, the result is 4500. The result is never later than
// nextRestore.
int64_t EventTicketsManager::StageBoundary(const wire::EventTicketConfig& config,
                                           wire::EventType type, int64_t nextRestore) const {
  // The sentinel is the largest 32-bit signed value, so the final minimum yields nextRestore when
  // no stage applies.
  int64_t boundary = kNoBoundary;
  if (config.RestoreOnEventStart() && seasonManager) {
    bool drift = ThriftExtensions::IsDriftEvent(type);
    int64_t now = Now();
    auto qualification = seasonManager->GetQualificationStage(drift);
    const auto& running = qualification ? qualification->ActiveInterval() : nullptr;
    if (running && running->Starts() < now && now < running->Ends())
      return std::min<int64_t>(nextRestore, running->Ends());
    auto next = seasonManager->GetNextStage(drift);
    if (next && next->ActiveInterval() && next->ActiveInterval()->Starts() > now)
      boundary = next->ActiveInterval()->Starts();
  }
  return std::min(nextRestore, boundary);
}

int64_t EventTicketsManager::GetTimestampOfNextFreeTickets(wire::EventType type) const {
  auto config = TryGetTicketsConfigByType(type);
  if (!config) return -1;
  auto record = Record(type);
  if (!record) return config->FreeTicketsRestorePeriodInSeconds();
  // Energy-like tickets come back on their own schedule, so season stages do not shorten the wait.
  if (config->RestoreFreeTicketsLikeEnergy()) return record->NextRestoreTime();
  return StageBoundary(*config, type, record->NextRestoreTime());
}

int64_t EventTicketsManager::GetTicketsFullRestockDelay(wire::EventType type) const {
  auto config = TryGetTicketsConfigByType(type);
  auto record = Record(type);
  if (!config || !record || record->Quantity() >= config->FreeTicketsLimit()) return 0;
  if (config->RestoreFreeTicketsLikeEnergy()) {
    // One period is counted for each missing ticket, starting from the moment tickets were used.
    // With a limit of 5, 2 held, a period of 3600, use at 1000 and now at 2000, the delay is 3 *
    // 3600 + 1000 - 2000 = 9800 seconds. The cast comes before the multiplication to keep it in 64
    // bits.
    return static_cast<int64_t>(config->FreeTicketsLimit() - record->Quantity()) *
               config->FreeTicketsRestorePeriodInSeconds() +
           record->TimeTicketsUsed() - Now();
  }
  return StageBoundary(*config, type, record->NextRestoreTime()) - Now();
}

void EventTicketsManager::AddFreeTickets(wire::EventType type) {
  auto config = TryGetTicketsConfigByType(type);
  // A non-null config already proves that settings exists, which is why settings is dereferenced
  // here without its own check.
  if (!config || !settings->Profile() || !settings->Profile()->Thrift()) return;
  const auto& profile = settings->Profile()->Thrift();
  if (!profile->EventTickets())
    profile->SetEventTickets(New<Map<wire::EventType, Ptr<wire::EventTicket>>>());
  auto record = profile->EventTickets()->Get(type);
  // A player without a record for this type gets one with zero tickets, so the grant below works
  // the same way for new and existing records.
  if (!record) {
    record = New<wire::EventTicket>();
    record->SetNextRestoreTime(
        static_cast<int32_t>(Now() + config->FreeTicketsRestorePeriodInSeconds()));
    record->SetEventType(type);
    record->SetQuantity(0);
    profile->EventTickets()->Set(type, record);
  }
  int32_t held = record->Quantity();
  // Energy-like restore adds a portion: 2 held and a quantity of 1 give 3. The other kind refills
  // to the limit.
  int32_t target = config->RestoreFreeTicketsLikeEnergy()
                       ? held + config->RestoreFreeTicketsQuantity()
                       : config->FreeTicketsLimit();
  // Tickets above the limit survive the refill: with 7 held and a limit of 5 the target is 5, and
  // the player keeps 7.
  record->SetQuantity(std::max(target, held));
  DependencyInjector::Resolve<NotificationManager>()->SyncSeasonTicketsNotifications();
}

void EventTicketsManager::PurchaseTickets(wire::EventType type, const Ptr<wire::Price>& price,
                                          bool pack, Callback<> onSuccess, Callback<> onFailure) {
  // A price that is not for sale is turned away before the funds are looked at, and neither
  // callback fires.
  if (price && !PriceChecks::IsForSale(price.get())) {
    DependencyInjector::Resolve<PriceManager>()->RefuseImpossiblePrice(*price);
    return;
  }
  // No price, or a price without a premium amount, counts as covered and goes straight to the
  // server.
  bool enough =
      !price || !price->HasPremiumAmount() ||
      (settings->Profile() && settings->Profile()->PremiumFunds() >= price->PremiumAmount());
  if (!enough) {
    const int32_t held = settings->Profile() ? settings->Profile()->PremiumFunds() : 0;
    // The popup is given only the shortfall: a price of 50 with 30 held asks for 20. A missing
    // profile counts as holding 0.
    OpenNotEnoughPopup(true, price->PremiumAmount() - held);
    return;
  }
  auto request = New<wire::PurchaseEventTicketRequest>();
  request->SetEventType(type);
  if (price) request->SetPrice(price);
  request->SetPurchasePack(pack);
  // Nothing is added to the ticket record here. On success the notifications are synced before
  // onSuccess runs; on failure the error detail is dropped and only onFailure runs.
  client->Send<wire::PurchaseEventTicketResponse>(
      wire::Operation::PURCHASE_EVENT_TICKET, request,
      {{Keep{this},
        [onSuccess](const Ptr<wire::PurchaseEventTicketResponse>&) {
          DependencyInjector::Resolve<NotificationManager>()->SyncSeasonTicketsNotifications();
          onSuccess.Fire();
        }}},
      Callback<Failure>{{Keep{this}, [onFailure](Failure) { onFailure.Fire(); }}});
}

void EventTicketsManager::OpenTicketsShop(wire::EventType type, Callback<> onTicketsObtained) {
  auto config = TryGetTicketsConfigByType(type);
  // Without a ticket config there is nothing to sell, so no popup opens and onTicketsObtained is
  // not used.
  if (!config) return;
  auto* popup = DependencyInjector::Resolve<UIManager>()->Open<BuyTicketsPopupScreen>();
  if (popup)
    popup->Init(GetFreeTicketsLimit(type), GetTimestampOfNextFreeTickets(type), type, config,
                std::move(onTicketsObtained));
}
