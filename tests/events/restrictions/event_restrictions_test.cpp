/*
 * Checks how the restrictions view turns a wire record of race requirements into pass flags and
 * display texts. Each test points the platform folders at a temporary folder, builds settings
 * around a profile of its own, fills a wire restrictions object and reads the view back after
 * FillRestrictions. That call takes the failure codes, the requirements and the settings: the
 * codes bear on the verdicts, the requirements supply the texts. Each test ends by draining the
 * settings loader while the temporary folder still stands.
 */
#include "events/restrictions/event_restrictions.h"

#include <gtest/gtest.h>

#include "platform/data_folders.h"
#include "platform/temp_folder.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "ui/text/localization.h"
#include "wire/CarClassTier.h"
#include "wire/EventRestrictions.h"
#include "wire/Profile.h"
#include "wire/Range.h"
#include "wire/RestrictionErrorCode.h"
#include "wire/TuningAtelier.h"
#include "wire/codec.h"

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
  // Both classes ask for the same tier, so the verdicts below turn on the classes alone.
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
  // With the class failure code given, one unlocked class out of the two asked is still a failed
  // licence.
  view->FillRestrictions({Code::INVALID_CAR_CLASS_TIER}, restrictions, *settings);
  EXPECT_FALSE(view->CarLicensePassed);
  record->SetUnlockedContent(Locks::ToBits({6, 7}));
  // The same view is filled again, so the false left by the first call has to be overwritten.
  view->FillRestrictions({Code::INVALID_CAR_CLASS_TIER}, restrictions, *settings);
  EXPECT_TRUE(view->CarLicensePassed);
  // Without a class or model failure the licence is not asked about.
  record->SetUnlockedContent(wire::Bytes());
  view->FillRestrictions({}, restrictions, *settings);
  EXPECT_TRUE(view->CarLicensePassed);
  // The profile's saves reach the folder before it goes.
  Settings::Loader().Drain(std::chrono::seconds(5));
}

// Power and weight read the unit flag the other way round; a range that does not apply, an
// unset rank maximum and a stock-only atelier each have their own text.
TEST(EventRestrictions, RangesRanksAndAteliersShowTheirTexts) {
  testing_support::TempFolder folder;
  std::filesystem::create_directories(folder / "data");
  platform::SetCurrentFolders({folder.path() / "data", folder.path() / "cache"});
  auto settings = New<Settings>();
  auto record = New<wire::Profile>();
  record->SetId(5);
  settings->SetProfile(New<Profile>(record, nullptr, settings.get()));
  const std::string any = Localize("labelWEReqAny");

  struct RangeCase {
    int32_t min, max;
    bool metric;
    bool restricted;
    std::string power, weight;
  };
  // The trailing space parts the numbers from the unit suffix appended to them below.
  const std::string span = "100 - 300 ";
  for (const RangeCase& c : {
           // A range fails to apply in two ways: a maximum of -1, or a minimum of -1 even though
           // the maximum is 300. Both leave the flags false and give the text for any.
           RangeCase{0, -1, false, false, any, any},
           RangeCase{-1, 300, true, false, any, any},
           RangeCase{100, 300, true, true, span + Localize("UpgradeParam_POWER_suffix_imperial"),
                     span + Localize("UpgradeParam_WEIGHT_suffix_metric")},
           RangeCase{100, 300, false, true, span + Localize("UpgradeParam_POWER_suffix_metric"),
                     span + Localize("UpgradeParam_WEIGHT_suffix_imperial")},
       }) {
    SCOPED_TRACE(std::to_string(c.min) + " " + std::to_string(c.max) + " " +
                 std::to_string(c.metric));
    auto restrictions = New<wire::EventRestrictions>();
    auto range = New<wire::Range>();
    range->SetMin(c.min);
    range->SetMax(c.max);
    // For 100 to 300 with this flag true, power takes the imperial suffix and weight the metric
    // one; with false the two swap.
    range->SetMetricUnits(c.metric);
    restrictions->SetCarPower(range);
    restrictions->SetCarWeight(wire::Clone(range));
    auto view = New<EventRestrictions>();
    view->FillRestrictions({}, restrictions, *settings);
    EXPECT_EQ(view->CarPowerRestricted, c.restricted);
    EXPECT_EQ(view->CarWeightRestricted, c.restricted);
    EXPECT_EQ(view->CarPowerRestriction, c.power);
    EXPECT_EQ(view->CarWeightRestriction, c.weight);
  }

  auto restrictions = New<wire::EventRestrictions>();
  // Only the minimum is given. Without a maximum the rank counts as unrestricted, and its text
  // stays empty instead of reading as any.
  restrictions->SetCarPotentialRankMin(5);
  auto ateliers = New<Set<int32_t>>();
  ateliers->Add(static_cast<int32_t>(wire::TuningAtelier::NONE));
  restrictions->SetCarTuningAteliers(ateliers);
  auto view = New<EventRestrictions>();
  view->FillRestrictions({wire::RestrictionErrorCode::INVALID_CAR_TUNING_ATELIER}, restrictions,
                         *settings);
  EXPECT_FALSE(view->CarCPRRestricted);
  EXPECT_EQ(view->CarCPRRestriction, "");
  EXPECT_TRUE(view->TuningAtelierRestricted);
  // This verdict comes from the failure code passed in: the later fill without codes passes.
  EXPECT_FALSE(view->TuningAtelierPassed);
  EXPECT_EQ(view->TuningAtelierRestriction, Localize("labelEditionReqStock"));
  EXPECT_EQ(view->CarModelRestriction, any);
  EXPECT_TRUE(view->IsAnyCarModel);

  // The maximum completes the rank range, so bounds 5 and 9 now give a text with a caret before
  // each. The atelier added next reaches the view without another setter call, because the
  // restrictions share that set.
  restrictions->SetCarPotentialRankMax(9);
  ateliers->Add(static_cast<int32_t>(wire::TuningAtelier::ABT));
  view->FillRestrictions({}, restrictions, *settings);
  EXPECT_TRUE(view->CarCPRRestricted);
  EXPECT_EQ(view->CarCPRRestriction, "^5 - ^9");
  EXPECT_TRUE(view->TuningAtelierPassed);
  // The ateliers sit in a set, so the test accepts their names in either order.
  const std::string stock = Localize("NONE"), abt = Localize("ABT");
  EXPECT_TRUE(view->TuningAtelierRestriction == stock + ", " + abt ||
              view->TuningAtelierRestriction == abt + ", " + stock)
      << view->TuningAtelierRestriction;
  Settings::Loader().Drain(std::chrono::seconds(5));
}
