/*
 * Sets the buttons from the values passed in and keeps no state; the lock returned by
 * ShowNewSearchFee is what RefuseLockedSearch takes at a click.
 */
#include "race/results/rtm_result_buttons.h"

#include "core/injector.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "social/tickers/tickers_manager.h"
#include "ui/text/sdf_text_extensions.h"
#include "wire/Profile.h"
#include "wire/RealtimeBet.h"

namespace RtmResultButtons {

bool ShowNewSearchFee(UiText* cost, SceneObject* newSearch, const Ptr<wire::RealtimeBet>& fee,
                      const Settings* settings) {
  if (cost) {
    cost->GameObject()->SetActive(fee != nullptr);
    if (fee) SdfTextExtensions::ParseBet(*cost, fee);
  }
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  // Funds come straight from the profile's Thrift record and count as 0 when the settings, profile
  // or record is missing, so a positive fee then locks the search. Funds equal to the fee are
  // enough to pay it.
  const int32_t funds = profile && profile->Thrift() ? profile->Thrift()->Funds() : 0;
  const bool locked = funds < (fee ? fee->Cash() : 0);
  if (newSearch)
    if (auto* button = newSearch->GetComponent<UiButton>()) button->SetInteractable(!locked);
  return locked;
}

void Show(SceneObject* newSearch, SceneObject* briefing, SceneObject* repair, const PlayerCar* car,
          bool leagueCompleted) {
  // No car counts as an engine that holds. A completed league takes precedence over a blown
  // engine, leaving only the briefing.
  const bool blown = car && car->EngineBlown();
  if (newSearch) newSearch->SetActive(!blown && !leagueCompleted);
  if (briefing) briefing->SetActive(leagueCompleted);
  if (repair) repair->SetActive(blown && !leagueCompleted);
}

bool RefuseLockedSearch(bool locked) {
  if (!locked) return false;
  if (auto tickers = DependencyInjector::Resolve<TickersManager>())
    tickers->ShowMessage("labelNotEnoughFunds");
  return true;
}

}  // namespace RtmResultButtons
