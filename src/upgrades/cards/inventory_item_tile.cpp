/*
 * Creates inventory tiles from templates and formats the parameter rows that tiles and panels
 * share. Spawning picks a tile type from the kind of item, instantiates the template named after
 * that type, and then calls the tile's virtual Init with the item. Rows work separately: they are
 * collected from a pool's children, given their texts and painted, in that order, because painting
 * builds on the text already in the value label.
 */
#include "upgrades/cards/inventory_item_tile.h"

#include <array>

#include "core/log.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "player/settings.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/text/ui_format.h"
#include "upgrades/cards/blueprint_big.h"
#include "upgrades/cards/small_item_tiles.h"
#include "upgrades/cards/suspension_upgrade_tiles.h"
#include "upgrades/model/upgrade_parameters.h"
#include "wire/InventoryItem.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/WildCard.h"

REFLECT(InventoryItemTile, Component);

UiColor InventoryItemTile::BackgroundColor(int32_t key) {
  static constexpr std::array<UiColor, 4> kColors{UiColor{0x6C6C6CFF}, UiColor{0x194F75FF},
                                                  UiColor{0x9A7601FF}, UiColor{0x282828FF}};
  // Key 2 gives the third colour; -1 and 4 fall outside the table and give the first.
  return key >= 0 && key < static_cast<int32_t>(kColors.size()) ? kColors[key] : kColors[0];
}

// Injection comes before the item is stored, so an overriding tile that calls this first can then
// use both its injected members and Item.
void InventoryItemTile::Init(const Ptr<wire::InventoryItem>& item) {
  DependencyInjector::InjectObject(*this);
  Item = item;
}

// The template path is the prefix plus the type's reflected name, so a type named BlueprintBig
// needs the template "inventory/Element-BlueprintBig"; renaming a tile class means renaming its
// template too. The result is null for a null parent, a missing template, a failed instantiation
// or a template whose object lacks the component.
InventoryItemTile* InventoryItemTile::SpawnOfType(const TypeInfo& type, SceneObject* parent) {
  if (!parent) return nullptr;
  const std::string path = std::string(PathPrefix) + std::string(type.Name());
  Ptr<Template> tpl = Resources::LoadTemplate(path);
  if (!tpl) {
    Log::WarningFormat("no template {0}", path);
    return nullptr;
  }
  Ptr<SceneObject> made = tpl->Instantiate(parent);
  if (!made) return nullptr;
  made->SetActive(true);
  // Placed at the parent's origin at full size, whatever offset or scale the template was saved
  // with.
  made->SetLocalPosition({0, 0, 0});
  made->SetLocalScale({1, 1, 1});
  return static_cast<InventoryItemTile*>(made->GetComponent(type));
}

InventoryItemTile* InventoryItemTile::Spawn(const Ptr<wire::InventoryItem>& item,
                                            SceneObject* parent) {
  if (!item) return nullptr;
  const TypeInfo* kind = nullptr;
  // The tests aren't exclusive: a later match replaces an earlier one, so an item with both a
  // blueprint and a wild card would get the wild card tile.
  if (item->UpgradeBlueprint()) kind = &BlueprintBig::StaticType();
  if (item->WildCard()) kind = &WildCardBig::StaticType();
  if (item->UpgradeBlueprintImprover()) kind = &ImproverBig::StaticType();
  if (item->SuspensionTuningUpgrade()) kind = &SuspensionUpgradeTileBig::StaticType();
  InventoryItemTile* tile = kind ? SpawnOfType(*kind, parent) : nullptr;
  if (tile) tile->Init(item);
  return tile;
}

InventoryItemTile* InventoryItemTile::SpawnSmall(const Ptr<wire::InventoryItem>& item,
                                                 SceneObject* parent) {
  if (!item) return nullptr;
  // An item carries one kind; were it to carry more, the last in this order would be shown.
  const TypeInfo* kind = nullptr;
  if (item->UpgradeBlueprint()) kind = &BlueprintSmall::StaticType();
  if (item->WildCard()) kind = &WildCardSmall::StaticType();
  if (item->UpgradeBlueprintImprover()) kind = &ImproverSmall::StaticType();
  if (item->SuspensionTuningUpgrade()) kind = &SuspensionUpgradeTileSmall::StaticType();
  InventoryItemTile* tile = kind ? SpawnOfType(*kind, parent) : nullptr;
  // Reached both when no kind matched and when the tile could not be made, so the log line alone
  // doesn't tell which.
  if (!tile) {
    Log::ErrorFormat("can't spawn an item for {0}", item->ToString());
    return nullptr;
  }
  tile->Init(item);
  return tile;
}

// ---------------------------------------------------------------------------------------------

std::vector<BlueprintParameterView> BlueprintParameterView::CollectViews(SceneObject* pool) {
  std::vector<BlueprintParameterView> views;
  views.reserve(4);
  if (!pool) return views;
  for (const Ptr<SceneObject>& child : pool->Children()) {
    if (!child) continue;
    // This also brings back rows that Disable hid earlier, so a caller that collects again must
    // hide the rows it doesn't fill.
    child->SetActive(true);
    BlueprintParameterView view;
    view.root = child;
    SceneObject* name = child->Find("Text-Name");
    SceneObject* value = child->Find("Text-Value");
    // A child without one of the texts still yields a view, with a null reference there; the
    // methods below test each reference before using it.
    view.statName = name ? name->GetComponent<UiText>() : nullptr;
    view.value = value ? value->GetComponent<UiText>() : nullptr;
    views.push_back(view);
  }
  return views;
}

BlueprintParameterView& BlueprintParameterView::SetTexts(std::string_view nameKey,
                                                         std::string valueText) {
  if (root) root->SetActive(true);
  if (statName) statName->SetText(Localize(nameKey));
  if (value) value->SetText(std::move(valueText));
  // Returning the view lets a caller chain a paint call straight after the texts.
  return *this;
}

void BlueprintParameterView::Disable() {
  if (root) root->SetActive(false);
}

void BlueprintParameterView::PaintValueAbsolute() {
  if (statName) statName->SetColor(UiFormat::BP_ABSOLUTE_COLOR);
  if (value) {
    value->SetColor(UiFormat::BP_ABSOLUTE_COLOR);
    value->SetText(value->Text());
  }
}

// Wraps the text the value label holds now, so it must run once after each new text; a second call
// would add a second mark. With "5", arrowUp false and upgradePositive true the label becomes
// "<b>5 <color=lime><sprite name=arrow-down-bold></color></b>".
void BlueprintParameterView::PaintValueRelative(bool valueZero, bool arrowUp,
                                                bool upgradePositive) {
  // Colour and arrow are chosen separately: the colour tells whether the change is good, the arrow
  // which way it goes, so a drop can be lime. A zero change overrides both with a white "=".
  const char* color = valueZero ? "white" : upgradePositive ? "lime" : "red";
  // The arrows are the icon font's: the text fonts have none.
  const char* glyph = valueZero ? "="
                      : arrowUp ? "<sprite name=arrow-up-bold>"
                                : "<sprite name=arrow-down-bold>";
  if (statName) statName->SetColor(UiFormat::BP_RELATIVE_COLOR);
  if (value) {
    value->SetColor(UiFormat::BP_RELATIVE_COLOR);
    value->SetText("<b>" + value->Text() + " <color=" + color + ">" + glyph + "</color></b>");
  }
}

void BlueprintParameterView::FormatUpgradeBlueprint(const Upgrade::Parameter& parameter,
                                                    int32_t currentCarId,
                                                    const wire::UpgradeBlueprint& blueprint,
                                                    bool forceRelative) {
  // A blueprint for car 12 is relative when the current car id is 12 and absolute when it is 15,
  // unless forced.
  const bool relative = forceRelative || blueprint.CarId() == currentCarId;
  if (root) root->SetActive(true);
  if (statName) statName->SetText(LocalizationExtensions::Localize(parameter.Attribute));
  // The text goes in before either paint call, since both read it back from the label.
  if (value) value->SetText(parameter.GetAffectText(relative, true, true));
  if (!relative) {
    PaintValueAbsolute();
    return;
  }
  PaintValueRelative(parameter.IsZero(true, true), parameter.GetSign(true, true),
                     parameter.GetPositiveness(true, true));
}
