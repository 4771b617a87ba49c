// The goods popups of one place of the game (the lobby, the dealer, the garage, the shop, the
// upgrades, the career): at each visit the server's popups of the place that are due are
// counted and queued, and the queued goods that this queue has not opened before open one
// after another, each in the offer screen its good names or in the bundle offer screen.
//
// Owned by the screen or service that asks for the place's popups and as long-lived as it: a
// good opens at most once per queue (until `ResetViewed`), while its view counters advance at
// every visit. Main thread only.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/routine.h"
#include "wire/GoodPopupPlacement.h"
#include "wire/wire_fwd.h"

class ShopScrollManager;
class UIManager;

class PurchaseGoodPopupPlacement : public Object {
 public:
  explicit PurchaseGoodPopupPlacement(wire::GoodPopupPlacement placement);
  ~PurchaseGoodPopupPlacement() override;

  const wire::GoodPopupPlacement Placement;

  // One showing: the due goods are queued and opened. `onClosed` (may be empty) fires once
  // nothing more is to open, at once when nothing is due or everything due was opened before.
  // A call while a showing runs counts and opens nothing; its `onClosed` fires when that
  // showing ends.
  void Show(UIManager* uiManager, ShopScrollManager* shopScrollManager, Callback<> onClosed);
  // Empties the queued goods, which ends a running showing after its current screen.
  void Reset();
  // Forgets which goods were opened, so that they may open again.
  void ResetViewed() { viewed_.clear(); }

  // The goods queued by the running showing; empty when none runs.
  const std::vector<Ptr<wire::PurchaseGood>>& PurchaseGoods() const { return purchaseGoods_; }
  bool Viewed(const std::string& goodId) const { return viewed_.contains(goodId); }

  // The career conditions of a popup: the career stage counted from 1 is at least the popup's
  // minimal stage, and a popup for after a lost race wants the last career race not to have
  // moved the career on (`careerPrevRaceIndex` still the current race). No career is stage 1.
  static bool IsPopupAvailable(const wire::GoodPopupConditions& conditions,
                               const wire::Career* career, int32_t careerPrevRaceIndex);

 private:
  void OpenNext(Ref<UIManager> uiManager, Callback<> onClosed);
  // The next good waits while the screen on top is still animating or the input is locked
  // (a screen the closed popup led to is still opening), so that it never covers a screen
  // halfway through its opening.
  static bool Settled(UIManager* uiManager);
  void OpenWhenSettled(Ref<UIManager> uiManager, Callback<> onClosed);
  [[nodiscard]] Routine WaitAndOpenNext(Ref<UIManager> uiManager, Callback<> onClosed);

  std::vector<Ptr<wire::PurchaseGood>> purchaseGoods_;
  std::set<std::string> viewed_;
  std::vector<Callback<>> waiting_;  // callers that came while a showing ran
};
