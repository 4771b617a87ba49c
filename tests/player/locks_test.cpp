/*
 * Checks how unlock bits become answers about content, upgrades, cars and purchases. The first
 * test feeds raw bits straight to Locks, the second goes through a profile whose record holds
 * them. Locks is built from bytes, ToBits makes such bytes from a set of content ids, and the
 * profile's Locks() is asked again after each change of the record.
 */
#include "player/locks.h"

#include <gtest/gtest.h>

#include "platform/data_folders.h"
#include "platform/temp_folder.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "wire/CarClassTier.h"
#include "wire/CustomizationAsset.h"
#include "wire/Profile.h"

using wire::UnlockableContent;

TEST(Locks, BitsLowestFirstAndCarClassesByName) {
  Locks locks(wire::Bytes(std::vector<uint8_t>{0x05}));
  EXPECT_TRUE(locks.IsUnlocked(UnlockableContent::CUSTOMIZATION_CUSTOM_PAINT));  // bit 0
  EXPECT_TRUE(locks.IsUnlocked(UnlockableContent::CUSTOMIZATION_RIMS));          // bit 2
  EXPECT_EQ(locks.UnlockedContent(), (std::set<int32_t>{0, 2}));
  EXPECT_TRUE(Locks(wire::Bytes()).UnlockedContent().empty());

  // Eighty ids take ten bytes, so this also proves the round trip through ToBits beyond the first
  // byte.
  std::set<int32_t> all;
  for (int32_t i = 0; i < 80; ++i) all.insert(i);
  Locks everything(Locks::ToBits(all));
  EXPECT_EQ(everything.UnlockedContent(), all);
  auto pair = New<wire::CarClassTier>();
  pair->SetTier(wire::Tier::STREET);
  pair->SetCarClass(wire::CarClass::COMPACT_SPORTS);
  EXPECT_TRUE(everything.IsCarUnlocked(*pair));
  // One bit decides for a class and tier pair: 6 opens this one, 33 does not.
  EXPECT_FALSE(Locks(Locks::ToBits({33})).IsCarUnlocked(*pair));
  EXPECT_TRUE(Locks(Locks::ToBits({6})).IsCarUnlocked(*pair));
  // No content names these pairs.
  EXPECT_FALSE(everything.IsCarUnlocked(wire::CarClass::FUN, wire::Tier::RACE));
  EXPECT_FALSE(everything.IsCarUnlocked(wire::CarClass::SUPERCAR, wire::Tier::STREET));
  EXPECT_FALSE(everything.IsCarUnlocked(wire::CarClass::COMPACT_SPORTS, wire::Tier::PRO));
  EXPECT_THROW(everything.IsUnlockedUpgrade(static_cast<wire::UpgradeCategory>(7)),
               std::out_of_range);
}

TEST(Locks, TheProfileFollowsItsRecordsBits) {
  testing_support::TempFolder folder;
  platform::SetCurrentFolders({folder.path() / "data", folder.path() / "cache"});
  auto record = New<wire::Profile>();
  record->SetId(5);
  auto profile = New<Profile>(record, nullptr, nullptr);
  EXPECT_FALSE(profile->Locks().IsUnlocked(UnlockableContent::TEAM));
  // Set after the profile was built, yet the next Locks() call sees it.
  record->SetUnlockedContent(Locks::ToBits({static_cast<int32_t>(UnlockableContent::TEAM)}));
  EXPECT_TRUE(profile->Locks().IsUnlocked(UnlockableContent::TEAM));

  auto update = New<wire::Profile>();
  update->SetId(5);
  // Empty bits in an update replace the stored ones, so TEAM is locked again.
  update->SetUnlockedContent(wire::Bytes());
  profile->Update(update);
  EXPECT_FALSE(profile->Locks().IsUnlocked(UnlockableContent::TEAM));

  auto asset = New<wire::CustomizationAsset>();
  asset->SetId(12);
  EXPECT_FALSE(Locks::IsPurchaseForbidden(*asset, *profile));  // not one that must be unlocked
  // The flag alone changes the answer, because this profile has nothing unlocked.
  asset->SetBuyingUnlockable(true);
  EXPECT_TRUE(Locks::IsPurchaseForbidden(*asset, *profile));
}
