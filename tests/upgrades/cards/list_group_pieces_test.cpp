// The pieces of the mechanic's long blueprint list: the caption of a group, and the tiles whose
// car changes are worked out a few per frame, once per blueprint value.
#include <gtest/gtest.h>

#include "../screens/upgrade_screens_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "offline/offline_mode_manager.h"
#include "offline/shop/offline_shop_builders.h"
#include "player/catalogue/cars.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "upgrades/cards/filter_block.h"
#include "upgrades/cards/inventory_item_tile.h"
#include "upgrades/cards/small_item_tiles.h"
#include "upgrades/cards/upgrade_data_async_update.h"
#include "upgrades/cards/upgrade_option_tiles.h"
#include "wire/InventoryItem.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/codec.h"

namespace {

using upgrades_testing::UpgradeScreensTest;
using wire::UpgradeCategory;
using wire::UpgradeUnit;

// Tiles and caption blocks hang under the fixture's canvas. The helpers return values, so they can
// only use EXPECT and may hand back null; each test asserts on the pointers before using them.
class ListGroupPiecesTest : public UpgradeScreensTest {
 protected:
  BlueprintSmall* Tile(const Ptr<wire::InventoryItem>& item) {
    auto* tile = InventoryItemTile::Spawn<BlueprintSmall>(Ui().Canvas()->GameObject());
    EXPECT_NE(tile, nullptr);
    // Fills the tile from the item but leaves its car changes to the queue, which the first test
    // drives by hand.
    if (tile) tile->Init_NoAffection(item);
    return tile;
  }
  // Car, category and the last argument are fixed, so two results differ in value only through the
  // unit.
  Ptr<wire::InventoryItem> Blueprint(UpgradeUnit unit) {
    return DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
        TheCar()->CarId(), UpgradeCategory::ENGINE, unit, 1);
  }
  FilterBlock* Block() {
    auto assets = DependencyInjector::Resolve<UIAssetManager>();
    auto* block =
        assets->InstantiatePrefab<FilterBlock>(FilterBlock::Path, Ui().Canvas()->GameObject());
    EXPECT_NE(block, nullptr);
    return block;
  }
  // Keeps the order of the block's image paths. A path that finds no object is skipped silently,
  // so a missing image shows up only as a wrong count.
  static std::vector<SceneObject*> ShownImages(FilterBlock* block) {
    std::vector<SceneObject*> shown;
    for (const std::string& path : block->images)
      if (SceneObject* o = block->GameObject()->Find(path); o && o->ActiveSelf())
        shown.push_back(o);
    return shown;
  }
};

TEST_F(ListGroupPiecesTest, EqualBlueprintsAreWorkedOutOnceAndNothingRunsWithoutAnAllowance) {
  Ptr<wire::InventoryItem> first = Blueprint(UpgradeUnit::UNIT_1);
  Ptr<wire::InventoryItem> twin = wire::Clone(first);
  // Only the item id differs from the first, so sharing one result proves that the id plays no
  // part in the cache key.
  twin->SetId(first->Id() + 1000);
  Ptr<wire::InventoryItem> other = Blueprint(UpgradeUnit::UNIT_2);
  BlueprintSmall* a = Tile(first);
  BlueprintSmall* b = Tile(twin);
  BlueprintSmall* c = Tile(other);
  ASSERT_TRUE(a && b && c);
  UpgradeDataAsyncUpdate pending;
  for (BlueprintSmall* t : {a, b, c}) pending.Push(t);

  // A zero or negative allowance must leave both the queue and the cache as they were.
  for (int none : {0, -3}) {
    pending.Update(none);
    EXPECT_EQ(pending.Pending(), 3u);
    EXPECT_EQ(pending.Cached(), 0u);
  }
  // The newest first: the other blueprint is worked out and stays until it is next looked at.
  pending.Update(1);
  EXPECT_EQ(pending.Cached(), 1u);
  EXPECT_EQ(pending.Pending(), 3u);
  // Then it leaves from the cache, and of the twins only one costs a computation.
  pending.Update(1);
  // One result for the other blueprint and one for the twins' shared value.
  EXPECT_EQ(pending.Cached(), 2u);
  // The allowance exceeds what is left: the remaining tiles are served from the two results
  // already held, so the queue empties while the cache stays at 2.
  pending.Update(5);
  EXPECT_EQ(pending.Cached(), 2u);
  EXPECT_EQ(pending.Pending(), 0u);
  // Every tile shows its change on the car.
  for (BlueprintSmall* t : {a, b, c}) EXPECT_FALSE(t->cprText->Text().empty());
  EXPECT_EQ(a->cprText->Text(), b->cprText->Text());
}

TEST_F(ListGroupPiecesTest, AGroupCaptionShowsTheCarTheCategoryOrTheStarsItsKeyNames) {
  Ptr<Cars::Car> car = TheCar()->StockCar();
  FilterBlock* block = Block();
  ASSERT_NE(block, nullptr);

  // A key with a car and a category is the car's caption.
  MechanicInventoryFilter::FilterKey byCar;
  byCar.StockCarId = car->Id();
  // The category is set as well to show that the car takes precedence over it.
  byCar.Category = UpgradeCategory::TIRES;
  block->Init(byCar);
  EXPECT_EQ(ShownImages(block).size(), 1u);
  EXPECT_EQ(block->boldText->Text(), Localize("brand_" + std::to_string(car->BrandId())));
  EXPECT_EQ(block->italicText->Text(), car->ShortModelName());

  MechanicInventoryFilter::FilterKey byCategory;
  byCategory.Category = UpgradeCategory::NITRO;
  // The same block is filled again for each key, so every Init must also clear what the last one
  // showed; here the car's model name has to go.
  block->Init(byCategory);
  // Asserted, since the next check indexes the first image.
  ASSERT_EQ(ShownImages(block).size(), 1u);
  EXPECT_EQ(ShownImages(block)[0]->GetComponent<UiPicture>()->color,
            UpgradeCategoryTile::Colors(UpgradeCategory::NITRO));
  EXPECT_EQ(block->boldText->Text(), UpgradeCategoryTile::Title(UpgradeCategory::NITRO));
  EXPECT_TRUE(block->italicText->Text().empty());

  // Zero comes straight after the category caption, so its image must be hidden and no star shown,
  // yet the block still has a title, the one ending in _0.
  for (int32_t stars : {0, 2, 3}) {
    MechanicInventoryFilter::FilterKey byPoints;
    byPoints.PlusPoints = stars;
    block->Init(byPoints);
    const auto shown = ShownImages(block);
    ASSERT_EQ(shown.size(), static_cast<size_t>(stars));
    for (SceneObject* star : shown) {
      EXPECT_EQ(star->GetComponent<UiPicture>()->Picture(), "sprites/Main/StarBP");
      // The colour follows the total, not the star's position: with 3 stars, all three wear
      // BackgroundColor(3).
      EXPECT_EQ(star->GetComponent<UiPicture>()->color, InventoryItemTile::BackgroundColor(stars));
    }
    EXPECT_EQ(block->boldText->Text(),
              Localize("labelCrewMechanicManageFilter_PlusPoints_" + std::to_string(stars)));
  }
}

}  // namespace
