// The lobby's popup queue: one fixed chain of steps run after every lobby sync once no
// tutorial runs. Each step looks at the sync answer, the profile, the per-profile values or the
// configuration, shows at most its own popup, and hands over to the next step when that popup
// closes, or at once when it has nothing to show. The last step shows at most one of the
// pending popups. Popups shown once are remembered in the profile's cross-session values. A
// service; main thread only.
//
// The chain is a routine that awaits each step's callback in turn (engine/runtime/awaitable.h):
// a step that drops its callback uncalled ends the chain there. Each step keeps its callback
// parameter, so a caller outside a routine can still hand over the usual way.
//
//   lobbyManager->ShowPopups(syncAnswer);
#pragma once

#include <cstdint>
#include <string>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "wire/record.h"
#include "wire/wire_fwd.h"

class PrizeBoxManager;
class PurchaseGoodPopupPlacement;
class ShopScrollManager;
class Settings;
class SuspensionManager;
class UIManager;
class VipManager;

class LobbyManager : public Object {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<::UIManager> uiManager{this};
  Inject<::VipManager> vipManager{this};
  Inject<::PrizeBoxManager> prizeBoxManager{this};
  Inject<::SuspensionManager> suspensionManager{this};
  Inject<::ShopScrollManager> shopScrollManager{this};

  // The whole chain; nothing while the top screen is showing or hiding.
  void ShowPopups(const Ptr<wire::LobbySyncResponse>& answer);
  // The season results, the car-series reward and one real prize, then the callback.
  void ShowPopupsOnlyRewards(Callback<> onClosed);
  void ResetGoodOfferViews();

  // The steps, public for the tests; each calls `next` once it is done.
  void ShowSeasonRewardPopups(Callback<> next);
  void ShowGiftedCars(const Ptr<wire::LobbySyncResponse>& answer, Callback<> next);
  void ShowLeaguePrizes(const Ptr<wire::LobbySyncResponse>& answer, Callback<> next);
  // The sync that brings league prizes has paid them already, and its profile update reaches
  // the top bar before its answer: from the answer's landing the bar keeps the wallet from before
  // those prizes, until their popups count them in or the chain ends without them. An answer
  // without league prizes lets such a hold go.
  void HoldLeaguePrizes(const Ptr<wire::LobbySyncResponse>& answer);
  // Lets the top bar show the profile's wallet again where no league popup will come to count
  // the held prizes in: the chain ended before them, or never started.
  void ReleaseLeaguePrizes();
  void ShowRealPrize(Callback<> next);
  // The pending candidates in order; at most one takes charge.
  void ShowSingleFromPendingsPopups(Callback<> next);
  bool ShowServerInfoPopup(Callback<> next);
  // The end of a race pass season, once per season: its auto-credited prizes, then the ending
  // screen; true when it took charge.
  bool ShowRacePassFinal(Callback<> next);
  // A new race pass season's announcement, once per season; true when it opened.
  bool ShowRacePassAnnouncement(Callback<> next);
  // The active subscriptions' daily bonuses of the sync answer.
  void ShowSubscriptionRewards(const Ptr<wire::LobbySyncResponse>& answer, Callback<> next);
  // Counts the races towards the join-team offer; true once the offer took charge.
  bool ShowJoinTeamPopup();
  // The car introduction's special prize, once per event; true when its popup opened.
  bool ShowCarIntroTopPrize(Callback<> next);
  // The ended car introduction's result screen, once per event; its top prize follows it.
  bool ShowCarIntroResultPopup(Callback<> next);
  // Takes charge once the team tournament changed state at the last sync.
  bool ShowUndergroundReward();
  bool ShowTeamTournamentResults();
  // The finished club tournament's standings with the player's result, once.
  bool ShowClanTournamentResults(Callback<> next);

  // The decimal numbers of a notification id's bytes, one after another.
  static std::string NotificationKey(const wire::Bytes& id);
  // Times a step reached the end of the chain, for the tests.
  int ChainsEnded() const { return chainsEnded_; }

 private:
  bool TopScreenAnimating() const;
  // Starts a routine of the chain on the application's dispatcher.
  void Run(Routine routine);
  Routine PopupChain(Ptr<wire::LobbySyncResponse> answer);
  Routine OnlyRewards(Callback<> onClosed);
  Routine SeasonRewards(Callback<> next);
  Routine SeasonResult();
  Routine StageResult(bool drift);
  Routine LeaguePrizes(Ptr<wire::EventsAwards> awards, Callback<> next);
  int64_t ProfileId() const;
  int chainsEnded_ = 0;
  // The lobby's goods popups; it remembers the offers shown while the service lives.
  Ptr<PurchaseGoodPopupPlacement> popupPlacement_;
  // Runs the chain's routines when no application is running them (a purchase or a reward
  // handled on its own): a chain whose steps answer at once still reaches its end and calls
  // back.
  RoutineScheduler ownRoutines_;
};
