/*
 * Works out the invest offer's texts, amounts and stage states from the config's prize list and
 * the player's profile, read afresh on each call. One zero-based stage index ties the data
 * together: it picks a prize in the list, is compared with the number of completed career stages,
 * and is looked up among the received rewards. Missing config or profile data gives null, zero or
 * false.
 */
#include "shop/invest/invest_offer_helper.h"

#include "cars/car_asset_manager.h"
#include "engine/runtime/format.h"
#include "player/config.h"
#include "player/game_version_utils.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/offers/offer_car_picture.h"
#include "ui/text/localization.h"
#include "ui/text/ui_format.h"
#include "wire/Career.h"
#include "wire/Config.h"
#include "wire/InvestOfferConfig.h"
#include "wire/InvestOfferInfo.h"
#include "wire/Prize.h"
#include "wire/PrizeCar.h"

namespace InvestOfferHelper {

namespace {

// Null when a link of the chain is missing. The pointer is borrowed from the config, so callers
// use it at once and do not keep it.
const List<Ptr<wire::Prize>>* Prizes(const Settings& settings) {
  const Ptr<::Config>& config = settings.Config();
  const wire::Config* data = config ? config->GetThriftData().get() : nullptr;
  const wire::InvestOfferConfig* offer = data ? data->InvestOfferConfig().get() : nullptr;
  return offer ? offer->Prizes().get() : nullptr;
}

const wire::InvestOfferInfo* Info(const Settings& settings) {
  const Ptr<::Profile>& profile = settings.Profile();
  return profile ? profile->InvestOfferInfo().get() : nullptr;
}

std::string Hex(UiColor color) {
  // The shift drops the lowest byte of the colour and X6 pads the rest with zeros to six digits:
  // 0x00AB12FF becomes 00AB12, the form the colour tags below take.
  return Format("{0:X6}", static_cast<int32_t>(color.rgba >> 8));
}

}  // namespace

Ptr<Cars::Car> GetCar(const Settings& settings) {
  const List<Ptr<wire::Prize>>* prizes = Prizes(settings);
  if (!prizes || !settings.Cars()) return nullptr;
  for (const Ptr<wire::Prize>& prize : *prizes) {
    if (!prize || !prize->HasPrizeCars() || !prize->PrizeCars() || prize->PrizeCars()->empty())
      continue;
    // The first prize that lists cars decides. If its first entry is null or the catalogue lacks
    // the car, the result is null and later prizes are not tried.
    const Ptr<wire::PrizeCar>& car = (*prize->PrizeCars())[0];
    return car ? settings.Cars()->Item(car->CarId()) : nullptr;
  }
  return nullptr;
}

bool GetCarImage(UiPicture* picture, SpriteManager* sprites, CarAssetManager* carAssets,
                 const Ptr<Cars::Car>& car) {
  // False leaves the picture untouched, so the caller can tell that nothing was drawn.
  if (!picture || !car) return false;
  OfferCarPicture::Show(picture, car, OfferCarPicture::Kind::career, sprites, carAssets);
  return true;
}

int32_t GetPremiumFundsFromOffer(const Settings& settings) {
  int32_t total = 0;
  // Adds up all stages, claimed or not: prizes of 100, none and 50 give 150.
  if (const List<Ptr<wire::Prize>>* prizes = Prizes(settings))
    for (const Ptr<wire::Prize>& prize : *prizes)
      if (prize && prize->HasPremiumFunds()) total += prize->PremiumFunds();
  return total;
}

std::string PremiumText(int32_t amount) {
  return Format("<#{0}>{1}{2}</color>", Hex(UiFormat::GOLD_COLOR), UiFormat::GOLD_ICON, amount);
}

std::string GetPurchasingDescription(const Settings& settings, const Ptr<Cars::Car>& car) {
  std::string name;
  // The brand is localized, with brand id 7 read under the key brand_7, while the model name comes
  // straight from the catalogue. Without a car the name stays empty and the title is still
  // formatted.
  if (car)
    name = "<#" + Hex(carNameColor) + ">" + Localize("brand_" + std::to_string(car->BrandId())) +
           " " + car->ModelName() + "</color>";
  return Format(Localize(InvestOfferWindowTitleLocalizationKey),
                PremiumText(GetPremiumFundsFromOffer(settings)), name);
}

int32_t CompletedStages(const Settings& settings) {
  const Ptr<::Profile>& profile = settings.Profile();
  // The current stage number serves as the count of completed stages: at 3, the indices 0, 1 and 2
  // are done and 3 is in progress.
  return profile && profile->Career ? profile->Career->CurrentStageNr() : 0;
}

int32_t ClaimedCount(const Settings& settings) {
  const wire::InvestOfferInfo* info = Info(settings);
  return info && info->ReceivedReward() ? static_cast<int32_t>(info->ReceivedReward()->Count()) : 0;
}

bool IsClaimed(const Settings& settings, int32_t stageIndex) {
  const wire::InvestOfferInfo* info = Info(settings);
  return info && info->ReceivedReward() && info->ReceivedReward()->Contains(stageIndex);
}

int32_t StageCount(const Settings& settings) {
  const List<Ptr<wire::Prize>>* prizes = Prizes(settings);
  return prizes ? static_cast<int32_t>(prizes->Count()) : 0;
}

std::string GetNotReadyStageDescription(const Settings& settings, int32_t stageIndex) {
  const List<Ptr<wire::Prize>>* prizes = Prizes(settings);
  int32_t premium = 0;
  // An index outside the list, or a null prize, leaves the amount at 0. GetActiveDescription can
  // pass such an index, since the completed count may have run past the last prize.
  if (prizes && stageIndex >= 0 && stageIndex < static_cast<int32_t>(prizes->Count()))
    if (const Ptr<wire::Prize>& prize = (*prizes)[stageIndex]) premium = prize->PremiumFunds();
  return Format(Localize(InvestOfferTitleNotReadyLocalizationKey), PremiumText(premium));
}

std::string GetStageDescription(const Settings& settings, int32_t stageIndex) {
  // With 3 stages completed, index 2 gets the ready text and index 3 the not-ready one. A claimed
  // stage reads as ready whatever the count.
  if (IsClaimed(settings, stageIndex) || stageIndex < CompletedStages(settings))
    return Localize(InvestOfferTitleReadyLocalizationKey);
  return GetNotReadyStageDescription(settings, stageIndex);
}

std::string GetActiveDescription(const Settings& settings) {
  const int32_t completed = CompletedStages(settings);
  // Fewer claims than completed stages means a reward is waiting: 4 completed and 3 claimed gives
  // the ready text. With 4 and 4 the text names the premium funds of index 4, the stage now being
  // played.
  if (ClaimedCount(settings) < completed) return Localize(InvestOfferTitleReadyLocalizationKey);
  return GetNotReadyStageDescription(settings, completed);
}

bool IsDone(const Settings& settings) {
  // Both counts must reach MaxCareerStages, so the offer is not done while a reward of a finished
  // career is still unclaimed.
  return CompletedStages(settings) > MaxCareerStages - 1 &&
         ClaimedCount(settings) > MaxCareerStages - 1;
}

bool IsGameVersionAvailable(const Profile& profile) {
  return GameVersionUtils::IsGameVersionFit(profile, MajorVersion, MinorVersion, PathVersion);
}

}  // namespace InvestOfferHelper
