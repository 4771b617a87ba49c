/*
 * Checks the scene components that ask the ads manager for a banner and the layout parts that make
 * room for it. The fixture has the manager build a scripted provider, so the tests can read
 * whether a banner is visible and how often one was made. Show and pause requests go through the
 * manager's count, and the layout group follows the outcome with its margins.
 */
#include "ads/banner_components.h"
#include "ads/banner_ad_layout_controller.h"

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
    // The factory runs while the manager is being made, so it has to be set before the first call
    // of Instance below. It also records the provider; the assertion after that call stops the
    // set-up if the factory was not used.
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
    // The manager can outlive the scene change, and a later test would then meet it with this
    // test's provider. Asking InstanceExists first keeps Instance from making a new manager just
    // to destroy it.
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
  // An enabled ShowBanner asks for the banner by itself, as the layout test below relies on. This
  // one is disabled, so the count of 1 comes from the Show call.
  auto* show = Add<ShowBanner>("Show", false);
  show->bannerPosition = BannerPosition::Bottom;
  show->Show();
  EXPECT_TRUE(provider_->bannerVisible);
  EXPECT_EQ(ads_->BannerStack(), 1);
  // Added enabled, the component pauses the banner at once, without a call.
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
  // The banner is already at the top, so asking for the same place again makes no new one.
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
  // The second component is the top margin. The rect stretches over its parent, so a margin of 50
  // keeps its content below the banner, and pausing the banner gives the space back.
  EXPECT_EQ(rect->margin, glm::vec4(0, 50, 0, 0)) << "a standard banner at the top";
  ads_->PauseBanner();
  EXPECT_EQ(rect->margin, glm::vec4(0));
}

TEST_F(BannerComponentsTest, TheBannerSlotTakesTheBannersSizeInLayoutUnitsOrStaysHidden) {
  auto root = SceneObject::Create("Canvas");
  auto* canvas = root->AddComponent<UiCanvas>().get();
  canvas->SetScreen({3840, 2160});  // two pixels per layout unit
  ASSERT_FLOAT_EQ(canvas->Scale(), 2.0f);
  auto panel = SceneObject::Create("TopPanel", root.get());
  auto* panelRect = panel->AddComponent<UiRect>().get();
  // Lower than the 25 units the banner will need, so the resize has to raise the height while the
  // width of 1920 stays.
  panelRect->SetSize({1920, 20});
  auto area = SceneObject::Create("SafeArea", root.get());
  area->AddComponent<UiRect>();
  auto* group = area->AddComponent<BannerSafeAreaLayoutGroup>().get();
  auto slot = SceneObject::Create("Banner", panel.get());
  auto* slotRect = slot->AddComponent<UiRect>().get();
  auto* controller = panel->AddComponent<BannerAdLayoutController>().get();
  controller->topPanelRect = panelRect;
  controller->bannerObject = slotRect;
  controller->bannerSafeAreaLayoutGroup = group;

  // 150 by 50 pixels: 75 + 15 for the close button by 25; the panel grows to the banner.
  controller->ResizeBanner({150, 50});
  EXPECT_TRUE(slot->ActiveSelf());
  EXPECT_TRUE(group->Enabled());
  EXPECT_EQ(slotRect->size, glm::vec2(90, 25));
  EXPECT_EQ(panelRect->size, glm::vec2(1920, 25));
  // A zero size keeps the slot hidden.
  controller->ResizeBanner({0, 0});
  EXPECT_FALSE(slot->ActiveSelf());
  // Shown again first, so that HideBanner has a visible slot and an enabled layout group to turn
  // off.
  controller->ResizeBanner({150, 50});
  controller->HideBanner();
  EXPECT_FALSE(slot->ActiveSelf());
  EXPECT_FALSE(group->Enabled());
}

}  // namespace
