// The small tiles of a blueprint, a wild card and an improver, spawned for items as the storage,
// offers and prize lists spawn them, over the offline player's garage and catalogue.
#include "upgrades/cards/small_item_tiles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../screens/upgrade_screens_fixture.h"
#include "cars/car_asset_manager.h"
#include "core/settings/options.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_software_raster.h"
#include "offline/offline_mode_manager.h"
#include "offline/shop/offline_shop_builders.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "upgrades/cards/blueprint_big.h"
#include "upgrades/cards/suspension_upgrade_tiles.h"
#include "upgrades/cards/upgrade_option_tiles.h"
#include "upgrades/model/mechanic_inventory.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "upgrades/model/upgrades_helper.h"
#include "wire/Car.h"
#include "wire/InventoryItem.h"
#include "wire/SuspensionTuningLevel.h"
#include "wire/SuspensionTuningType.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/WildCard.h"
#include "wire/codec.h"
#include "wire/record.h"

namespace {

using upgrades_testing::UpgradeScreensTest;
using wire::UpgradeBlueprintImproverType;

class SmallItemTilesTest : public UpgradeScreensTest {
 protected:
  void SetUp() override {
    UpgradeScreensTest::SetUp();
    offline_ = DependencyInjector::Resolve<OfflineModeManager>();
  }
  template <class T>
  T* Small(const Ptr<wire::InventoryItem>& item) {
    auto* tile = dynamic_cast<T*>(InventoryItemTile::SpawnSmall(item, Ui().Canvas()->GameObject()));
    EXPECT_NE(tile, nullptr);
    return tile;
  }
  static bool Active(InventoryItemTile* tile, const char* path) {
    SceneObject* o = tile->GameObject()->Find(path);
    return o && o->ActiveSelf();
  }
  static std::string Text(InventoryItemTile* tile, const char* path) {
    SceneObject* o = tile->GameObject()->Find(path);
    UiText* t = o ? o->GetComponent<UiText>() : nullptr;
    return t ? t->Text() : std::string("(none)");
  }
  static uint32_t Ground(InventoryItemTile* tile) {
    return tile->GameObject()->GetComponent<UiPlate>()->Color().rgba;
  }
  Ptr<OfflineModeManager> offline_;
};

TEST_F(SmallItemTilesTest, ABlueprintTileShowsItsColourUnitRankAndChangesAgainstTheCar) {
  Options::SetIsBlueprintsAdvancedView(true);
  auto item = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
      TheCar()->CarId(), wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 3);
  auto* tile = Small<BlueprintSmall>(item);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(Ground(tile), InventoryItemTile::BackgroundColor(3).rgba);
  EXPECT_EQ(Text(tile, "Header/Text-Category"),
            UpgradeCategoryTile::Title(wire::UpgradeCategory::ENGINE));
  EXPECT_EQ(Text(tile, "Text-Unit"),
            LocalizationExtensions::GetUpgradeUnitName(wire::UpgradeCategory::ENGINE,
                                                       wire::UpgradeUnit::UNIT_1, true));
  // For the current car's model the rows are relative: bold, with a mark.
  ASSERT_TRUE(Active(tile, "Params/Param-1"));
  EXPECT_EQ(Text(tile, "Params/Param-1/Text-Value").rfind("<b>", 0), 0u)
      << Text(tile, "Params/Param-1/Text-Value");
  EXPECT_TRUE(Active(tile, "Params"));
  EXPECT_FALSE(Active(tile, "Selected"));
  EXPECT_FALSE(tile->Toggle()->IsOn());
  // Markers for the cards the player holds for it.
  tile->ShowModificationMarkers(
      *MechanicInventory::BuildArgs(*DependencyInjector::Resolve<Settings>()));
  EXPECT_FALSE(Active(tile, "Marks/Upgrade"));
  ThePlayer()->Thrift()->InventoryItems()->Add(
      DependencyInjector::Resolve<OfflineShopBuilders>()->CreateImproverRedrawForBlueprint(
          *item->UpgradeBlueprint()));
  tile->ShowModificationMarkers(
      *MechanicInventory::BuildArgs(*DependencyInjector::Resolve<Settings>()));
  EXPECT_TRUE(Active(tile, "Marks/Redraw"));
  EXPECT_FALSE(Active(tile, "Marks/Upgrade"));

  // For another model the rows are the blueprint's own, plain; the simple view hides them.
  Options::SetIsBlueprintsAdvancedView(false);
  // A second model in the catalogue: the current car's twin under another id.
  auto other = New<Cars::Car>(wire::Clone(TheCar()->StockCar()->Thrift()));
  other->SetId(TheCar()->CarId() + 1000);
  DependencyInjector::Resolve<Settings>()->Cars()->AddCar(other);
  auto foreign =
      Small<BlueprintSmall>(DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
          other->Id(), wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 1));
  ASSERT_NE(foreign, nullptr);
  EXPECT_EQ(Ground(foreign), InventoryItemTile::BackgroundColor(1).rgba);
  EXPECT_FALSE(Active(foreign, "Params"));
  EXPECT_TRUE(Active(foreign, "Params/Param-1"));
  EXPECT_FALSE(Text(foreign, "Params/Param-1/Text-Value").empty());
  EXPECT_EQ(Text(foreign, "Params/Param-1/Text-Value").find("<b>"), std::string::npos);
}

TEST_F(SmallItemTilesTest, AWildCardTileShowsItsColourAStarPerLevelAndItsName) {
  struct Case {
    wire::WildCardType type;
    int stars;
    const char* name;
  };
  for (const Case& c : {Case{wire::WildCardType::BLUEPRINT_BLUE, 1, "Blue wild card"},
                        Case{wire::WildCardType::BLUEPRINT_BLACK, 3, "Black wild card"}}) {
    auto items = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateWildCards({c.type});
    auto* tile = Small<WildCardSmall>((*items)[0]);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(Ground(tile), InventoryItemTile::BackgroundColor(c.stars).rgba);
    for (int i = 1; i <= 3; ++i)
      EXPECT_EQ(Active(tile, ("Stars/Star-" + std::to_string(i)).c_str()), i <= c.stars) << i;
    EXPECT_EQ(Text(tile, "Text-Title"), c.name);
  }
}

TEST_F(SmallItemTilesTest, AnImproverTileNamesItsCarOrSaysItFitsAny) {
  auto personal = New<wire::InventoryItem>();
  personal->SetUpgradeBlueprintImprover(OfflineShopBuilders::CreateBlueprintImprover(
      *TheCar(), UpgradeBlueprintImproverType::MODIFY_2));
  auto* tile = Small<ImproverSmall>(personal);
  ASSERT_NE(tile, nullptr);
  EXPECT_FALSE(Active(tile, "Universal"));
  EXPECT_EQ(Text(tile, "Text-Type"), "Modifier II");
  EXPECT_EQ(Text(tile, "Car/Text-Model"), TheCar()->StockCar()->ShortModelName());
  EXPECT_TRUE(Active(tile, "Car/Class"));

  auto universal = New<wire::InventoryItem>();
  auto card = New<wire::UpgradeBlueprintImprover>();
  card->SetType(UpgradeBlueprintImproverType::UNIVERSAL_UPGRADE_2);
  card->SetCarId(TheCar()->CarId());  // a universal card names no car, whatever it carries
  universal->SetUpgradeBlueprintImprover(card);
  auto* any = Small<ImproverSmall>(universal);
  ASSERT_NE(any, nullptr);
  EXPECT_TRUE(Active(any, "Universal"));
  EXPECT_EQ(Text(any, "Text-Type"), Localize("labelNewMechanicUpgraderName"));
  EXPECT_FALSE(Active(any, "Car/Class"));
  EXPECT_FALSE(Active(any, "Car/Text-Model"));
  any->DisableSelection();
  EXPECT_FALSE(Active(any, "Selected"));
}

// The big cards add what a card does and, for a car's card, the car.
TEST_F(SmallItemTilesTest, TheBigCardsSayWhatTheyDoAndForWhichCar) {
  SceneObject* root = Ui().Canvas()->GameObject();
  auto universal = New<wire::InventoryItem>();
  auto card = New<wire::UpgradeBlueprintImprover>();
  card->SetType(UpgradeBlueprintImproverType::UNIVERSAL_UPGRADE_2);
  universal->SetUpgradeBlueprintImprover(card);
  auto* any = InventoryItemTile::Spawn<ImproverBig>(root);
  ASSERT_NE(any, nullptr);
  any->Init(universal);
  EXPECT_EQ(Text(any, "Text-Description"), Localize("labelNewMechanicUpgadeToBlack"));
  EXPECT_TRUE(Active(any, "Universal"));
  EXPECT_FALSE(Active(any, "Car/Logo"));
  EXPECT_FALSE(Active(any, "Car/Text-Brand"));

  auto personal = New<wire::InventoryItem>();
  personal->SetUpgradeBlueprintImprover(OfflineShopBuilders::CreateBlueprintImprover(
      *TheCar(), UpgradeBlueprintImproverType::MODIFY_2));
  auto* own = InventoryItemTile::Spawn<ImproverBig>(root);
  ASSERT_NE(own, nullptr);
  own->Init(personal);
  EXPECT_EQ(Text(own, "Text-Description"),
            Localize("labelInventory_Improver_Description_MODIFY_2"));
  EXPECT_EQ(Text(own, "Car/Text-Model"), TheCar()->StockCar()->ShortModelName());
  EXPECT_TRUE(Active(own, "Car/Logo")) << "the maker's logo of an offline car";

  auto* black = InventoryItemTile::Spawn<WildCardBig>(root);
  ASSERT_NE(black, nullptr);
  black->Init((*DependencyInjector::Resolve<OfflineShopBuilders>()->CreateWildCards(
      {wire::WildCardType::BLUEPRINT_BLACK}))[0]);
  EXPECT_EQ(Ground(black), InventoryItemTile::BackgroundColor(3).rgba);
  EXPECT_TRUE(Active(black, "Stars/Star-3"));
  EXPECT_EQ(Text(black, "Text-Description"),
            Localize("labelInventory_Improver_Description_BLUEPRINT_BLACK"));

  auto kit = New<wire::InventoryItem>();
  auto upgrade = New<wire::SuspensionTuningUpgrade>();
  upgrade->SetType(wire::SuspensionTuningType::LOCK_KIT);
  upgrade->SetLevel(wire::SuspensionTuningLevel::MEDIUM);
  upgrade->SetCarId(TheCar()->CarId());
  kit->SetSuspensionTuningUpgrade(upgrade);
  auto* suspension = InventoryItemTile::Spawn<SuspensionUpgradeTileBig>(root);
  ASSERT_NE(suspension, nullptr);
  suspension->Init(kit);
  EXPECT_EQ(Text(suspension, "Car/Text-Model"), TheCar()->StockCar()->ShortModelName());
  EXPECT_TRUE(suspension->brandImage->GameObject()->ActiveSelf())
      << "the maker's logo of an offline car";
  EXPECT_FALSE(Active(suspension, "Stars/Star-3"));
  EXPECT_EQ(Text(suspension, "Text-Name"), Localize("Upgrade_SUSPENSION_LOCK_KIT"));
}

// An item spawns the big tile of its kind, already filled with it; an item of no kind, none.
TEST_F(SmallItemTilesTest, AnItemSpawnsTheBigTileOfItsKindFilledWithIt) {
  SceneObject* root = Ui().Canvas()->GameObject();
  auto improver = New<wire::InventoryItem>();
  improver->SetUpgradeBlueprintImprover(OfflineShopBuilders::CreateBlueprintImprover(
      *TheCar(), UpgradeBlueprintImproverType::MODIFY_2));
  auto kit = New<wire::InventoryItem>();
  auto upgrade = New<wire::SuspensionTuningUpgrade>();
  upgrade->SetType(wire::SuspensionTuningType::LOCK_KIT);
  upgrade->SetLevel(wire::SuspensionTuningLevel::MEDIUM);
  upgrade->SetCarId(TheCar()->CarId());
  kit->SetSuspensionTuningUpgrade(upgrade);
  struct Case {
    Ptr<wire::InventoryItem> item;
    const TypeInfo* tile;
  };
  const Case cases[] = {
      {DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
           TheCar()->CarId(), wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 2),
       &BlueprintBig::StaticType()},
      {(*DependencyInjector::Resolve<OfflineShopBuilders>()->CreateWildCards(
           {wire::WildCardType::BLUEPRINT_BLACK}))[0],
       &WildCardBig::StaticType()},
      {improver, &ImproverBig::StaticType()},
      {kit, &SuspensionUpgradeTileBig::StaticType()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tile->Name()));
    InventoryItemTile* tile = InventoryItemTile::Spawn(c.item, root);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(&tile->Type(), c.tile);
    EXPECT_EQ(tile->Item, c.item);
  }
  // The blueprint card shows the blueprint's colour and its stars.
  auto* card = static_cast<BlueprintBig*>(InventoryItemTile::Spawn(cases[0].item, root));
  EXPECT_TRUE(card->starsRoot->Children()[1]->ActiveSelf());
  EXPECT_FALSE(card->starsRoot->Children()[2]->ActiveSelf());
  // Beside the car's names it shows the logo of the car's maker, an offline car's too (its
  // record names the maker by id alone).
  ASSERT_NE(card->brandImg.get(), nullptr);
  Ptr<UiSprite> logo = card->carAssetManager->GetBrandLogoFromAtlas(
      Localize("brand_" + std::to_string(TheCar()->StockCar()->BrandId())));
  ASSERT_NE(logo, nullptr);
  EXPECT_TRUE(card->brandImg->GameObject()->ActiveSelf());
  EXPECT_EQ(card->brandImg->Picture(), logo->PictureName());
  EXPECT_EQ(InventoryItemTile::Spawn(New<wire::InventoryItem>(), root), nullptr);
  EXPECT_EQ(InventoryItemTile::Spawn(nullptr, root), nullptr);
}

// An entry of the upgrade screen shows on the big card with its changes and without a price.
TEST_F(SmallItemTilesTest, AnUpgradeScreenEntryShowsOnTheBigCardWithoutAPrice) {
  Ptr<UpgradeItemDataModel> entry =
      UpgradesHelper::CreateDefault(*DependencyInjector::Resolve<Settings>(),
                                    wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1);
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(entry->Parameters, nullptr);
  entry->PlusPoints = 3;
  auto* card = BlueprintBig::Spawn(Ui().Canvas()->GameObject());
  ASSERT_NE(card, nullptr);
  card->Init(*entry);
  EXPECT_EQ(Text(card, "Content/Header/Text-Category"),
            UpgradeCategoryTile::Title(wire::UpgradeCategory::ENGINE));
  EXPECT_EQ(Text(card, "Content/Body/Car/Text-Model"), TheCar()->StockCar()->ShortModelName());
  EXPECT_TRUE(card->starsRoot->Children()[2]->ActiveSelf());
  EXPECT_FALSE(card->priceRoot->ActiveSelf());
  EXPECT_TRUE(card->cprRoot->ActiveSelf());
  size_t rows = 0;
  for (const Ptr<SceneObject>& row : card->paramRoot->Children())
    if (row.get() != card->paramTemplate.get() && row->ActiveSelf()) ++rows;
  EXPECT_EQ(rows, entry->Parameters->size());
}

// In the simple view the rows are hidden, and so is the dark backing behind them: the tile's
// lower half wears the tile's own colour, as its upper half does, and the unit's picture, name
// and rank move down to stand in the middle of the room under the band, so no empty third is
// left below them. The advanced view keeps the rows, their backing and the upper places.
TEST_F(SmallItemTilesTest, TheSimpleViewLeavesNoEmptyBackingWhereTheRowsWere) {
  float iconTop[2] = {};
  for (bool advanced : {false, true}) {
    Options::SetIsBlueprintsAdvancedView(advanced);
    auto* tile =
        Small<BlueprintSmall>(DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
            TheCar()->CarId(), wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 1));
    ASSERT_NE(tile, nullptr);
    tile->GameObject()->GetComponent<UiRect>()->anchor = Anchor::center;
    Frames(2);
    const auto image = Render();
    ui::SavePng(image, std::string(STREVO_BINARY_DIR) + "/ui_blueprint_tile_" +
                           (advanced ? "advanced" : "simple") + ".png");
    const float scale = Ui().Canvas()->Scale();
    const ui::Rect box = tile->GameObject()->GetComponent<UiRect>()->WorldRect();
    auto at = [&](float x, float y) {
      return image.At(int((box.x0 + x) * scale), int((box.y0 + y) * scale));
    };
    const uint32_t upper = at(40, 120);   // beside the unit's picture
    const uint32_t lower = at(150, 340);  // where the last row stands
    EXPECT_EQ(Active(tile, "Params"), advanced);
    auto rect = [&](const char* path) {
      return tile->GameObject()->Find(path)->GetComponent<UiRect>()->WorldRect();
    };
    iconTop[advanced] = rect("Icon").y0;
    if (!advanced) {
      const float above = rect("Icon").y0 - rect("Header").y1;
      const float below = box.y1 - rect("Cpr").y1;
      EXPECT_NEAR(above, below, 24) << "the picture, name and rank stand " << above
                                    << " under the band and " << below << " over the lower edge";
      EXPECT_GT(rect("Text-Unit").y0, rect("Icon").y1) << "the name overlaps the picture";
      EXPECT_GT(rect("Cpr").y0, rect("Text-Unit").y1 - 4) << "the rank overlaps the name";
    }
    if (advanced)
      EXPECT_NE(lower, upper) << "the rows' backing is drawn in the advanced view";
    else
      EXPECT_EQ(lower, upper) << std::hex << "the lower half reads " << lower
                              << " under a field of " << upper;
    DestroyImmediate(tile->GameObject());
    Frames(1);
  }
  EXPECT_GT(iconTop[false], iconTop[true] + 30) << "the picture does not move down";
}

// The header band and the rows' backing lean on the tile's own sides: inside the tile's right
// side at the header's height the header's colour shows, and inside its left side low down the
// backing, with no strip of the tile's ground beside either.
TEST_F(SmallItemTilesTest, TheBandsLeanOnTheTilesOwnSides) {
  Options::SetIsBlueprintsAdvancedView(true);
  auto* tile =
      Small<BlueprintSmall>(DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
          TheCar()->CarId(), wire::UpgradeCategory::NITRO, wire::UpgradeUnit::UNIT_1, 1));
  ASSERT_NE(tile, nullptr);
  tile->GameObject()->GetComponent<UiRect>()->anchor = Anchor::center;
  Frames(2);
  const auto image = Render();
  const float scale = Ui().Canvas()->Scale();
  const ui::Rect box = tile->GameObject()->GetComponent<UiRect>()->WorldRect();
  const float t = std::tan(tile->GameObject()->GetComponent<UiPlate>()->lean * 3.14159265f / 180);
  // The tile's sides lie tan(lean) right of its rectangle's for each unit above its middle.
  auto lean = [&](float y) { return t * (box.Height() / 2 - y); };
  auto at = [&](float x, float y) {
    return image.At(int((box.x0 + x) * scale), int((box.y0 + y) * scale));
  };
  const uint32_t ground = at(40, 120);
  EXPECT_NE(at(box.Width() + lean(24) - 5, 24), ground) << "a strip of ground beside the header";
  EXPECT_NE(at(lean(360) + 5, 360), ground) << "a strip of ground beside the rows' backing";
}

// The three side by side as a list shows them (the picture lands beside the test binary).
TEST_F(SmallItemTilesTest, TheTilesDrawSideBySide) {
  Options::SetIsBlueprintsAdvancedView(true);
  Ptr<SceneObject> row = SceneObject::Create("Row", Ui().Canvas()->GameObject());
  auto* rect = row->AddComponent<UiRect>().get();
  rect->anchor = Anchor::center;
  rect->SetSize({1300, 400});
  auto* layout = row->AddComponent<UiLayout>().get();
  layout->kind = LayoutKind::row;
  layout->gap = 24;
  auto improver = New<wire::InventoryItem>();
  improver->SetUpgradeBlueprintImprover(OfflineShopBuilders::CreateBlueprintImprover(
      *TheCar(), UpgradeBlueprintImproverType::UPGRADE_1));
  const Ptr<wire::InventoryItem> items[] = {
      DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
          TheCar()->CarId(), wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 2),
      (*DependencyInjector::Resolve<OfflineShopBuilders>()->CreateWildCards(
          {wire::WildCardType::BLUEPRINT_YELLOW}))[0],
      improver};
  for (const auto& item : items) ASSERT_NE(InventoryItemTile::SpawnSmall(item, row.get()), nullptr);
  auto* big = InventoryItemTile::Spawn<ImproverBig>(row.get());
  ASSERT_NE(big, nullptr);
  big->Init(improver);
  Frames(2);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_small_item_tiles.png");
}

}  // namespace
