/*
 * Works out the state of the three buttons from the car, the league flag and the player's funds,
 * keeping nothing between calls. The lock that ShowNewSearchFee returns is the argument
 * RefuseLockedSearch expects when the search is clicked. SetUp registers that click through
 * AlwaysListenClick, as a plain listener would stay silent on a button made non-interactable here.
 * Null scene objects are skipped.
 */
#include "race/results/result_buttons.h"

#include "core/data/thrift_record_extensions.h"
#include "core/injector.h"
#include "drift/drift_manager.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/offers/career_offer_screen.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/sdf_text_extensions.h"
#include "ui/ui_extensions.h"
#include "wire/Profile.h"
#include "wire/RealtimeBet.h"

namespace ResultButtons {

bool ShowNewSearchFee(UiText* cost, SceneObject* newSearch, const Ptr<wire::RealtimeBet>& fee,
                      const Settings* settings) {
  if (cost) {
    cost->GameObject()->SetActive(fee != nullptr);
    if (fee) SdfTextExtensions::ParseBet(*cost, fee);
  }
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  // The profile reads a balance below zero as none, so a free search stays open.
  const int32_t funds = profile ? profile->Funds() : 0;
  // Strictly less, so funds equal to the fee are enough: with a fee of 500, funds of 499 lock the
  // search and 500 leave it open. Without settings or a profile the funds count as 0, so a
  // positive fee locks it.
  const bool locked = funds < (fee ? fee->Cash() : 0);
  if (newSearch)
    if (auto* button = newSearch->GetComponent<UiButton>()) button->SetInteractable(!locked);
  return locked;
}

void Show(SceneObject* newSearch, SceneObject* briefing, SceneObject* repair, const PlayerCar* car,
          bool leagueCompleted) {
  // A missing car counts as one with a sound engine. The conditions below exclude one another, and
  // a completed league wins: with a blown engine as well, the briefing shows and the repair does
  // not.
  const bool blown = car && car->EngineBlown();
  if (newSearch) newSearch->SetActive(!blown && !leagueCompleted);
  if (briefing) briefing->SetActive(leagueCompleted);
  if (repair) repair->SetActive(blown && !leagueCompleted);
}

void SetUp(SceneObject* newSearch, SceneObject* briefing, SceneObject* repair,
           Callback<> onNewSearch) {
  auto caption = [](SceneObject* button, const char* key) {
    if (auto* styled = button ? button->GetComponent<UiStyled>() : nullptr)
      styled->SetText(Localize(key));
  };
  caption(newSearch, "buttonNewSearch");
  caption(briefing, "buttonRtmBriefing");
  caption(repair, "buttonRepairEngine");
  if (auto* button = newSearch ? newSearch->GetComponent<UiButton>() : nullptr)
    UIExtensions::AlwaysListenClick(*button, std::move(onNewSearch));
}

// On false no offer screen is up and `then` has not been called, so the caller has to go on to the
// upgrades itself.
bool OpenDriftOfferFirst(wire::EventType eventType, UIManager* ui, Callback<> then) {
  const bool driftRace = ThriftExtensions::IsDriftEvent(eventType);
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  Ptr<CrossSessionData> cross = profile ? profile->CrossSessionData : nullptr;
  auto drift = DependencyInjector::Resolve<DriftManager>();
  if (!ui || !driftRace || !cross || cross->DriftCarOfferInRaceShown() || !drift ||
      !drift->HasValidDriftOffer())
    return false;
  cross->SetDriftCarOfferInRaceShown(true);
  auto* offer = ui->Open<DriftOfferScreen>();
  if (!offer) return false;
  offer->Init(std::move(then), "Race", true);
  return true;
}

bool RefuseLockedSearch(bool locked) {
  if (!locked) return false;
  if (auto tickers = DependencyInjector::Resolve<TickersManager>())
    tickers->ShowMessage("labelNotEnoughFunds");
  // The refusal stands even when no tickers manager could be resolved to show the message.
  return true;
}

}  // namespace ResultButtons
