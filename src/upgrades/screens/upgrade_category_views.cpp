/*
 * Fills the entries of the categories screen from the current car: the state of each unit, the
 * count of new blueprints, the lock and the quick install price. The entries view picks the
 * electric or the common list, matches set-ups to views by key and turns clicks into its own
 * events. An entry sets up its common part first and then its nodes, which may switch on the
 * blueprint badge that a locked entry has to hide again. The chosen list is remembered, so a later
 * lookup by category searches the same entries.
 */
#include "upgrades/screens/upgrade_category_views.h"

#include <algorithm>

#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_theme.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_labels.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/text/localization.h"
#include "ui/text/ui_format.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "upgrades/model/upgrades_helper.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "upgrades/tuning/suspension_manager.h"
#include "wire/Car.h"
#include "wire/Consumable.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/Price.h"
#include "wire/SuspensionTuningLevel.h"
#include "wire/SuspensionTuningType.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeUnit.h"
#include "wire/record.h"

REFLECT(CategoryNodes, Component, FIELD(newBlueprintsRoot), FIELD(newBlueprints), FIELD(nodes),
        FIELD(tickFills), FIELD(emptyFill));
REFLECT(UpgradeCategoryNodes, CategoryNodes);
REFLECT(SuspensionCategoryNodes, CategoryNodes);
REFLECT(LightUpgradeView, Component, FIELD(priceLabel), FIELD(kitIcon));
REFLECT(CommonCategoryView, Component, FIELD(lockStateRoot), OPTIONAL(advancedUpgradeRoot),
        METHOD(OnClick));
REFLECT(SuspensionCategoryView, CommonCategoryView, OPTIONAL(nodes));
REFLECT(UpgradeCategories::UpgradeCategoryView, CommonCategoryView, FIELD(categoryType),
        OPTIONAL(nodes), OPTIONAL(lightUpgradeRoot), OPTIONAL(lightUpgradeView));
REFLECT(UpgradeCategoriesView, Component, FIELD(commonUpgradeCategories),
        FIELD(electricUpgradeCategories), FIELD(nitroCategory), FIELD(suspension), FIELD(tuning));

namespace {

void Show(SceneObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

constexpr int kUnitCount = 5;        // UNIT_1 .. UNIT_5
constexpr int kSuspensionTypes = 4;  // LOCK_KIT .. ANTI_ROLL_BARS

}  // namespace

// --- nodes ----------------------------------------------------------------------------------

void CategoryNodes::SetNewBlueprintsCount(int32_t count) {
  newBlueprints->SetText(std::to_string(count));
  // A count of zero hides the whole badge, not just its number.
  Show(newBlueprintsRoot.get(), count > 0);
}

// Searches by path on each call and caches nothing. An index past the list or a path that finds no
// object gives a null root and with it a null tick, which SetNode takes as nothing to draw.
CategoryNode CategoryNodes::Node(size_t index) const {
  SceneObject* root = index < nodes.size() ? GameObject()->Find(nodes[index]) : nullptr;
  SceneObject* tick = root ? root->Find("Tick") : nullptr;
  return {root, tick ? tick->GetComponent<UiPicture>() : nullptr};
}

// An empty `fillIndex` means a unit with nothing fitted: the tick is hidden and the plate gets the
// empty fill. Index 0 is a real fill and does show the tick.
void CategoryNodes::SetNode(size_t index, bool shown, std::optional<size_t> fillIndex) {
  const CategoryNode node = Node(index);
  SceneObject* root = node.nodeRoot.get();
  if (!root) return;
  root->SetActive(shown);
  if (!shown) return;
  if (UiPicture* tick = node.tickIcon.get()) tick->GameObject()->SetActive(fillIndex.has_value());
  if (auto* plate = root->GetComponent<UiPlate>()) {
    // An index past the list takes the last fill: with four fills, index 6 gives number 3. The
    // emptiness test has to come first, as `size() - 1` would wrap round on an empty list.
    if (fillIndex && !tickFills.empty())
      plate->SetFill(tickFills[std::min(*fillIndex, tickFills.size() - 1)]);
    else
      plate->SetFill(emptyFill);
  }
  // The tick takes the mark colour of its rarity: dark on light grounds, white on dark ones.
  if (UiPicture* tick = node.tickIcon.get(); tick && fillIndex && !tickFills.empty()) {
    const std::string& fill = tickFills[std::min(*fillIndex, tickFills.size() - 1)];
    uint32_t mark = 0;
    // The mark colour is looked up under the fill's own name with "_mark" added; when there is no
    // theme or the lookup fails, the tick keeps the colour it has.
    if (UiTheme* theme = UiTheme::Current(); theme && theme->Color(fill + "_mark", mark))
      tick->SetColor(UiColor{mark});
  }
}

// Without a current car no unit counts as present, so the nodes are hidden, while the blueprint
// count is still taken from the profile.
void UpgradeCategoryNodes::Init(const ::Profile& profile, wire::UpgradeCategory category) {
  Ptr<PlayerCar> car = profile.PlayerCars ? profile.PlayerCars->CurrentCar() : nullptr;
  Ptr<Cars::Car> stock = car ? car->StockCar() : nullptr;
  const size_t count = std::min<size_t>(kUnitCount, NodeCount());
  for (size_t u = 0; u < count; ++u) {
    auto unit = static_cast<wire::UpgradeUnit>(u);
    // Whether a unit exists is asked of the stock car, and what is fitted of the player's car. A
    // unit the stock car lacks is hidden; one it has with nothing active is shown empty.
    const bool has = stock && PlayerCarUpgrades::HasUpgrade(*stock, category, unit);
    std::optional<size_t> fill;
    if (has && PlayerCarUpgrades::HaveActiveUpgrade(*car, category, unit)) {
      if (auto upgrade = PlayerCarUpgrades::GetActiveUpgrade(*car, category, unit))
        fill = static_cast<size_t>(std::max(0, static_cast<int>(upgrade->PlusPoints())));
    }
    SetNode(u, has, fill);
  }
  SetNewBlueprintsCount(UpgradesHelper::CountPositiveBlueprintsForCategory(&profile, category));
}

void SuspensionCategoryNodes::Init(const PlayerCar& car, int32_t upgradeCount) {
  const size_t count = std::min<size_t>(kSuspensionTypes, NodeCount());
  for (size_t i = 0; i < count; ++i) {
    // The enum value is one above the node's index: node 0 shows type 1 and node 3 type 4. The
    // order of the node paths must therefore follow the enum.
    auto type = static_cast<wire::SuspensionTuningType>(i + 1);
    Ptr<wire::SuspensionTuningUpgrade> upgrade = car.GetActiveSuspensionUpgrade(type);
    std::optional<size_t> fill;
    if (upgrade) fill = static_cast<size_t>(upgrade->Level());
    // Unlike the category units, a suspension node is shown whatever the car has; a type without
    // an active upgrade appears as an empty node.
    SetNode(i, true, fill);
  }
  SetNewBlueprintsCount(upgradeCount);
}

// --- the quick install ----------------------------------------------------------------------

void LightUpgradeView::Show(const Ptr<wire::Price>& price) {
  if (!price) {
    kitIcon->GameObject()->SetActive(false);
    return;
  }
  if (!PriceChecks::IsPossible(price.get())) {
    // A price below zero is the server's fault: the part is not for sale, as in the shop.
    priceLabel->SetText(PriceLabels::NotForSale());
    kitIcon->GameObject()->SetActive(false);
    return;
  }
  priceLabel->SetText(Format("{0} {1}", UiFormat::CASH_ICON_SDF, std::to_string(price->Amount())));
  bool shown = false;
  if (price->HaveConsumables() && spriteManager) {
    // There is a single icon, so the loop ends after its first pair: a price with two kinds of
    // consumables shows the one that comes first in iteration order.
    for (const auto& [type, amount] : *price->Consumables()) {
      if (Ptr<UiSprite> sprite = spriteManager->GetConsumableIcon(type))
        sprite->ApplyTo(kitIcon.get());
      shown = true;
      break;
    }
  }
  kitIcon->GameObject()->SetActive(shown);
}

// --- common ---------------------------------------------------------------------------------

void CommonCategoryView::Init(Callback<> actionByClick, bool available, bool light) {
  actionByClick_ = std::move(actionByClick);
  available_ = available;
  Show(lockStateRoot.get(), !available);
  // An available entry shows either this block or the quick install, depending on `light`; a
  // locked one shows neither.
  Show(advancedUpgradeRoot.get(), available && !light);
}

void CommonCategoryView::OnClick() {
  // Fires for a locked entry as well, so the receiver must check availability itself; blocking it
  // here would also swallow the press that brings up the lock ticker.
  actionByClick_.Fire();
}

// --- suspension -----------------------------------------------------------------------------

void SuspensionCategoryView::Init(const PlayerCar& car, Callback<> click, bool available) {
  CommonCategoryView::Init(std::move(click), available, false);
  if (SuspensionCategoryNodes* n = nodes.get()) {
    n->Init(car, suspensionManager ? suspensionManager->UpgradeCountForCurrentCar() : 0);
    // Must follow the nodes' Init, which switches the badge on for any count above zero.
    if (!available) Show(n->newBlueprintsRoot.get(), false);
  }
}

// --- category -------------------------------------------------------------------------------

namespace UpgradeCategories {

wire::UpgradeCategory UpgradeCategoryView::CategoryType() const {
  wire::UpgradeCategory c = wire::UpgradeCategory::ENGINE;
  // The key is the same string the set-ups are matched by, so it has to be spelled as the enum's
  // name.
  wire::EnumFromName(categoryType, c);
  return c;
}

void UpgradeCategoryView::Init(const ::Profile& profile, Callback<> click,
                               const Ptr<wire::Price>& price, bool available, bool light) {
  CommonCategoryView::Init(std::move(click), available, light);
  if (UpgradeCategoryNodes* n = nodes.get()) {
    n->Init(profile, CategoryType());
    // Hides what the nodes' Init may just have shown: new blueprints aren't announced on a locked
    // entry.
    if (!available) Show(n->newBlueprintsRoot.get(), false);
  }
  Show(lightUpgradeRoot.get(), available && light);
  if (LightUpgradeView* quick = lightUpgradeView.get()) quick->Show(price);
}

}  // namespace UpgradeCategories

// --- the entries ----------------------------------------------------------------------------

void UpgradeCategoriesView::Init(UpgradeCategoriesController& controller,
                                 const UpgradeCategories::UpgradeCategorySetups& setups) {
  // The common entries start hidden, and the loop below shows again those that have a set-up.
  // Without a car the method ends here and they stay hidden.
  for (auto* view : Views(commonUpgradeCategories)) view->GameObject()->SetActive(false);
  Ptr<PlayerCar> car = controller.CurrentPlayerCar();
  if (!car) return;
  // An electric car falls back to the common list when no electric entries are configured.
  electricShown_ = car->IsElectricCar() && !electricUpgradeCategories.empty();
  const auto shown = Views(electricShown_ ? electricUpgradeCategories : commonUpgradeCategories);
  auto availableOf = [&](const std::string& key) {
    const UpgradeCategories::UpgradeCategorySetup* setup = setups.Find(key);
    // An entry without a set-up counts as locked.
    return setup && setup->IsAvailable;
  };
  for (const auto& [key, setup] : setups) {
    for (auto* view : shown) {
      // The first view with the key takes the set-up; a key that no view carries is passed over.
      if (!view || view->categoryType != key) continue;
      const wire::UpgradeCategory category = view->CategoryType();
      auto [model, price] = controller.GetDataOfFirstAvailableLightUpgrade(category);
      view->Init(*controller.Profile(),
                 {{this, [this, category] { CategorySelected.Fire(category); }}}, price,
                 setup.IsAvailable, false);
      view->GameObject()->SetActive(true);
      break;
    }
  }
  suspension->Init(*car, {{this, [this] { SuspensionSelected.Fire(); }}},
                   availableOf(CategoriesSetuper::SuspensionCategoryName));
  tuning->Init({{this, [this] { TuningSelected.Fire(); }}},
               availableOf(CategoriesSetuper::TuningCategoryName), false);
}

// Paths that find no object or no category view are dropped, so the result can be shorter than
// `paths` and its indexes need not match.
std::vector<UpgradeCategories::UpgradeCategoryView*> UpgradeCategoriesView::Views(
    const std::vector<std::string>& paths) const {
  std::vector<UpgradeCategories::UpgradeCategoryView*> out;
  for (const std::string& path : paths) {
    SceneObject* o = GameObject()->Find(path);
    auto* view = o ? o->GetComponent<UpgradeCategories::UpgradeCategoryView>() : nullptr;
    if (view) out.push_back(view);
  }
  return out;
}

// Searches just the list that Init chose, so it depends on Init having run for the current car. It
// doesn't look at whether the entry is shown, and gives null when the list has none for the
// category.
UpgradeCategories::UpgradeCategoryView* UpgradeCategoriesView::ViewOf(
    wire::UpgradeCategory category) const {
  for (auto* view : Views(electricShown_ ? electricUpgradeCategories : commonUpgradeCategories))
    if (view->CategoryType() == category) return view;
  return nullptr;
}
