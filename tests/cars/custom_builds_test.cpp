// A catalogue car's custom builds as list entries, and what an entry reads from its build or,
// for the stock car, from the car.
#include <gtest/gtest.h>

#include "core/injector.h"
#include "player/catalogue/cars.h"
#include "player/settings.h"
#include "wire/Car.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarShopStats.h"
#include "wire/CustomBadge.h"

namespace {

// PremiumOnly is true here and false on the stock car's record below, so reading it reveals
// whether an entry took its value from the build or from the car.
Ptr<wire::CarCustomBuild> Build(const std::string& id, bool active) {
  auto build = New<wire::CarCustomBuild>();
  build->SetId(id);
  build->SetActive(active);
  build->SetPremiumOnly(true);
  return build;
}

}  // namespace

TEST(CustomBuildsTest, EntriesFollowTheServersOrderAndSkipInactiveBuildsWhenAsked) {
  // Puts a fresh Settings in the injector for this test; the ClearCache at the end removes it so
  // that later tests do not inherit it.
  DependencyInjector::ReplaceComponent<Settings>(New<Settings>());
  auto record = New<wire::Car>();
  record->SetId(7);
  auto car = New<Cars::Car>(record);
  // With no builds set on the record the field is null, yet GetCustomBuilds returns an empty list
  // and not a failure.
  EXPECT_FALSE(car->CustomBuiltCars());
  EXPECT_TRUE(car->GetCustomBuilds(false).empty());

  auto builds = New<List<Ptr<wire::CarCustomBuild>>>();
  builds->Add(Build("late", true));
  builds->Add(Build("off", false));
  builds->Add(Build("early", true));
  // The builds are set after the car was created and still show up, because the car reads the
  // record it was given and keeps no earlier snapshot.
  record->SetCustomBuilds(builds);
  auto ids = [](const std::vector<Ptr<Cars::CustomBuildOrStock>>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e->CustomBuildId());
    return out;
  };
  // Passing false keeps inactive builds, and the order is that of insertion, not of the ids.
  EXPECT_EQ(ids(car->GetCustomBuilds(false)), (std::vector<std::string>{"late", "off", "early"}));
  EXPECT_EQ(ids(car->GetCustomBuilds(true)), (std::vector<std::string>{"late", "early"}));
  EXPECT_EQ(car->GetCustomBuilds(true)[0]->Car, car);
  DependencyInjector::ClearCache();
}

TEST(CustomBuildsTest, AStockEntryReadsTheCarAndABuildEntryItsBuild) {
  auto record = New<wire::Car>();
  record->SetPremiumOnly(false);
  auto badge = New<wire::CustomBadge>();
  record->SetCustomBadge(badge);
  auto stats = New<wire::CarShopStats>();
  record->SetShopStats(stats);
  auto car = New<Cars::Car>(record);

  // A null build marks the stock entry: its build id is empty and the other values come from the
  // car.
  Cars::CustomBuildOrStock stock(car, nullptr);
  EXPECT_EQ(stock.CustomBuildId(), "");
  EXPECT_FALSE(stock.PremiumOnly());
  EXPECT_EQ(stock.CarCustomBadge(), badge);
  EXPECT_EQ(stock.ShopStats(), stats);

  // A build without its own stats or badge has none: the car's are not borrowed.
  Cars::CustomBuildOrStock built(car, Build("b1", true));
  EXPECT_EQ(built.CustomBuildId(), "b1");
  EXPECT_TRUE(built.PremiumOnly());
  EXPECT_FALSE(built.CarCustomBadge());
  EXPECT_FALSE(built.ShopStats());

  // With neither car nor build the getters give null or false instead of dereferencing.
  Cars::CustomBuildOrStock nothing(nullptr, nullptr);
  EXPECT_FALSE(nothing.CarCustomBadge());
  EXPECT_FALSE(nothing.PremiumOnly());
}
