/*
 * Lays the maintenance table out over a fixed set of part blocks taken from the template. OnAwake
 * collects the blocks, Init stores the table, and both Init and OnStart run Fill. Fill therefore
 * has to be repeatable: it sets the title and total afresh and switches every collected block on
 * or off to match the table.
 */
#include "race/results/result_screen_maintenance_controller.h"

#include <cmath>

#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/upgrades.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/results/race_rewards.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "upgrades/model/player_car_upgrades.h"

REFLECT(MaintenancePart, Component, FIELD(name), FIELD(money));
REFLECT(ResultScreenMaintenanceController, ScreenController, FIELD(partsRoot), FIELD(totalMoney),
        FIELD(title), METHOD(Close));

namespace {

void SetText(const Ref<UiText>& label, const std::string& text) {
  if (UiText* t = label.get()) t->SetText(text);
}

}  // namespace

ResultScreenMaintenanceController* ResultScreenMaintenanceController::Open(
    UIManager& screens, MaintenanceCalculator* maintenance) {
  auto* screen = screens.Open<ResultScreenMaintenanceController>();
  // The screen may fail to open; the caller then gets null and must check for it.
  if (screen) screen->Init(maintenance);
  return screen;
}

void ResultScreenMaintenanceController::Init(MaintenanceCalculator* maintenance) {
  maintenance_ = maintenance;
  Fill();
}

void ResultScreenMaintenanceController::OnAwake() {
  // Children without a MaintenancePart are passed over, and the order of the rest decides which
  // block takes which table row.
  maintenanceParts.clear();
  for (const Ptr<SceneObject>& child : partsRoot->Children())
    if (auto* part = child->GetComponent<MaintenancePart>()) maintenanceParts.emplace_back(part);
}

void ResultScreenMaintenanceController::OnStart() {
  Fill();
}

void ResultScreenMaintenanceController::Close() {
  CloseScreen();
}

void ResultScreenMaintenanceController::Fill() {
  float durability = 0;
  const auto& profile = settings ? settings->Profile() : nullptr;
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  if (car) {
    if (auto result = PlayerCarUpgrades::GetActiveUpgradesResult(*car))
      durability = result->Durability;
  }
  // Rounds to one decimal by way of tenths: 87.46 becomes 874.6, then 875, then 87.5. Without a
  // current car or an upgrades result the durability shown is 0.
  const double rounded = std::nearbyint(static_cast<double>(durability) * 10.0) / 10.0;
  SetText(title, Format(Localize("labelRaceResultMainDur"), rounded));
  // Stands unless the table holds a total above zero, which then overwrites it.
  SetText(totalMoney, Localize("labelNA"));

  size_t used = 0;
  const auto& table = maintenance_ ? maintenance_->Maintenances : nullptr;
  if (table) {
    const std::string total = MaintenanceCalculator::TOTAL_MAINTENANCE_KEY;
    if (table->Contains(total) && table->Get(total) > 0)
      SetText(totalMoney, Format("{0:0}", table->Get(total)));
    for (const auto& [key, cost] : *table) {
      // The total shares the table with the parts, so it must not take up a block. Rows beyond the
      // last block are not shown.
      if (key == total || used >= maintenanceParts.size()) continue;
      MaintenancePart* part = maintenanceParts[used++].get();
      if (!part) continue;
      // An earlier Fill may have switched this block off.
      part->GameObject()->SetActive(true);
      SetText(part->name, Localize(key));
      SetText(part->money, Format("{0:0}", cost));
    }
  }
  for (size_t i = used; i < maintenanceParts.size(); ++i)
    if (MaintenancePart* part = maintenanceParts[i].get()) part->GameObject()->SetActive(false);
}
