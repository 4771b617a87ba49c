// The test game server gives each catalogue car the physics details that the game's own car
// content describes: the first-car choice shows real drive figures, and a race against that
// server drives each car as offline mode does. The dealer's times it gives are those that the
// details run, and its power, weight and grip those of the details' stock result, so that the
// dealer and the player's own cars show one figure for one car.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../engine/ui/ui_fixture.h"
#include "car_scene/physics/car_details_extension.h"
#include "car_scene/physics/standing_start.h"
#include "content/cars/car_table.h"
#include "platform/json.h"
#include "player/catalogue/cars.h"
#include "player/catalogue/upgrades.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/serialization.h"

namespace {

std::string Hex(const wire::Bytes& bytes) {
  std::string text;
  char pair[3];
  for (uint8_t b : bytes) {
    std::snprintf(pair, sizeof pair, "%02x", b);
    text += pair;
  }
  return text;
}

wire::Bytes FromHex(const std::string& text) {
  wire::Bytes bytes;
  for (size_t i = 0; i + 1 < text.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
  return bytes;
}

TEST(TestServerCarsTest, EachCatalogueCarDrivesAsTheGamesOwnCarContent) {
  const std::string path = ui::testing::SourceDir() + "/tests/server/car_details.json";
  auto cars = platform::ParseJson(ui::testing::ReadFile(path));
  ASSERT_TRUE(cars && cars->is_object()) << path;
  // The three cars a new player chooses from, the achievement level's car, and the one that
  // `bump cars` adds.
  for (const char* asset : {"golf_gti", "subaru_brz", "alfa_gt_v6", "bmw_m4", "subaru_sti_2011"}) {
    SCOPED_TRACE(asset);
    const CarContent::CarEntry* entry = CarContent::FindCar(asset);
    ASSERT_TRUE(entry && entry->physics);
    auto expected = CarDetailsExtension::ToCarDetails(CarContent::PhysicsOf(*entry));
    const std::string want = Hex(Serialization::WriteCompactThrift(expected.get()));
    if (!cars->contains(asset) || !(*cars)[asset].is_string()) {
      ADD_FAILURE() << "no details; wants " << want;
      continue;
    }
    auto details = Serialization::ReadCompactThrift<wire::CarDetails>(
        FromHex((*cars)[asset].get<std::string>()));
    ASSERT_TRUE(details);
    EXPECT_TRUE(details->Equals(*expected)) << "wants " << want;
    // What the first-car screen and the race read first.
    EXPECT_GT(details->Mass(), 0);
    EXPECT_FALSE(details->Gears()->empty());
  }
}

// The server's dealer times of each car: the 0-60 mph time and the quarter mile of the game's
// own standing start on the car's details, to the millisecond.
TEST(TestServerCarsTest, EachCatalogueCarsDealerTimesAreTheRunItsDetailsRace) {
  const std::string folder = ui::testing::SourceDir() + "/tests/server/";
  auto cars = platform::ParseJson(ui::testing::ReadFile(folder + "car_details.json"));
  auto figures = platform::ParseJson(ui::testing::ReadFile(folder + "car_figures.json"));
  ASSERT_TRUE(cars && figures && figures->is_object());
  for (const auto& [asset, times] : figures->items()) {
    SCOPED_TRACE(asset);
    ASSERT_TRUE(cars->contains(asset) && times.is_array() && times.size() >= 2);
    auto details = Serialization::ReadCompactThrift<wire::CarDetails>(
        FromHex((*cars)[asset].get<std::string>()));
    ASSERT_TRUE(details);
    const CarCalculator::StandingStartTimes run =
        CarCalculator::RunStandingStart(*details, details->RevLimiter(), asset);
    EXPECT_EQ(times[0].get<int>(), static_cast<int>(run.to60Mph * 1000 + 0.5f));
    EXPECT_EQ(times[1].get<int>(), static_cast<int>(run.quarterMile * 1000 + 0.5f));
  }
}

// The server's shop power, weight and grip of each car (fixed-point, value x 1000): those of
// the stock result of its details, which the player's own cars show. Hand-set figures put the
// dealer's 240 kW beside the 180.3 kW of the same stock car in the garage.
TEST(TestServerCarsTest, EachCatalogueCarsShopStatsAreItsStockResult) {
  const std::string folder = ui::testing::SourceDir() + "/tests/server/";
  auto cars = platform::ParseJson(ui::testing::ReadFile(folder + "car_details.json"));
  auto figures = platform::ParseJson(ui::testing::ReadFile(folder + "car_figures.json"));
  ASSERT_TRUE(cars && figures && figures->is_object());
  Upgrades::UpgradeResult::ClearCache();
  int32_t id = 0;  // results are cached by car
  for (const auto& [asset, values] : figures->items()) {
    SCOPED_TRACE(asset);
    ASSERT_TRUE(cars->contains(asset) && values.is_array());
    auto record = New<wire::Car>();
    record->SetId(++id);
    record->SetDetails(Serialization::ReadCompactThrift<wire::CarDetails>(
        FromHex((*cars)[asset].get<std::string>())));
    ASSERT_TRUE(record->Details());
    Ptr<Upgrades::UpgradeResult> stock = Upgrades::UpgradeResult::For(*New<Cars::Car>(record));
    ASSERT_TRUE(stock);
    const int want[] = {Upgrades::ToFixedFloat(stock->Power), Upgrades::ToFixedFloat(stock->Weight),
                        Upgrades::ToFixedFloat(stock->Grip)};
    if (values.size() != 5) {
      ADD_FAILURE() << "wants " << want[0] << ", " << want[1] << ", " << want[2];
      continue;
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(values[2 + i].get<int>(), want[i]) << "figure " << i;
  }
  Upgrades::UpgradeResult::ClearCache();
}

}  // namespace
