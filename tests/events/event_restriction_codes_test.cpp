/*
 * Builds event restrictions by hand and tests a garage car against them, both through the static
 * checks and through the view object that FillRestrictions fills. Each test keeps one wire record
 * and adds to it step by step, so a later assertion sees the earlier additions too. The view is a
 * snapshot: after a change to the record it has to be filled again before its fields are read.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../upgrades/garage_fixture.h"
#include "cars/car_class_level_extensions.h"
#include "events/restrictions/event_restriction_checks.h"
#include "events/restrictions/event_restrictions.h"
#include "wire/CarClassLevel.h"
#include "wire/CarClassTier.h"
#include "wire/EventRestrictions.h"
#include "wire/Range.h"
#include "wire/RestrictionErrorCode.h"

namespace {

using Code = wire::RestrictionErrorCode;

class EventRestrictionCodesTest : public testing_garage::GarageTest {};

TEST_F(EventRestrictionCodesTest, EveryFailedCheckIsListedInItsOrderAndReachesTheView) {
  auto r = New<wire::EventRestrictions>();
  EXPECT_TRUE(EventRestrictionChecks::GetAllRestrictionErrorCodes(*r, *car_).empty());

  auto models = New<Set<int32_t>>();
  models->Add(stock_->Id() + 1);
  r->SetCarModels(models);
  auto brands = New<Set<int32_t>>();
  brands->Add(stock_->BrandId() + 1);
  r->SetCarBrands(brands);
  auto weight = New<wire::Range>();
  weight->SetMin(0);
  weight->SetMax(1);
  weight->SetMetricUnits(true);
  r->SetCarWeight(weight);
  r->SetCarPotentialRankMin(1'000'000);
  // The codes follow the order of the checks, not of the setters: the potential rank is set last
  // above, yet its code comes before the weight's.
  EXPECT_EQ(EventRestrictionChecks::GetAllRestrictionErrorCodes(*r, *car_),
            (std::vector<Code>{Code::INVALID_CAR_MODEL, Code::INVALID_CAR_MARK,
                               Code::INVALID_CAR_POTENTIAL_RANK, Code::INVALID_CAR_WEIGHT}));

  // The view tests the current car with them.
  auto view = New<EventRestrictions>();
  view->FillRestrictions(r, *settings_);
  EXPECT_FALSE(view->CarModelPassed);
  EXPECT_FALSE(view->CarBrandPassed);
  EXPECT_FALSE(view->CarCPRPassed);
  EXPECT_FALSE(view->CarWeightPassed);
  // The record holds this same set, so the car's own id reaches it without another SetCarModels
  // call. The set now has two ids, and one match is enough to pass.
  models->Add(stock_->Id());
  view->FillRestrictions(r, *settings_);
  EXPECT_TRUE(view->CarModelPassed);
}

TEST_F(EventRestrictionCodesTest, AClassSetThatReachesEveryLevelRestrictsNothing) {
  auto r = New<wire::EventRestrictions>();
  EXPECT_FALSE(EventRestrictionChecks::IsAllClassesPresented(*r));
  auto tiers = New<Set<Ptr<wire::CarClassTier>>>();
  r->SetCarClassTiers(tiers);
  EXPECT_FALSE(EventRestrictionChecks::IsAllClassesPresented(*r));  // empty
  using L = wire::CarClassLevel;
  auto addLevel = [&](L level) {
    auto pairs = CarClassLevelExtensions::ToClassTierKeysList(level, true);
    for (const auto& pair : *pairs) tiers->Add(pair);
  };
  // The combined level A_A1_S is among these, yet it does not stand in for S1, so the set still
  // restricts.
  for (L level : {L::D, L::C, L::B, L::B1, L::A_A1, L::D_C, L::B_B1, L::A_A1_S}) addLevel(level);
  EXPECT_FALSE(EventRestrictionChecks::IsAllClassesPresented(*r));  // no S1 yet
  auto view = New<EventRestrictions>();
  view->FillRestrictions(r, *settings_);
  EXPECT_TRUE(view->CarClassRestricted);
  addLevel(L::S1);
  EXPECT_TRUE(EventRestrictionChecks::IsAllClassesPresented(*r));
  view->FillRestrictions(r, *settings_);
  EXPECT_FALSE(view->CarClassRestricted);
  EXPECT_TRUE(view->CarClassesRequired.empty());
}

}  // namespace
