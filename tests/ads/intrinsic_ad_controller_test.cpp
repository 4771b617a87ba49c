/*
 * Checks when in-scene ad surfaces are active, visible and clickable, using a scripted SDK for
 * placements and a scripted provider for the framework's state. A surface stays inactive until the
 * provider reports initialization; its controller then opens a placement, and the SDK's Play and
 * Empty calls switch it between loaded and empty. Remote lists, the availability switch, purchases
 * and force-hiding can each keep a surface from showing, and an aggregate picks one among several.
 * The scripted SDK is installed process-wide, so the fixture puts the earlier one back at the end.
 */
#include "ads/intrinsic_ad_controller.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "ads/ads_test_support.h"
#include "ads/anzu_ad_controller.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

namespace {

using ads_testing::ScriptedAdProvider;
using ads_testing::ScriptedInSceneAds;

class IntrinsicAdControllerTest : public ads_testing::AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    runtime_.NewScene("Track");
    auto sdk = std::make_unique<ScriptedInSceneAds>();
    // The raw pointer is taken before the move, because afterwards the installed slot owns the SDK
    // and the local is empty.
    sdk_ = sdk.get();
    previous_ = platform::Installed<platform::InSceneAds>::Install(std::move(sdk));
    AnzuInitializer::Reset();
    auto settings = New<AdsSettings>();
    settings->_mobileProvider = AdProvider::ApplovinMax;
    AdsSettings::SetLoader([settings] { return settings; });
    AdsManager::SetMediationProviderFactory([this](SceneObject& object) -> Ptr<AAdProvider> {
      provider_ = object.AddComponent<ScriptedAdProvider>().get();
      return Ptr<AAdProvider>(provider_);
    });
    // Makes the manager now, after its settings and factory are in place, so that provider_ is set
    // before a test body uses it.
    ads_ = AdsManager::Instance();
  }
  void TearDown() override {
    // Replaces the scene before the manager is destroyed, and restores the earlier SDK last, so
    // the scripted one stays installed while surfaces and manager go away.
    runtime_.NewScene("Empty");
    if (AdsManager::InstanceExists()) DestroyImmediate(AdsManager::Instance()->GameObject());
    AdsTest::TearDown();
    platform::Installed<platform::InSceneAds>::Install(std::move(previous_));
  }
  void Frames(int n = 2) {
    for (int i = 0; i < n; ++i) runtime_.Frame(1.0 / 60);
  }
  // A billboard: a mesh renderer with an in-scene placement on `channel` and its controller.
  AnzuAdController* Billboard(const char* name, const char* channel = "track") {
    auto object = SceneObject::Create(name);
    object->AddComponent<MeshRenderer>();
    object->AddComponent<InSceneAdPlacement>()->channel = channel;
    auto* controller = object->AddComponent<AnzuAdController>().get();
    // The controller is linked to its placement by hand here, since no scene data fills the field.
    controller->_anzuAd = object->GetComponent<InSceneAdPlacement>();
    objects_.push_back(object);
    return controller;
  }
  GoogleMobileAdsIntrinsicAdController* OtherSurface(const char* name) {
    auto object = SceneObject::Create(name);
    object->AddComponent<MeshRenderer>();
    objects_.push_back(object);
    return object->AddComponent<GoogleMobileAdsIntrinsicAdController>().get();
  }
  std::vector<std::string> EventNames() const { return logger_->Names(); }

  // Members are destroyed in reverse order, so the object references below are released before the
  // runtime.
  Runtime runtime_;
  ScriptedInSceneAds* sdk_ = nullptr;
  std::unique_ptr<platform::InSceneAds> previous_;
  AdsManager* ads_ = nullptr;
  ScriptedAdProvider* provider_ = nullptr;
  std::vector<Ptr<SceneObject>> objects_;
};

TEST_F(IntrinsicAdControllerTest, SurfacesWaitHiddenForTheFrameworkThenShowWhatLoads) {
  auto* billboard = Billboard("Billboard");
  Frames();
  EXPECT_FALSE(billboard->GameObject()->ActiveSelf()) << "the framework is not initialized";
  EXPECT_TRUE(sdk_->placements.empty());

  provider_->ReportInitialized();
  Frames();
  ASSERT_TRUE(billboard->GameObject()->ActiveSelf());
  ASSERT_EQ(sdk_->placements.size(), 1u);
  EXPECT_EQ(sdk_->placements[0].channel, "track");
  EXPECT_EQ(sdk_->initializations.size(), 1u) << "the SDK is started once";
  EXPECT_FALSE(billboard->IsShown()) << "invisible until an ad is loaded";

  // The index is the position in sdk_->placements, so a placement must have been opened by earlier
  // frames.
  sdk_->Play(0);
  EXPECT_TRUE(billboard->IsLoaded());
  EXPECT_TRUE(billboard->IsShown());
  EXPECT_TRUE(sdk_->placements[0].rendering);
  sdk_->Empty(0);
  EXPECT_FALSE(billboard->IsLoaded());
  EXPECT_FALSE(billboard->IsShown());
  EXPECT_FALSE(sdk_->placements[0].rendering);
  auto names = EventNames();
  // Checks that each event was logged at some point, not how often or in what order.
  for (const char* name : {"ad_loaded", "ad_opened", "ad_closed", "ad_load_failed"})
    EXPECT_NE(std::ranges::find(names, name), names.end()) << name;
}

TEST_F(IntrinsicAdControllerTest, WithoutAnAdNetworkTheSurfaceStaysHidden) {
  // This replaces the SDK that sdk_ points to, so the test must not use sdk_ from here on.
  // TearDown still restores previous_.
  platform::Installed<platform::InSceneAds>::Install(nullptr);  // the desktop's answer
  provider_->ReportInitialized();
  auto* billboard = Billboard("Billboard");
  Frames(3);
  // The object is active and its renderer is off: with the framework ready, a surface without an
  // ad hides through the renderer, not by deactivating itself.
  EXPECT_TRUE(billboard->GameObject()->ActiveSelf());
  EXPECT_FALSE(billboard->IsLoaded());
  EXPECT_FALSE(billboard->IsShown());
  EXPECT_FALSE(billboard->GameObject()->GetComponent<MeshRenderer>()->Enabled());
}

TEST_F(IntrinsicAdControllerTest, OnlyAllowedProvidersShowAndTheirNamesIgnoreCase) {
  SetRemote({{"intrinsic_ad_providers_list", "anzu"}});
  provider_->ReportInitialized();
  auto* billboard = Billboard("Billboard");
  auto* other = OtherSurface("Other");
  Frames();
  EXPECT_TRUE(billboard->GameObject()->ActiveSelf());
  EXPECT_FALSE(other->GameObject()->ActiveSelf());
  // Simulates a load on the surface that is not in the list. The billboard has not played an ad,
  // so an "ad_opened" entry could come from this surface alone.
  other->OnAdLoaded.Fire();
  auto names = EventNames();
  EXPECT_EQ(std::ranges::find(names, "ad_opened"), names.end()) << "force-hidden";
}

TEST_F(IntrinsicAdControllerTest, AvailabilityOffHidesAndDeactivatesAndOnShowsAgain) {
  provider_->ReportInitialized();
  auto* billboard = Billboard("Billboard");
  Frames();
  sdk_->Play(0);
  ASSERT_TRUE(billboard->IsShown());
  AdsAvailability::SetDisableIntrinsicAds(true);
  EXPECT_FALSE(billboard->IsShown());
  EXPECT_FALSE(billboard->GameObject()->ActiveSelf());
  AdsAvailability::SetDisableIntrinsicAds(false);
  EXPECT_TRUE(billboard->GameObject()->ActiveSelf());
  EXPECT_TRUE(billboard->IsShown()) << "the show was still requested and the ad loaded";

  billboard->ForceHide(true);
  EXPECT_FALSE(billboard->IsShown());
  // A show request has no effect while the surface is force-hidden. The test asks again after
  // lifting the hide, so it does not settle whether lifting alone would bring the ad back.
  billboard->Show();
  EXPECT_FALSE(billboard->IsShown());
  billboard->ForceHide(false);
  billboard->Show();
  EXPECT_TRUE(billboard->IsShown());
}

TEST_F(IntrinsicAdControllerTest, APayingPlayerSeesNoSurfaces) {
  // Set before initialization is reported, so the surface is refused from the start and no
  // placement is ever opened for it.
  playerMadeIap_ = true;
  provider_->ReportInitialized();
  auto* billboard = Billboard("Billboard");
  Frames();
  EXPECT_FALSE(billboard->GameObject()->ActiveSelf());
  EXPECT_TRUE(sdk_->placements.empty());
}

TEST_F(IntrinsicAdControllerTest, TheAggregateShowsTheLoadedSurfaceOfHighestPriority) {
  SetRemote({{"intrinsic_ad_providers_priority_list", "GoogleMobileAds,Anzu"}});
  provider_->ReportInitialized();
  auto spot = SceneObject::Create("Spot");
  objects_.push_back(spot);
  auto* billboard = Billboard("Billboard");
  auto* other = OtherSurface("Other");
  auto* aggregate = spot->AddComponent<AggregateIntrinsicAdController>().get();
  // Listed in the opposite order to the priority list, so finding the other surface first below
  // proves the sorting.
  aggregate->controllers = {Ref<AIntrinsicAdController>(billboard),
                            Ref<AIntrinsicAdController>(other)};
  int shows = 0;
  aggregate->OnShow += {aggregate, [&shows] { ++shows; }};
  Frames();
  ASSERT_EQ(aggregate->Controllers().size(), 2u);
  EXPECT_EQ(aggregate->Controllers()[0].get(), other) << "sorted by the priority list";
  EXPECT_FALSE(billboard->AutoShowOnLoaded());

  sdk_->Play(0);
  EXPECT_FALSE(billboard->IsShown()) << "the aggregate decides, after the frame";
  Frames(1);
  EXPECT_TRUE(billboard->IsShown());
  other->OnAdLoaded.Fire();
  Frames(1);
  EXPECT_TRUE(other->IsShown());
  EXPECT_FALSE(billboard->IsShown());
  other->OnAdLoadFailed.Fire("gone");
  Frames(1);
  EXPECT_TRUE(billboard->IsShown());
  // One show for each change of winner: the billboard when it loads alone, the other surface when
  // it loads with higher priority, and the billboard again when that one fails.
  EXPECT_EQ(shows, 3);
}

TEST_F(IntrinsicAdControllerTest, ATapOnAClickableSurfaceIsAnInteraction) {
  // Rendering and input get the same size, so the press at (640, 360) is the middle of the screen
  // for both, in line with the billboard straight ahead of the camera.
  RenderTexture::SetScreen(0, 1280, 720);
  auto world = PhysicsWorld::Open();
  Input input{InputBindings{}};
  input.SetScreenSize(1280, 720);
  auto eye = SceneObject::Create("MainCamera");
  eye->SetTag("MainCamera");
  eye->AddComponent<Camera>();
  objects_.push_back(eye);
  // Must be set before the billboard opens its placement, since the clickable component is
  // expected as soon as the first frames have run.
  sdk_->interactive = true;
  provider_->ReportInitialized();
  auto* billboard = Billboard("Billboard");
  billboard->GameObject()->SetLocalPosition({0, 0, 10});
  billboard->GameObject()->AddComponent<BoxCollider>()->SetSize({4, 4, 0.2f});
  Frames();
  world->Step(0.02f);
  ASSERT_TRUE(billboard->GetComponent<AnzuClickable>()) << "the channel takes interactions";
  sdk_->Play(0);
  // Runs one whole frame: input is opened, fed and updated before the runtime, so components see
  // this frame's events.
  auto frame = [&](std::initializer_list<SDL_Event> events) {
    input.BeginFrame();
    for (const SDL_Event& e : events) input.HandleEvent(e);
    input.Update(1 / 60.0f);
    runtime_.Frame(1.0 / 60);
  };
  auto button = [](Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
  };
  struct Tap {
    int releaseX;      // pressed at the middle, released here
    int heldFrames;    // between press and release
    int interactions;  // expected after it
  };
  // The expected count accumulates over the rows. The first tap counts; a release 41 pixels away
  // does not; one 20 pixels away does, giving 2; and a press held for 31 frames, about half a
  // second, leaves it at 2.
  for (const Tap& tap : {Tap{640, 1, 1}, Tap{681, 1, 1}, Tap{660, 1, 2}, Tap{640, 31, 2}}) {
    frame({button(SDL_MOUSEBUTTONDOWN, 640, 360)});
    for (int i = 0; i < tap.heldFrames; ++i) frame({});
    frame({button(SDL_MOUSEBUTTONUP, tap.releaseX, 360)});
    frame({});
    EXPECT_EQ(sdk_->placements[0].interactions, tap.interactions)
        << "released at " << tap.releaseX << " after " << tap.heldFrames << " frames";
  }
  // The screen size is static state that would outlive the test, so it is cleared here.
  RenderTexture::SetScreen(0, 0, 0);
}

TEST(IntrinsicAdFit, FitsTheTargetKeepingTheAspectRatio) {
  struct Case {
    glm::vec3 scale;
    glm::vec2 target;
    glm::vec3 expected;
  };
  // The smaller of the two ratios scales both axes and z is left alone: {6, 2} into {4, 2} gives
  // min(4/6, 2/2) = 2/3, hence {4, 4/3}. A target with a zero side leaves the scale as it was.
  for (const Case& c :
       {Case{{3, 3, 1}, {4, 2}, {2, 2, 1}}, Case{{6, 2, 1}, {4, 2}, {4, 4.0f / 3, 1}},
        Case{{6, 2, 1}, {0, 2}, {6, 2, 1}}}) {
    glm::vec3 fitted = AIntrinsicAdController::FitScale(c.scale, c.target);
    EXPECT_FLOAT_EQ(fitted.x, c.expected.x);
    EXPECT_FLOAT_EQ(fitted.y, c.expected.y);
    EXPECT_FLOAT_EQ(fitted.z, c.expected.z);
  }
}

}  // namespace
