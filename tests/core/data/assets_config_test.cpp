/*
 * Checks the fixed asset tables of AssetsConfig, both on their own and against one another: the
 * test and release lists must be part of the car whitelist, and colour keys must lead back to a
 * listed car. Order, repeated entries and letter case count as part of the data. The second test
 * shows the whitelist at work, where it decides whether a catalogue car is active.
 */
#include "core/data/assets_config.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "player/catalogue/cars.h"
#include "wire/Car.h"

TEST(AssetsConfig, TablesInOrderWithExactNames) {
  const auto& cars = AssetsConfig::STOCK_CARS_WHITELIST;
  EXPECT_EQ(cars.front(), "alfa_gt_v6");
  // Repeated entries are kept, so the list must not be turned into a set or stripped of
  // duplicates.
  EXPECT_EQ(std::count(cars.begin(), cars.end(), "golf_tcr"), 2);
  EXPECT_TRUE(AssetsConfig::Contains(cars, "porsche_911_930"));
  // Lookup is by exact case.
  EXPECT_FALSE(AssetsConfig::Contains(cars, "Alfa_GT_V6"));
  for (const auto& name : AssetsConfig::STOCK_CARS_FOR_TESTING)
    EXPECT_TRUE(AssetsConfig::Contains(cars, name)) << name;
  for (const auto& name : AssetsConfig::RELEASE_NEW_CARS)
    EXPECT_TRUE(AssetsConfig::Contains(cars, name)) << name;

  EXPECT_EQ(AssetsConfig::TRACKS_WHITELIST.size(), 18u);
  EXPECT_TRUE(AssetsConfig::Contains(AssetsConfig::TRACKS_WHITELIST, "RaceDockNight"));

  const auto& rims = AssetsConfig::RIMS_WHITELIST;
  EXPECT_EQ(rims.size(), 205u);
  EXPECT_EQ(rims.front(), "race");
  EXPECT_EQ(std::count(rims.begin(), rims.end(), "tec65"), 2);
  EXPECT_EQ(rims.back(), "tec69");

  EXPECT_EQ(AssetsConfig::CARS_COLORS.size(), 148u);
  const auto* barracuda = AssetsConfig::CarColors("barracudaF");
  ASSERT_NE(barracuda, nullptr);
  EXPECT_EQ((*barracuda)[0], "000000");
  EXPECT_EQ((*barracuda)[1], "FFFFFF");
  EXPECT_EQ((*AssetsConfig::CarColors("pagani_imolaS"))[1], "ba404b");
  EXPECT_EQ(AssetsConfig::CarColors("barracudaf"), nullptr);
  EXPECT_EQ(AssetsConfig::CARS_COLORS.back().first, "last_CARS_COLORS_Element");
  // Every key but the marker is a listed car and one upper-case variant letter.
  for (const auto& [key, colours] : AssetsConfig::CARS_COLORS) {
    if (key == "last_CARS_COLORS_Element") continue;
    // Cutting off the last letter gives the car: barracudaF becomes barracuda with the variant F.
    EXPECT_TRUE(AssetsConfig::Contains(cars, key.substr(0, key.size() - 1))) << key;
    // std::isupper is undefined for negative values, hence the cast to unsigned char.
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(key.back()))) << key;
  }
}

TEST(AssetsConfig, ACatalogueCarThisClientLacksIsInactive) {
  auto record = New<wire::Car>();
  record->SetActive(true);
  record->SetAssetName("barracuda");
  // Active needs both the record's flag and a whitelisted asset name. A new Cars::Car is built
  // after each change to the record, so no result rests on an earlier state.
  EXPECT_TRUE(New<Cars::Car>(record)->Active());
  record->SetAssetName("Barracuda");
  EXPECT_FALSE(New<Cars::Car>(record)->Active());
  record->SetAssetName("barracuda");
  record->SetActive(false);
  EXPECT_FALSE(New<Cars::Car>(record)->Active());
}
