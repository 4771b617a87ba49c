// A new player's first start offline: the local account, the catalogue to choose a first car
// from, and a tutorial race that has nothing to wait for.
#include <gtest/gtest.h>

#include "core/injector.h"
#include "firstrun/login_manager.h"
#include "offline/offline_login_manager.h"
#include "offline/offline_settings.h"
#include "offline/offline_world_fixture.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/Car.h"
#include "wire/Config.h"
#include "wire/CustomizationAsset.h"
#include "wire/Customizations.h"

namespace {

class OfflineFirstStartTest : public offline_testing::OfflineWorldTest {
 protected:
  // A settings root made afresh, as a first start has it: no profile and no catalogue.
  void SetUp() override {
    OfflineWorldTest::SetUp();
    DependencyInjector::ReplaceComponent<Settings>(New<OfflineSettings>(settings_.get()));
    settings_ = DependencyInjector::Resolve<Settings>();
    login_ = DependencyInjector::Resolve<LoginManager>();
  }
  Ptr<LoginManager> login_;
};

TEST_F(OfflineFirstStartTest, ANewPlayerIsMadeAndTheTutorialRaceWaitsForNothing) {
  ASSERT_FALSE(settings_->Profile());
  ASSERT_EQ(settings_->Cars()->Count(), 0);
  ASSERT_FALSE(login_->IsPlayerCreated());
  ASSERT_FALSE(login_->IsFirstTutorComplete());

  login_->LoginActiveProfile();

  ASSERT_TRUE(settings_->Profile());
  EXPECT_EQ(settings_->Profile()->Id(), -1);
  // The race's end waits for the account and its intro for the opening message: offline the
  // account exists at once and no opening message is shown.
  EXPECT_TRUE(login_->IsPlayerCreated());
  EXPECT_TRUE(login_->IsFirstTutorComplete());
  // The first car's choice after the race offers cars the catalogue holds.
  ASSERT_GT(settings_->Cars()->Count(), 0);
  for (int32_t id : *settings_->Config()->GetThriftData()->NewPlayerSelectableCars())
    EXPECT_TRUE(settings_->Cars()->Item(id)) << "car " << id;
  // Their rims and decals are in this root's asset table, not only in the one it replaced.
  const Ptr<wire::Customizations>& catalogue =
      settings_->Cars()->All().front()->Thrift()->Customizations();
  ASSERT_TRUE(catalogue && catalogue->RimIds() && !catalogue->RimIds()->empty());
  for (int32_t id : *catalogue->RimIds())
    EXPECT_TRUE(settings_->GetCarCustomizationAssetByKey(id)) << "rim " << id;
  ASSERT_TRUE(catalogue->DecalIds());
  for (int32_t id : *catalogue->DecalIds())
    EXPECT_TRUE(settings_->GetCarCustomizationAssetByKey(id)) << "decal " << id;
}

TEST_F(OfflineFirstStartTest, ARegistrationCountsThePlayerAsCreatedAndKeepsAFilledCatalogue) {
  login_->RegisterPlayerAndLogin(nullptr, false);
  const int cars = settings_->Cars()->Count();
  EXPECT_TRUE(login_->IsPlayerCreated());
  // Only the first start shows no opening message; a registration alone says nothing of it.
  EXPECT_FALSE(login_->IsFirstTutorComplete());
  login_->RegisterPlayerAndLogin(nullptr, false);
  EXPECT_EQ(settings_->Cars()->Count(), cars);
}

}  // namespace
