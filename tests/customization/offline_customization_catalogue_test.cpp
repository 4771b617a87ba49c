// Offline cars offer a customization catalogue: every decal of the library, the whitelisted rims
// by their rim-table ids, stock tints and paints, and their variant for every part; the offline
// session replays a draft on it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/data/assets_config.h"
#include "customization/customization_manager.h"
#include "customization/decal_library.h"
#include "engine/runtime/resources.h"
#include "offline/offline_world_fixture.h"
#include "player/player_cars.h"
#include "support/source_dir.h"
#include "wire/Car.h"
#include "wire/CustomizationAsset.h"
#include "wire/Customizations.h"

namespace {

class OfflineCatalogueTest : public offline_testing::OfflineWorldTest {
 protected:
  // The rim and decal tables are the game's own.
  void SetUp() override {
    Resources::SetRoot(testing_support::AssetsDir());
    Resources::ClearCache();
    OfflineWorldTest::SetUp();
  }
  wire::CustomizationVariant Variant() const override { return wire::CustomizationVariant::B; }
};

TEST_F(OfflineCatalogueTest, EveryCarOffersTheDecalsRimsAndItsVariant) {
  const auto& catalogue = car_->StockCar()->Thrift()->Customizations();
  ASSERT_TRUE(catalogue);
  auto library = DependencyInjector::Resolve<DecalLibrary>();
  ASSERT_TRUE(catalogue->DecalIds());
  EXPECT_EQ(catalogue->DecalIds()->Count(), library->DecalsById().Count());
  std::vector<int32_t> keys(catalogue->DecalIds()->begin(), catalogue->DecalIds()->end());
  for (const auto& [id, name] : library->DecalsById()) {
    auto asset = settings_->GetCarCustomizationAsset(id, &keys);
    ASSERT_TRUE(asset) << name;
    EXPECT_EQ(asset->PriceId(), 1);
  }
  ASSERT_TRUE(catalogue->RimIds());
  EXPECT_EQ(catalogue->RimIds()->Count(), static_cast<int>(AssetsConfig::RIMS_WHITELIST.size()));
  auto rims = DependencyInjector::Resolve<CustomizationManager>();
  auto first = settings_->GetCarCustomizationAssetByKey((*catalogue->RimIds())[0]);
  ASSERT_TRUE(first);
  EXPECT_EQ(rims->GetRimsAssetName(first.get()), AssetsConfig::RIMS_WHITELIST.front());
  EXPECT_EQ(catalogue->StockTints()->Count(), 5);
  EXPECT_EQ(catalogue->StockPaints()->Count(), 5);
  EXPECT_EQ(catalogue->StockPaintVariants()->Items(),
            std::vector<wire::CustomizationVariant>{wire::CustomizationVariant::B});
  EXPECT_EQ(catalogue->CustomParts()->Count(), 12);
  // The underglow is offered at a price the car-entity list holds.
  ASSERT_TRUE(catalogue->HasUnderglowAssetPriceId());
  EXPECT_TRUE(settings_->GetCarEntityPrice(catalogue->UnderglowAssetPriceId()));
  // The ids are shared by every car, not registered again per car.
  for (const auto& other : settings_->Cars()->Active()) {
    const auto& c = other->Thrift()->Customizations();
    if (c && c->DecalIds()) EXPECT_EQ(c->DecalIds()->Items(), catalogue->DecalIds()->Items());
  }
}

}  // namespace
