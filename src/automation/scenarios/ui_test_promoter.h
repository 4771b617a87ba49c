// Scenarios of the crew promoter: his icon's looks and bar of races left in the lobby's crew
// panel, the events tab that opens an event of the current car again once it is on cooldown,
// the multipliers tab and its purchases, and the wake-up of a resting promoter for premium
// funds before either. They run through the real lobby and promoter screen on the offline
// player.
#pragma once

#include <cstdint>
#include <string>

#include "automation/scenarios/ui_test_crew_panel.h"
#include "offline/races/offline_game_event_manager.h"
#include "wire/EventType.h"
#include "wire/wire_fwd.h"

// The offline game events, except that preparing a race of a completed event is an error: an
// event that the promoter is to open again must not be raced before.
class StatusUpdatingGameEventManager : public OfflineGameEventManager {
  REFLECTED;

 public:
  void PrepareRace(const Ptr<GameEvent>& event, Callback<> onSuccess,
                   Callback<std::exception_ptr> onFailure) override;
};

class UITestPromoter : public UITestCrewPanel {
  REFLECTED;

 public:
  Routine Init();
  Routine CheckLobbyPromoterIcon();
  Routine CheckLobbyPromoterProgress();
  Routine CheckPromoterEventTabWithUnlockedEvents();
  Routine CheckPromoterEventTabWithLockedEventsAndUnlockThem();
  Routine PromoterCanBeActivatedWhenUnlockEvent();
  Routine CheckPromoterMultipliersTab();
  Routine PromoterMultipliersCanBePurchased();
  Routine PromoterCanBeActivatedWhenPurchaceMultiplier();

 protected:
  Routine OpenPromoterFromLobby();
  Routine OpenEventsTab();
  // A freshly loaded lobby's promoter, on his multipliers tab.
  Routine OpenMultipliersTab();
  Routine CheckAcceptButton(bool isEnabled);
  // Chooses multiplier option N (1 to 4), accepts, and waits for the screen to close and its
  // ticker.
  Routine CheckMultiplierPurchase(int option);
  Routine CheckTicker(std::string text);
  Routine RefuseThenPayShort();
  // Puts the current car's event of the type on cooldown, its state completed.
  void SetEventCooldown(wire::EventType eventType);
  void ClearMarks();

  Ptr<wire::CrewMember> promoter;
};
