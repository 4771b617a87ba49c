// Two small substitutes of offline mode. The holiday service draws a fixed two-node quest (the
// first mechanic and the first racer of the node table) and grants the award on the profile;
// the tickets service sells tickets for premium currency on the profile, and the scenarios
// set ticket counts and configurations through two presets. Main thread only.
#pragma once

#include <cstdint>

#include "events/holiday_manager.h"
#include "events/tickets/event_tickets_manager.h"

class OfflineHolidayManager : public HolidayManager {
  REFLECTED;

 public:
  Ptr<wire::HolidayQuestNodes> GenerateQuest() override;
  void SendRewardRequest(Callback<> onSuccess, Callback<Failure> onFailure) override;
};

class OfflineEventTicketsManager : public EventTicketsManager {
  REFLECTED;

 public:
  // Sets the count to 5 for a pack or 1 otherwise, when the premium funds cover the price;
  // nothing is taken, as a test shop would.
  void PurchaseTickets(wire::EventType type, const Ptr<wire::Price>& price, bool pack,
                       Callback<> onSuccess, Callback<> onFailure) override;
  // No tickets left, the free ones back after `restorePeriod` seconds, five at most.
  void SetupTicketsForEvent(wire::EventType type, bool restoreLikeEnergy, int32_t restorePeriod);
  void SetAvaliableTicketsForEvent(wire::EventType type, int32_t count);
};
