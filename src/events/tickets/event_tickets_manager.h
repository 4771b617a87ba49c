// Tickets of the event types that cost one per race: whether tickets are required now, how
// many the player holds, when free ones come back, the client-side restore when a countdown
// ends and the purchase for premium currency. The configuration and the ticket records come
// from the server; "now" is the server time. A service; main thread only.
#pragma once

#include <cstdint>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "events/season_manager.h"
#include "wire/wire_fwd.h"

class Client;
class Settings;

class EventTicketsManager : public Object {
  REFLECTED;

 public:
  static constexpr int64_t kNoBoundary = 2147483647;

  EventTicketsManager();
  ~EventTicketsManager() override;

  bool ConfigEnabled() const;
  // The type's ticket config while the configuration has them, else null.
  Ptr<wire::EventTicketConfig> TryGetTicketsConfigByType(wire::EventType type) const;
  bool IsTicketsEnabledForEvent(wire::EventType type) const;
  int32_t GetFreeTicketsLimit(wire::EventType type) const;
  int32_t GetAvaliableTickets(wire::EventType type) const;
  bool CheckIfEnoughTickets(wire::EventType type) const;
  // Unix seconds; -1 without a config, the bare restore period without a ticket record.
  int64_t GetTimestampOfNextFreeTickets(wire::EventType type) const;
  // Seconds until the free tickets are full again; 0 when they are.
  int64_t GetTicketsFullRestockDelay(wire::EventType type) const;
  // Gives back free tickets when their countdown ends; never takes tickets away.
  void AddFreeTickets(wire::EventType type);
  // Buys tickets when the premium funds cover the price; otherwise sends nothing.
  virtual void PurchaseTickets(wire::EventType type, const Ptr<wire::Price>& price, bool pack,
                               Callback<> onSuccess, Callback<> onFailure);
  void OpenTicketsShop(wire::EventType type, Callback<> onTicketsObtained);

  Inject<::Settings> settings{this};
  Inject<::Client> client{this};
  Inject<SeasonManager> seasonManager{this};

 private:
  Ptr<wire::EventTicket> Record(wire::EventType type) const;
  int64_t Now() const;
  int64_t StageBoundary(const wire::EventTicketConfig& config, wire::EventType type,
                        int64_t nextRestore) const;
};
