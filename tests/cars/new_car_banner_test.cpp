// The lobby's new-car banner: which catalogue cars it presents and in what turn.
#include "cars/new_car_banner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cars/dealer/cars_filter.h"
#include "core/injector.h"
#include "player/config.h"
#include "upgrades/garage_fixture.h"
#include "wire/Car.h"
#include "wire/Config.h"
#include "wire/CustomizationVariant.h"
#include "wire/Customizations.h"

namespace {

class NewCarBannerTest : public testing_garage::GarageTest {
 protected:
  void Add(int32_t id, const std::string& asset, std::vector<wire::CustomizationVariant> paints) {
    auto record = New<wire::Car>();
    record->SetId(id);
    record->SetAssetName(asset);
    if (!paints.empty()) {
      auto catalogue = New<wire::Customizations>();
      catalogue->SetStockPaintVariants(New<List<wire::CustomizationVariant>>(std::move(paints)));
      record->SetCustomizations(catalogue);
    }
    settings_->Cars()->AddCar(New<Cars::Car>(record));
  }
  void Announce(std::vector<int32_t> ids) {
    settings_->Config()->GetThriftData()->SetNewCars(New<List<int32_t>>(std::move(ids)));
  }
  // The car of each answer of ShouldShowBanner; 0 for a false answer.
  static std::vector<int32_t> Answers(NewCarBannerController& controller, int count) {
    std::vector<int32_t> shown;
    for (int i = 0; i < count; ++i)
      shown.push_back(controller.ShouldShowBanner() ? controller.CurrentCar()->Id() : 0);
    return shown;
  }
};

TEST_F(NewCarBannerTest, ItTurnsThroughTheReleasedCarsInTheirDefaultPaint) {
  using V = wire::CustomizationVariant;
  Add(1, "lotus_emira", {});
  Add(2, "am_one77", {V::S, V::B});
  Add(3, "alpine_a110", {V::B});  // pictured as alpine_a110_b, which is not released
  Add(4, "porsche_911_930", {});
  Add(5, "not_released", {});
  Announce({4, 3, 9, 5, 1, 2});  // 9: no such car in the catalogue

  auto controller = New<NewCarBannerController>();
  controller->Init();
  std::vector<int32_t> ids;
  for (const auto& car : controller->NewCars()) ids.push_back(car->Id());
  EXPECT_EQ(ids, (std::vector<int32_t>{4, 1, 2}));
  EXPECT_EQ(Answers(*controller, 5), (std::vector<int32_t>{4, 1, 2, 0, 4}));

  // A shorter list after a refresh: the position beyond it answers false and starts again.
  Announce({1});
  controller->Init();
  EXPECT_EQ(Answers(*controller, 3), (std::vector<int32_t>{0, 1, 0}));

  Announce({});
  controller->Init();
  EXPECT_EQ(Answers(*controller, 2), (std::vector<int32_t>{0, 0}));
}

TEST_F(NewCarBannerTest, ATapFiltersTheDealerToTheCarOnShowAlone) {
  Add(1, "lotus_emira", {});
  Add(2, "porsche_911_930", {});
  Announce({1, 2});
  auto controller = New<NewCarBannerController>();
  controller->Init();
  ASSERT_TRUE(controller->ShouldShowBanner());
  ASSERT_TRUE(controller->ShouldShowBanner());  // car 2 is on show

  Ptr<CarsFilter> filter = DependencyInjector::Resolve<CarsFilter>();
  filter->SetBrandsFilter({7});
  filter->SetModelIdsFilter({1});
  controller->OnBannerClicked();
  EXPECT_TRUE(filter->Conditions()->BrandIdsFilter.empty());
  EXPECT_EQ(filter->Conditions()->ModelIdsFilter, (std::vector<int32_t>{2}));
}

}  // namespace
