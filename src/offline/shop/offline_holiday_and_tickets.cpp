/*
 * Serves the holiday quest and the event tickets from the local profile and configuration. The
 * holiday half picks quest nodes from the node table and pays the quest's award. The tickets half
 * keeps a record per event type on the profile and an entry per type in the configuration. The
 * setup method creates both, while the count setter only changes a record that already exists, and
 * a purchase ends in that setter. Changed premium funds are written first and announced
 * afterwards.
 */
#include "offline/shop/offline_holiday_and_tickets.h"
#include "offline/shop/offline_prize_payment.h"

#include <string>

#include "core/log.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/not_enough/not_enough_popup.h"
#include "wire/Config.h"
#include "wire/EventTicket.h"
#include "wire/EventTicketConfig.h"
#include "wire/EventTicketsConfig.h"
#include "wire/EventType.h"
#include "wire/HolidayQuestNodes.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/SpecialAppearance.h"

REFLECT(OfflineHolidayManager, HolidayManager);
REFLECT(OfflineEventTicketsManager, EventTicketsManager);

// --- holiday --------------------------------------------------------------------------------

Ptr<wire::HolidayQuestNodes> OfflineHolidayManager::GenerateQuest() {
  if (!IsQuestConfigured()) return nullptr;
  auto table = HolidayConfigLoader::LoadConfig();
  auto quest = New<wire::HolidayQuestNodes>();
  auto nodes = New<Set<std::string>>();
  if (table && table->Nodes()) {
    // The kinds form the outer loop and the break ends the search at the first match, so each kind
    // gives at most one node. From "racer_1", "mechanic_2", "mechanic_5" the quest gets mechanic_2
    // and racer_1. With no table the set stays empty, but the quest is still returned.
    for (const char* kind : {"mechanic", "racer"}) {
      for (const auto& name : *table->Nodes()) {
        if (name.find(kind) != std::string::npos) {
          nodes->Add(name);
          break;
        }
      }
    }
  }
  quest->SetNodes(nodes);
  return quest;
}

void OfflineHolidayManager::SendRewardRequest(Callback<> onSuccess, Callback<Failure>) {
  const auto& profile = settings ? settings->Profile() : nullptr;
  auto holiday = CurrentHoliday();
  if (profile && profile->Thrift() && holiday) {
    // A new map takes the place of the old one, so the profile then lists the award of the current
    // holiday alone.
    auto awards = New<Map<wire::SpecialAppearance, Ptr<wire::Price>>>();
    auto price = New<wire::Price>();
    price->SetPremiumAmount(1);
    awards->Set(*holiday, price);
    profile->Thrift()->SetSpecialEventsAwards(awards);
    // The award the quest shows is paid, as the server's answer pays it, and the wallet hears.
    profile->Thrift()->SetPremiumFunds(profile->PremiumFunds() + price->PremiumAmount());
    OfflinePrizePayment::Announce(*profile);
  }
  onSuccess.Fire();
}

// --- tickets --------------------------------------------------------------------------------

void OfflineEventTicketsManager::PurchaseTickets(wire::EventType type,
                                                 const Ptr<wire::Price>& price, bool pack,
                                                 Callback<> onSuccess, Callback<>) {
  const auto& profile = settings ? settings->Profile() : nullptr;
  // A missing price costs 0 and a missing profile holds 0, so the comparison below needs no null
  // checks of its own.
  int32_t cost = price ? price->PremiumAmount() : 0;
  int32_t held = profile ? profile->PremiumFunds() : 0;
  if (held >= cost) {
    // The coins the popup asked for are taken, as the server takes them, and the wallet hears.
    if (profile && cost > 0) {
      // With 12 held and a cost of 5, 7 remain. A cost of 0 skips this step, and nothing is
      // announced.
      profile->SetPremiumFunds(held - cost);
      OfflinePrizePayment::Announce(*profile);
    }
    SetAvaliableTicketsForEvent(type, pack ? 5 : 1);
    onSuccess.Fire();
    return;
  }
  // The popup is given the shortfall, not the full price: 3 held against a cost of 10 asks for 7.
  // Neither callback is fired on this path.
  Log::Info("not enough premium funds for event tickets: " + std::to_string(cost - held) +
            " missing");
  OpenNotEnoughPopup(true, cost - held);
}

// Creates whatever is missing on the way to the record and the configuration entry, so it works on
// a profile that never had tickets. A second call for the same type resets the record to zero
// tickets and starts the restore period again from now.
void OfflineEventTicketsManager::SetupTicketsForEvent(wire::EventType type, bool restoreLikeEnergy,
                                                      int32_t restorePeriod) {
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->Thrift()) return;
  int64_t now = settings->CurrentServerTimestamp();
  auto tickets = profile->Tickets();
  if (!tickets) {
    tickets = New<Map<wire::EventType, Ptr<wire::EventTicket>>>();
    profile->SetTickets(tickets);
  }
  Ptr<wire::EventTicket> record = tickets->Get(type, nullptr);
  if (!record) {
    record = New<wire::EventTicket>();
    tickets->Set(type, record);
  }
  record->SetQuantity(0);
  record->SetEventType(type);
  record->SetNextRestoreTime(static_cast<int32_t>(now + restorePeriod));
  record->SetTimeTicketsUsed(static_cast<int32_t>(now));
  const Ptr<wire::Config>& config = settings->Config()->GetThriftData();
  auto ticketsConfig = config->EventTicketsConfig();
  if (!ticketsConfig) {
    ticketsConfig = New<wire::EventTicketsConfig>();
    config->SetEventTicketsConfig(ticketsConfig);
  }
  auto configs = ticketsConfig->TicketConfigs();
  if (!configs) {
    configs = New<Map<int32_t, Ptr<wire::EventTicketConfig>>>();
    ticketsConfig->SetTicketConfigs(configs);
  }
  // The entry is built anew and replaces an earlier one of this type; entries of other types stay.
  // This map is keyed by the type's number, while the profile's map is keyed by the type itself.
  auto entry = New<wire::EventTicketConfig>();
  entry->SetActive(true);
  entry->SetEventType(type);
  entry->SetFreeTicketsLimit(5);
  entry->SetFreeTicketsRestorePeriodInSeconds(restorePeriod);
  auto price = New<wire::Price>();
  price->SetPremiumAmount(5);
  entry->SetTicketPrice(price);
  entry->SetRestoreFreeTicketsQuantity(1);
  entry->SetRestoreFreeTicketsLikeEnergy(restoreLikeEnergy);
  configs->Set(static_cast<int32_t>(type), entry);
}

void OfflineEventTicketsManager::SetAvaliableTicketsForEvent(wire::EventType type, int32_t count) {
  const auto& profile = settings ? settings->Profile() : nullptr;
  const auto& tickets = profile && profile->Thrift() ? profile->Thrift()->EventTickets() : nullptr;
  Ptr<wire::EventTicket> record = tickets ? tickets->Get(type, nullptr) : nullptr;
  // Without a record nothing is created here; the call logs a warning and returns.
  if (!record) {
    Log::Warning("no ticket record of that event type to set");
    return;
  }
  int64_t now = settings->CurrentServerTimestamp();
  auto config = TryGetTicketsConfigByType(type);
  // A type without configuration falls back to 300 seconds, so the next restore time is still set.
  // The period starts again at each call, whatever the count.
  int32_t period = config ? config->FreeTicketsRestorePeriodInSeconds() : 300;
  record->SetQuantity(count);
  record->SetNextRestoreTime(static_cast<int32_t>(now + period));
  record->SetTimeTicketsUsed(static_cast<int32_t>(now));
}
