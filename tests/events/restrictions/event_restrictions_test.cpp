#include "events/restrictions/event_restrictions.h"

#include <gtest/gtest.h>

#include "platform/data_folders.h"
#include "platform/temp_folder.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "wire/CarClassTier.h"
#include "wire/EventRestrictions.h"
#include "wire/Profile.h"
#include "wire/RestrictionErrorCode.h"

TEST(EventRestrictions, TheLicenceNeedsEveryAskedClassUnlocked) {
  testing_support::TempFolder folder;
  std::filesystem::create_directories(folder / "data");
  platform::SetCurrentFolders({folder.path() / "data", folder.path() / "cache"});
  auto settings = New<Settings>();
  auto record = New<wire::Profile>();
  record->SetId(4);
  settings->SetProfile(New<Profile>(record, nullptr, settings.get()));

  auto restrictions = New<wire::EventRestrictions>();
  auto classes = New<Set<Ptr<wire::CarClassTier>>>();
  for (auto carClass : {wire::CarClass::COMPACT_SPORTS, wire::CarClass::STREET_RACER}) {
    auto pair = New<wire::CarClassTier>();
    pair->SetTier(wire::Tier::STREET);
    pair->SetCarClass(carClass);
    classes->Add(pair);
  }
  restrictions->SetCarClassTiers(classes);
  using Code = wire::RestrictionErrorCode;
  auto view = New<EventRestrictions>();
  // Only one of the two classes (6 and 7) is unlocked.
  record->SetUnlockedContent(Locks::ToBits({6}));
  view->FillRestrictions({Code::INVALID_CAR_CLASS_TIER}, restrictions, *settings);
  EXPECT_FALSE(view->CarLicensePassed);
  record->SetUnlockedContent(Locks::ToBits({6, 7}));
  view->FillRestrictions({Code::INVALID_CAR_CLASS_TIER}, restrictions, *settings);
  EXPECT_TRUE(view->CarLicensePassed);
  // Without a class or model failure the licence is not asked about.
  record->SetUnlockedContent(wire::Bytes());
  view->FillRestrictions({}, restrictions, *settings);
  EXPECT_TRUE(view->CarLicensePassed);
  // The profile's saves reach the folder before it goes.
  Settings::Loader().Drain(std::chrono::seconds(5));
}
