#include "ads/banner_components.h"

#include <gtest/gtest.h>

#include "ads/ads_test_support.h"
#include "core/device/application_utils.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"

namespace {

using ads_testing::ScriptedAdProvider;

class BannerComponentsTest : public ads_testing::AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    runtime_.NewScene("Banners");
    auto settings = New<AdsSettings>();
    settings->_mobileProvider = AdProvider::ApplovinMax;
    AdsSettings::SetLoader([settings] { return settings; });
    AdsManager::SetMediationProviderFactory([this](SceneObject& object) -> Ptr<AAdProvider> {
      provider_ = object.AddComponent<ScriptedAdProvider>().get();
      return Ptr<AAdProvider>(provider_);
    });
    // A quit an earlier test's runtime began would keep the manager from being made.
    ApplicationUtils::Attach(runtime_);
    ads_ = AdsManager::Instance();
    ASSERT_NE(provider_, nullptr);
    provider_->ReportInitialized();
  }
  void TearDown() override {
    runtime_.NewScene("Empty");
    if (AdsManager::InstanceExists()) DestroyImmediate(AdsManager::Instance()->GameObject());
    AdsTest::TearDown();
  }
  template <class T>
  T* Add(const char* name, bool enabled = true) {
    auto object = SceneObject::Create(name);
    auto* component = object->AddComponent<T>().get();
    component->SetEnabled(enabled);
    objects_.push_back(object);
    return component;
  }

  Runtime runtime_;
  AdsManager* ads_ = nullptr;
  ScriptedAdProvider* provider_ = nullptr;
  std::vector<Ptr<SceneObject>> objects_;
};

TEST_F(BannerComponentsTest, ShowAndPauseComponentsCountRequests) {
  auto* show = Add<ShowBanner>("Show", false);
  show->bannerPosition = BannerPosition::Bottom;
  show->Show();
  EXPECT_TRUE(provider_->bannerVisible);
  EXPECT_EQ(ads_->BannerStack(), 1);
  auto* pause = Add<PauseBanner>("Pause");
  EXPECT_FALSE(provider_->bannerVisible);
  pause->Resume();
  EXPECT_TRUE(provider_->bannerVisible);

  // Moving the banner keeps the count and makes it again at the new place.
  int created = provider_->bannersCreated;
  show->UpdateBannerPosition(false);
  EXPECT_EQ(show->bannerPosition, BannerPosition::Top);
  EXPECT_EQ(ads_->BannerStack(), 1);
  EXPECT_EQ(provider_->bannersCreated, created + 1);
  show->UpdateBannerPosition(false);
  EXPECT_EQ(provider_->bannersCreated, created + 1);

  show->Hide();
  EXPECT_FALSE(provider_->bannerVisible);
  EXPECT_EQ(ads_->BannerStack(), 0);
}

TEST_F(BannerComponentsTest, TheLayoutGroupLeavesTheBannerAreaFree) {
  auto root = SceneObject::Create("Canvas");
  auto* canvas = root->AddComponent<UiCanvas>().get();
  canvas->SetScreen({1920, 1080});
  auto area = SceneObject::Create("SafeArea", root.get());
  auto* rect = area->AddComponent<UiRect>().get();
  rect->anchor = Anchor::stretch;
  auto* group = area->AddComponent<BannerSafeAreaLayoutGroup>().get();
  EXPECT_EQ(group->BannerMargins(), glm::vec4(0));
  auto* show = Add<ShowBanner>("Show");
  (void)show;
  ASSERT_TRUE(ads_->IsBannerAdBeingDisplayed());
  EXPECT_EQ(rect->margin, glm::vec4(0, 50, 0, 0)) << "a standard banner at the top";
  ads_->PauseBanner();
  EXPECT_EQ(rect->margin, glm::vec4(0));
}

}  // namespace
