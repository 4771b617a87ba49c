/*
 * Paints the category tiles and finds the controls of both kinds of tile. A tile holds its
 * category or unit as a wire name, which is turned into the enum each time it is needed. Start
 * paints the picture, colour, title and unit markers once, so the name has to be set before it
 * runs. One table gives both the colour and the title key, and the static lookups read that same
 * table.
 */
#include "upgrades/cards/upgrade_option_tiles.h"

#include <algorithm>
#include <cctype>

#include "core/log.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "upgrades/model/player_car_upgrades.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/record.h"

REFLECT(UpgradeCategoryTile, Component, FIELD(category), OPTIONAL(categoryColor),
        OPTIONAL(categoryIm), OPTIONAL(titleTxt), FIELD(nodes));
REFLECT(UpgradeUnitTile, Component, FIELD(unit), OPTIONAL(image));

namespace {

struct CategoryLook {
  UiColor color;
  const char* title;
};

// A category without an entry gets grey and an empty key, which Title turns into an empty string
// without asking the localizer.
CategoryLook LookOf(wire::UpgradeCategory category) {
  switch (category) {
    case wire::UpgradeCategory::ENGINE:
      return {UiColor{0xCC5400FF}, "labelUpgradeCategoryEngineCaps"};
    case wire::UpgradeCategory::FORCED_INDUCTION:
      return {UiColor{0x94090DFF}, "labelUpgradeCategoryInductionCaps"};
    case wire::UpgradeCategory::DRIVETRAIN:
      return {UiColor{0x05147DFF}, "labelUpgradeCategoryDrivetrainCaps"};
    case wire::UpgradeCategory::INTAKE:
      return {UiColor{0xD1A200FF}, "labelUpgradeCategoryIntakeCaps"};
    case wire::UpgradeCategory::TIRES:
      return {UiColor{0x158000FF}, "labelUpgradeCategoryTiresCaps"};
    case wire::UpgradeCategory::WEIGHT:
      return {UiColor{0x6E3093FF}, "labelUpgradeCategoryWeightCaps"};
    case wire::UpgradeCategory::NITRO:
      return {UiColor{0x29BAE8FF}, "labelUpgradeCategoryNitroCaps"};
    default:
      return {UiColor{0x6C6C6CFF}, ""};
  }
}

std::string Upper(std::string s) {
  // The lambda takes unsigned char because std::toupper is undefined for negative values, which a
  // plain char can hold for bytes above 127.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

}  // namespace

UiColor UpgradeCategoryTile::Colors(wire::UpgradeCategory category) {
  return LookOf(category).color;
}

std::string UpgradeCategoryTile::Title(wire::UpgradeCategory category) {
  const char* key = LookOf(category).title;
  return *key ? Upper(Localize(key)) : std::string();
}

// An unknown name logs a warning and falls back to ENGINE, the value set before the lookup, so
// callers get a usable category.
wire::UpgradeCategory UpgradeCategoryTile::Category() const {
  wire::UpgradeCategory c = wire::UpgradeCategory::ENGINE;
  if (!wire::EnumFromName(category, c))
    Log::Warning("UpgradeCategoryTile: no category " + category);
  return c;
}

// Falls back to UNIT_1 in the same way.
wire::UpgradeUnit UpgradeUnitTile::Unit() const {
  wire::UpgradeUnit u = wire::UpgradeUnit::UNIT_1;
  if (!wire::EnumFromName(unit, u)) Log::Warning("UpgradeUnitTile: no unit " + unit);
  return u;
}

UiToggle* UpgradeCategoryTile::Toggle() {
  // Looked up on first use and kept; while nothing has been found, each call searches again.
  if (!t_) t_ = GameObject()->GetComponent<UiToggle>();
  return t_.get();
}

void UpgradeCategoryTile::Enable() {
  GameObject()->SetActive(true);
}
void UpgradeCategoryTile::Disable() {
  GameObject()->SetActive(false);
}

void UpgradeCategoryTile::Start() {
  // A wrong count is only reported: ShowMarkers goes by the real size of the list.
  if (nodes.size() != 5) Log::Warning("UpgradeCategoryTile: five unit markers are wanted");
  if (UiPicture* p = categoryIm.get())
    if (Ptr<UiSprite> s = assets->GetUpgradeCategorySprite(Category())) s->ApplyTo(p);
  if (UiGraphic* g = categoryColor.get()) g->SetColor(Colors(Category()));
  if (UiText* t = titleTxt.get()) t->SetText(Title(Category()));
  ShowMarkers();
}

// Runs from Start alone, so the markers show the car that was current at that moment. Without a
// profile or a car, `stock` is null and each marker found is hidden.
void UpgradeCategoryTile::ShowMarkers() {
  const Ptr<::Profile>& profile = settings->Profile();
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  Ptr<Cars::Car> stock = car ? car->StockCar() : nullptr;
  for (size_t i = 0; i < nodes.size(); ++i) {
    SceneObject* node = GameObject()->Find(nodes[i]);
    UiPicture* marker = node ? node->GetComponent<UiPicture>() : nullptr;
    if (!marker) continue;
    // The position in the list is the unit's enum value: nodes[0] shows unit value 0, nodes[1]
    // value 1. Reordering the paths would put markers on the wrong units.
    const auto unit = static_cast<wire::UpgradeUnit>(i);
    const bool has = stock && PlayerCarUpgrades::HasUpgrade(*stock, Category(), unit);
    marker->GameObject()->SetActive(has);
    if (!has) continue;
    // `car` can be dereferenced here because `has` needs `stock`, and `stock` comes from a car
    // that exists.
    Ptr<wire::PlayerCarUpgrade> installed =
        PlayerCarUpgrades::GetActiveUpgrade(*car, Category(), unit);
    Ptr<UiSprite> sprite =
        installed ? assets->GetUpgadeUnitMarker(*installed) : assets->GetEmptyUpgadeUnitMarker();
    if (sprite) sprite->ApplyTo(marker);
  }
}

UiToggle* UpgradeUnitTile::Toggle() {
  if (!t_) t_ = GameObject()->GetComponent<UiToggle>();
  return t_.get();
}

UiGraphic* UpgradeUnitTile::Background() {
  if (!back_) back_ = GameObject()->GetComponent<UiGraphic>();
  return back_.get();
}
