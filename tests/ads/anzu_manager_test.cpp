/*
 * Checks the in-scene ad manager against a scripted SDK. The fixture installs the fake before a
 * test calls Init, keeps a raw pointer to read what the manager told it, and adds a recording
 * logger to the analytics manager. One test follows the camera names across scenes; the other
 * feeds revenue reports through the SDK's hook and reads the impressions that come out.
 */
#include "ads/anzu_manager.h"

#include <gtest/gtest.h>

#include "ads/ads_test_support.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

namespace {

using ads_testing::RecordingImpressions;
using ads_testing::ScriptedInSceneAds;

class AnzuManagerTest : public ads_testing::AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    runtime_.NewScene("Garage");
    auto sdk = std::make_unique<ScriptedInSceneAds>();
    sdk_ = sdk.get();
    // Ownership of the fake moves to the installed slot, so sdk_ is good only until TearDown puts
    // previous_ back.
    previous_ = platform::Installed<platform::InSceneAds>::Install(std::move(sdk));
    impressions_ = New<RecordingImpressions>();
    DependencyInjector::Resolve<AnalyticsManager>()->AddLogger(impressions_);
  }
  void TearDown() override {
    AdsTest::TearDown();
    platform::Installed<platform::InSceneAds>::Install(std::move(previous_));
  }
  Runtime runtime_;
  ScriptedInSceneAds* sdk_ = nullptr;
  std::unique_ptr<platform::InSceneAds> previous_;
  Ptr<RecordingImpressions> impressions_;
};

TEST_F(AnzuManagerTest, StartsOnceAndFollowsTheMainCameraOfEveryScene) {
  auto camera = SceneObject::Create("GarageCamera");
  camera->SetTag("MainCamera");
  camera->AddComponent<Camera>();
  auto anzu = DependencyInjector::Resolve<AnzuManager>();
  anzu->Init();
  anzu->Init();
  EXPECT_EQ(sdk_->starts, 1);
  EXPECT_EQ(sdk_->scheme, AnzuManager::Schema);
  EXPECT_EQ(sdk_->cameras, (std::vector<std::string>{"GarageCamera"}));
  // The new scene has no object tagged MainCamera, so the SDK is given an empty name instead of
  // keeping the old camera.
  runtime_.NewScene("Empty");
  EXPECT_EQ(sdk_->cameras, (std::vector<std::string>{"GarageCamera", ""})) << "cleared";
}

TEST_F(AnzuManagerTest, RevenueReportsBecomeImpressions) {
  DependencyInjector::Resolve<AnzuManager>()->Init();
  platform::InSceneAds::Arguments report{
      {"price", "0.0125"},   {"country", "DE"},     {"channel", "garage"}, {"currency", "EUR"},
      {"adv_domain", "net"}, {"campaign_id", "c1"}, {"other", "x"}};
  sdk_->hook(&report);
  // The same report again with a price that is no number: it still counts as an impression, only
  // without revenue.
  report["price"] = "cheap";
  sdk_->hook(&report);
  ASSERT_EQ(impressions_->impressions.size(), 2u);
  const auto& first = impressions_->impressions[0];
  EXPECT_EQ(first.AdPlatform, "Anzu");
  EXPECT_EQ(first.Precision, "exact");
  EXPECT_DOUBLE_EQ(first.Revenue.value_or(0), 0.0125);
  EXPECT_EQ(first.Placement, "garage");
  EXPECT_EQ(first.Currency, "EUR");
  EXPECT_EQ(first.ImpressionId, "c1");
  EXPECT_FALSE(impressions_->impressions[1].Revenue) << "an unreadable price is left unset";
}

}  // namespace
