/*
 * Turns one inventory item and one player car into a filled panel. The upgrade model supplies the
 * list of changes and the rank difference; the difference drives the number and its two marks, and
 * the list is laid over the pool's rows in order. Rows left without a change are hidden.
 */
#include "upgrades/cards/blueprint_relative_params_panel.h"

#include <algorithm>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "player/player_cars.h"
#include "ui/ui_extensions.h"
#include "upgrades/model/upgrade_parameters.h"
#include "wire/InventoryItem.h"
#include "wire/UpgradeBlueprint.h"

REFLECT(BlueprintRelativeParamsPanel, Component, FIELD(cprValue), FIELD(cprUp), FIELD(cprDown),
        FIELD(paramsPool));

void BlueprintRelativeParamsPanel::Awake() {
  paramsCache_ = BlueprintParameterView::CollectViews(paramsPool.get());
}

void BlueprintRelativeParamsPanel::UpdateRelativePanel(const wire::InventoryItem& item,
                                                       const PlayerCar& car) {
  // The pool may have gained or lost rows since the panel woke.
  paramsCache_ = BlueprintParameterView::CollectViews(paramsPool.get());
  int32_t rankDiff = 0;
  Ptr<Upgrade::Parameters> changes;
  // Without a blueprint the list stays null and the difference 0, so both marks go off and the
  // loop below hides each row.
  if (const auto& blueprint = item.UpgradeBlueprint())
    changes = Upgrade::GetAffectionsRelativeCpr(car, *blueprint, rankDiff, true);
  UIExtensions::FormatCpr(*cprValue, rankDiff);
  cprUp->SetActive(rankDiff > 0);
  cprDown->SetActive(rankDiff < 0);
  // Six changes and four rows give 4; two changes and four rows give 2, and the last two rows are
  // hidden.
  const size_t shown = changes ? std::min(changes->size(), paramsCache_.size()) : 0;
  for (size_t i = 0; i < paramsCache_.size(); ++i) {
    // The index test must come first: it keeps a null or shorter list from being read.
    if (i >= shown || !(*changes)[i]) {
      paramsCache_[i].Disable();
      continue;
    }
    paramsCache_[i].FormatUpgradeBlueprint(*(*changes)[i], car.CarId(), *item.UpgradeBlueprint(),
                                           true);
  }
}
