/*
 * Builds the advice shown after a lost race from the run's launch and shift qualities and the rank
 * gap between the two cars. CreateDebriefConfig collects the tips that apply, and Pick chooses one
 * of them by priority. The upgrade tip also gets a button action suited to the car: open the
 * market, open the upgrades, or go to the lobby to earn. Those actions run later, when the button
 * is pressed.
 */
#include "race/hud/race_hints_helper.h"

#include "career/briefings/after_race_tips_screen.h"
#include "cars/car_asset_manager.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/market/market_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "upgrades/inventory/vm_inventory.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "wire/EventType.h"
#include "wire/Quality.h"
#include "wire/RaceDetails.h"

REFLECT(RaceHintsHelper, Object);
SERVICE(RaceHintsHelper)

namespace {

// Qualities other than perfect and good, poor among them, score nothing.
int32_t Points(wire::Quality quality, int32_t perfect, int32_t good) {
  switch (quality) {
    case wire::Quality::PERFECT:
      return perfect;
    case wire::Quality::GOOD:
      return good;
    default:
      return 0;
  }
}

Ptr<RaceDebriefPopupConfig> Tip(TipType type, const char* title, const char* message,
                                uint8_t priority) {
  auto tip = New<RaceDebriefPopupConfig>();
  tip->Type = type;
  tip->Title = Localize(title);
  tip->Message = Localize(message);
  tip->PrimaryBtnLabel = Localize("buttonLabelOk");
  tip->ShowAdditionalButton = false;
  tip->Priority = priority;
  return tip;
}

}  // namespace

// A good start with one perfect and one good shift gives 1 + 2 + 1 = 4. Without a gear list only
// the start counts.
int32_t RaceHintsHelper::GetShiftUserPoints(const wire::RaceDetails& raceDetails) {
  int32_t points = Points(raceDetails.StartQuality(), 3, 1);
  if (const auto& gears = raceDetails.GearQuality()) {
    for (wire::Quality quality : *gears) points += Points(quality, 2, 1);
  }
  return points;
}

std::vector<Ptr<RaceDebriefPopupConfig>> RaceHintsHelper::CreateDebriefConfig(
    wire::OpponentComplexity complexity, const wire::RaceDetails* raceDetails,
    const Ptr<PlayerCar>& playerCar, int32_t playerCarRank, int32_t opponentCarRank) {
  std::vector<Ptr<RaceDebriefPopupConfig>> tips;
  if (!raceDetails) return tips;
  if (raceDetails->StartQuality() == wire::Quality::POOR)
    tips.push_back(Tip(TipType::StartTime, "labelTipTitle1", "BadLaunch-message", 2));
  const int32_t shifts = raceDetails->GearQuality() ? raceDetails->GearQuality()->Count() : 0;
  // The right side is the best possible score, so anything short of a perfect run earns this tip.
  // With 4 shifts the best is 11: one merely good shift gives 10, and a poor start with perfect
  // shifts gives 8.
  if (GetShiftUserPoints(*raceDetails) < 2 * shifts + 3)
    tips.push_back(Tip(TipType::ShiftTime, "labelTipTitle2", "ImpreciseShifting-message", 3));
  // Only a stronger opponent counts: ranks 300 against 350 differ by 50 and get the upgrade tip,
  // 300 against 349 do not. The tips gathered so far are still returned.
  if (opponentCarRank - playerCarRank < UpgradeTipRankGap) return tips;

  // Priority 1 puts this tip ahead of the launch tip (2) and the shift tip (3) in Pick.
  auto tip = Tip(TipType::UpgradeCar, "labelTipTitle4", "labelTipText4", 1);
  tip->PlayerCarRank = playerCarRank;
  tip->OpponentCarRank = opponentCarRank;
  tip->ShowAdditionalButton = true;
  tip->AdditionalBtnLabel = Localize("buttonLabelNotNow");
  tip->OpponentComplexity = complexity;
  if (playerCar)
    if (auto assets = DependencyInjector::Resolve<CarAssetManager>())
      tip->PlayerCarTexture = assets->GetCarThumbnail(playerCar);
  Ptr<UIManager> screens = uiManager.ptr();
  MarketManager* market = marketManager.get();
  // The cases are tried in order and replace the general texts set above. Without a car or a
  // market manager the last one, earning, applies.
  if (playerCar && market && market->IsAllWhiteUpgradesInstalled(*playerCar)) {
    tip->Title = Localize("labelTipTitle5");
    tip->Message = Localize("labelTipText5");
    tip->PrimaryBtnLabel = Localize("buttonLabelBuy");
    tip->OnPrimaryButtonPressed = {
        {Keep{screens}, [] { VMInventory::Open(VMInventory::MarketTab::Market); }}};
  } else if (playerCar && market && market->IsAnyUpgradeToInstall(*playerCar)) {
    tip->Title = Localize("labelTipTitle3");
    tip->Message = Localize("UpgradeRequiredEnoughFunds-message");
    tip->PrimaryBtnLabel = Localize("buttonLabelUpgrade");
    tip->OnPrimaryButtonPressed = {{Keep{screens}, [screens] {
                                      if (screens) UpgradeCategoriesScreen::LoadInGarage();
                                    }}};
  } else {
    tip->PrimaryBtnLabel = Localize("labelEarn");
    Ptr<Settings> s = settings.ptr();
    // The handler captures copies of screens and s, not this helper. The event type is stored
    // before the lobby scene is loaded, so it is already set when the lobby starts.
    tip->OnPrimaryButtonPressed = {{Keep{screens}, [screens, s] {
                                      if (s && s->Profile() && s->Profile()->CrossSessionData)
                                        s->Profile()->CrossSessionData->SetLastPlayedEventType(
                                            static_cast<int32_t>(wire::EventType::REALTIME_BET));
                                      if (screens) screens->LoadScene(SceneName::Lobby);
                                    }}};
  }
  tips.push_back(tip);
  return tips;
}

Ptr<RaceDebriefPopupConfig> RaceHintsHelper::Pick(
    const std::vector<Ptr<RaceDebriefPopupConfig>>& tips) {
  Ptr<RaceDebriefPopupConfig> best;
  for (const auto& tip : tips) {
    // The strict comparison keeps the earlier of two equal tips; null entries are skipped.
    if (tip && (!best || tip->Priority < best->Priority)) best = tip;
  }
  return best;
}
