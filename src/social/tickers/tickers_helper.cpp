/*
 * Asks for one banner per prize, building its text here and leaving queueing and display to
 * TickersManager. The overloads taking prize lists unpack them into plain values and pass those to
 * the vector overloads. The manager drops a text that is already waiting, so two of the same
 * consumable can end up as one banner.
 */
#include "social/tickers/tickers_helper.h"

#include "core/injector.h"
#include "events/boosters_settings.h"
#include "social/tickers/tickers_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "wire/PrizeCarBooster.h"
#include "wire/PrizeConsumable.h"

namespace TickersHelper {

void ShowTickerForOverflowConsumables(const std::vector<wire::Consumable>& consumables) {
  auto tickers = DependencyInjector::Resolve<TickersManager>();
  for (wire::Consumable consumable : consumables)
    tickers->ShowMessage(OverflowBoostersAndConsumablesLocalizationKey,
                         {LocalizationExtensions::Localize(consumable)});
}

// A null list and null entries are skipped; with nothing left, no banner is raised.
void ShowTickerForOverflowConsumables(const Ptr<List<Ptr<wire::PrizeConsumable>>>& prizes) {
  std::vector<wire::Consumable> consumables;
  if (prizes)
    for (const auto& prize : *prizes)
      if (prize) consumables.push_back(prize->Consumable());
  ShowTickerForOverflowConsumables(consumables);
}

void ShowTickerForOverflowBoosters(const std::vector<wire::CarBooster>& boosters) {
  auto tickers = DependencyInjector::Resolve<TickersManager>();
  auto settings = BoostersSettings::Load();
  for (wire::CarBooster booster : boosters) {
    // Without settings or an entry for this booster the banner is still raised, just without a
    // name.
    const auto* entry = settings ? settings->GetBooster(booster) : nullptr;
    tickers->ShowMessage(OverflowBoostersAndConsumablesLocalizationKey,
                         {entry ? Localize(entry->BoosterNameKeyLocolize) : std::string()});
  }
}

void ShowTickerForOverflowBoosters(const Ptr<List<Ptr<wire::PrizeCarBooster>>>& prizes) {
  std::vector<wire::CarBooster> boosters;
  if (prizes)
    for (const auto& prize : *prizes)
      if (prize) boosters.push_back(prize->CarBooster());
  ShowTickerForOverflowBoosters(boosters);
}

}  // namespace TickersHelper
