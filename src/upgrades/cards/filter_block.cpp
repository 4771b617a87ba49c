/*
 * Fills one group caption from a filter key, choosing the car, category or plus-point form by the
 * key's mode. Each form first hides the block's pictures and then shows and restyles the ones it
 * needs, so a block can be filled again with a different kind of key. Both texts are rewritten in
 * each form for the same reason.
 */
#include "upgrades/cards/filter_block.h"

#include <stdexcept>
#include <string>

#include "cars/car_asset_manager.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/cars.h"
#include "player/settings.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "upgrades/cards/inventory_item_tile.h"
#include "upgrades/cards/upgrade_option_tiles.h"
#include "wire/CarClassTier.h"

REFLECT(FilterBlock, Component, OPTIONAL(background), FIELD(images), FIELD(boldText),
        FIELD(italicText));

// Looked up on first use and kept, so later calls skip the component search.
UiRect* FilterBlock::Rect() {
  if (!rect_) rect_ = GameObject()->GetComponent<UiRect>();
  return rect_.get();
}

// Returns the pictures in the order of the paths. A path that finds no object or no picture is
// left out, so later pictures move down an index: if the first path fails, index 0 is the second
// path's picture.
std::vector<UiPicture*> FilterBlock::HideImages() {
  std::vector<UiPicture*> pictures;
  for (const std::string& path : images) {
    SceneObject* o = GameObject()->Find(path);
    UiPicture* picture = o ? o->GetComponent<UiPicture>() : nullptr;
    if (!picture) continue;
    o->SetActive(false);
    pictures.push_back(picture);
  }
  return pictures;
}

void FilterBlock::Init(const MechanicInventoryFilter::FilterKey& key) {
  Model = key;
  // A key with a car and a category is a car's caption.
  switch (key.GetFilterMode()) {
    // The mode decides which optional field of the key is dereferenced, so GetFilterMode must name
    // a mode only when its field is set.
    case MechanicInventoryFilter::FilterMode::ByCar:
      InitByCar(*key.StockCarId);
      return;
    case MechanicInventoryFilter::FilterMode::ByCategory:
      InitByCategory(*key.Category);
      return;
    case MechanicInventoryFilter::FilterMode::ByPlusPoints:
      InitByPlusPoints(*key.PlusPoints);
      return;
  }
  throw std::out_of_range("a blueprint group's key names no car, category or plus points");
}

void FilterBlock::InitByCar(int32_t stockCarId) {
  const std::vector<UiPicture*> pictures = HideImages();
  // A null catalogue or an id it doesn't know leaves the car null, and both texts then become
  // empty.
  Ptr<Cars::Car> car = settings->Cars() ? settings->Cars()->Item(stockCarId) : nullptr;
  if (!pictures.empty()) {
    UiPicture& badge = *pictures[0];
    badge.GameObject()->SetActive(true);
    // White undoes the tint that a category or star caption may have left on this picture.
    badge.SetColor(UiColor{0xFFFFFFFF});
    if (car)
      if (const auto tier = car->CarClassTier())
        if (Ptr<UiSprite> logo = carAssets->GetClassTierLogo(*tier)) logo->ApplyTo(&badge);
  }
  boldText->SetText(car ? Localize("brand_" + std::to_string(car->BrandId())) : std::string());
  italicText->SetText(car ? car->ShortModelName() : std::string());
}

void FilterBlock::InitByCategory(wire::UpgradeCategory category) {
  const std::vector<UiPicture*> pictures = HideImages();
  if (!pictures.empty()) {
    UiPicture& block = *pictures[0];
    block.GameObject()->SetActive(true);
    // No picture of its own: a plain block in the category's colour.
    block.SetPicture("checkbox-blank");
    block.SetColor(UpgradeCategoryTile::Colors(category));
  }
  boldText->SetText(UpgradeCategoryTile::Title(category));
  italicText->SetText(std::string());
}

void FilterBlock::InitByPlusPoints(int32_t plusPoints) {
  const std::vector<UiPicture*> pictures = HideImages();
  const UiColor color = InventoryItemTile::BackgroundColor(plusPoints);
  // Bounded by the count and by the pictures found: 2 points with five pictures light two, 7
  // points light five, and 0 lights none.
  for (int32_t i = 0; i < plusPoints && i < static_cast<int32_t>(pictures.size()); ++i) {
    UiPicture* star = pictures[i];
    star->GameObject()->SetActive(true);
    // The sprite is set again on each fill because the first picture may still hold a class badge
    // or the plain block.
    if (Ptr<UiSprite> sprite = uiAssets->LoadSpriteFromAtlas("StarBP", "Main"))
      sprite->ApplyTo(star);
    star->SetColor(color);
  }
  boldText->SetText(
      Localize("labelCrewMechanicManageFilter_PlusPoints_" + std::to_string(plusPoints)));
  italicText->SetText(std::string());
}
