/*
 * Drives the device-facing components through a fake activity and checks both their answers and
 * the calls that reach it. The components come from a shared injector that keeps its instances
 * until the cache is cleared, and some of them keep their first answer too, so a test sets up the
 * fake before it asks. Memory cleaning runs as a coroutine, so those tests step a runtime frame by
 * frame, and the last of them also look at the picture atlas the clean trims. Process-wide
 * settings such as the installed haptics and the deployment are put back by the test that changes
 * them.
 */
#include "core/device/system_tools.h"

#include "platform/atomic_file.h"
#include "platform/temp_folder.h"
#include "wire/Achievement.h"

#include "core/application_event_dispatcher.h"
#include "core/device/low_memory_handler.h"
#include "core/fake_activity.h"
#include "core/input/haptics_manager.h"
#include "core/prefs_fixture.h"
#include "core/settings/options.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_picture.h"
#include "platform/services/haptics.h"
#include "ui/device_services.h"

namespace {

// Clears the injector after each test so that a component with remembered answers is not handed to
// the next one. The fake activity is a member and outlives TearDown, so it is still in place while
// the cache is being cleared.
class SystemToolsTest : public PrefsTest {
 protected:
  void TearDown() override {
    DependencyInjector::ClearCache();
    PrefsTest::TearDown();
  }
  ActivityScope activity;
};

}  // namespace

TEST_F(SystemToolsTest, ResolvesToThePhoneClassRegisteredUnderTheBase) {
  auto tools = DependencyInjector::Resolve<SystemTools>();
  EXPECT_TRUE(Cast<AndroidSystemTools>(tools));
  // Resolving the derived type directly gives a separate instance, so state held by one is not
  // seen through the other. Code that wants the shared tools must ask for the base type.
  EXPECT_NE(DependencyInjector::Resolve<AndroidSystemTools>().get(), tools.get());
  EXPECT_EQ(tools->GetPackageName(), "com.example.game");
  EXPECT_EQ(tools->GetVersionName(), "2.1.0");
  EXPECT_EQ(tools->GetVersionCode(), 210);
  EXPECT_EQ(tools->GetAdvertisingId(), "ad-id");
}

// Without a touch screen the device counts as a television, which a pad drives; with a mouse
// (the desktop) no pad is taken for granted, so the texts do not ask for its buttons.
TEST_F(SystemToolsTest, DeviceWithoutTouchScreenIsATelevisionWithAGamepad) {
  activity->touchscreen = false;
  auto tools = DependencyInjector::Resolve<SystemTools>();
  EXPECT_EQ(tools->GetPlatform(), PlatformValue::ANDROID_TV);
  // Compared with the mouse answer instead of a fixed value, so the check holds whether or not a
  // mouse is reported.
  EXPECT_EQ(tools->IsGamepadPresent(), !tools->IsMousePresent());
  EXPECT_FALSE(tools->IsFacebookSharingEnabled());
  for (int i = 0; i < 5; ++i) tools->IsTouchscreenPresent();
  EXPECT_EQ(activity->featureQuestions, 1);  // asked once per process
}

TEST_F(SystemToolsTest, TabletByScreenWidthAndNeverOnTelevision) {
  // The limit is inclusive: 599 is still a phone and 600 is a tablet.
  activity->smallestWidth = 599;
  EXPECT_FALSE(DependencyInjector::Resolve<SystemTools>()->IsTabletDevice());
  activity->smallestWidth = 600;
  EXPECT_FALSE(DependencyInjector::Resolve<SystemTools>()->IsTabletDevice());  // the answer is kept
  DependencyInjector::ClearCache();
  EXPECT_TRUE(DependencyInjector::Resolve<SystemTools>()->IsTabletDevice());
  // Three answers cost two questions: one at 599, which also served the second call, and one after
  // the cache was cleared.
  EXPECT_EQ(activity->widthQuestions, 2);

  DependencyInjector::ClearCache();
  // The width is still 600 here, so the television flag alone turns the answer to false.
  activity->television = true;
  auto tools = DependencyInjector::Resolve<SystemTools>();
  EXPECT_FALSE(tools->IsTabletDevice());
  EXPECT_FALSE(tools->IsFBEnabled());
}

TEST_F(SystemToolsTest, AppChecksNeedAnEnabledAndNewEnoughApp) {
  auto tools = Cast<AndroidSystemTools>(DependencyInjector::Resolve<SystemTools>());
  EXPECT_FALSE(tools->IsFacebookAppAvailable());  // not installed
  // One below the lowest version accepted; the next number up passes.
  activity->apps["com.facebook.katana"] = {true, 3002849};
  EXPECT_FALSE(tools->IsFacebookAppAvailable());
  activity->apps["com.facebook.katana"] = {true, 3002850};
  EXPECT_TRUE(tools->IsFacebookAppAvailable());
  // A disabled app fails however high its version is.
  activity->apps["com.facebook.katana"] = {false, 9999999};
  EXPECT_FALSE(tools->IsFacebookAppAvailable());
  // No such minimum shows for this app: version 1 is enough.
  activity->apps["com.google.android.youtube"] = {true, 1};
  EXPECT_TRUE(tools->IsYoutubeAppAvailable());
}

TEST_F(SystemToolsTest, LinksFirstKeepTheAppLoadedAndOnlyOutsideAddressesOpen) {
  auto tools = DependencyInjector::Resolve<SystemTools>();
  EXPECT_TRUE(tools->OpenUrl("https://help.example.net/faq"));
  // The order matters: the request to keep the app loaded is recorded before the page is opened.
  EXPECT_EQ(activity->calls,
            (std::vector<std::string>{"unload refused", "open https://help.example.net/faq"}));
  activity->calls.clear();
  // Other schemes, text shaped like a command line option and an https address with a space in it
  // are turned down before anything reaches the activity, so not even the keep-loaded request is
  // recorded.
  for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "--version",
                              "intent://scan/#Intent;end", "https://a b"}) {
    EXPECT_FALSE(tools->OpenUrl(refused)) << refused;
  }
  EXPECT_TRUE(activity->calls.empty());
  tools->OpenAppInStore();
  EXPECT_EQ(activity->calls.back(), "open market://details?id=com.kalvex.stv");
}

TEST_F(SystemToolsTest, LaunchFilterComesFromTheIntentExtra) {
  EXPECT_FALSE(DependencyInjector::Resolve<SystemTools>()->GetUITestFilter());
  activity->extras["test"] = "Shop*";
  // The cache is not cleared in between, so the extra is read again on each call, unlike the
  // tablet answer, which is kept.
  EXPECT_EQ(DependencyInjector::Resolve<SystemTools>()->GetUITestFilter(), "Shop*");
}

TEST(SystemTools, FourThirdsAspectIsStrictlyBetweenItsBounds) {
  EXPECT_TRUE(SystemTools::Is43Aspect(1024, 768));
  // 1400 by 1000 is exactly 1.4 and already falls outside, while 1024 by 768 is about 1.333 and
  // passes.
  EXPECT_FALSE(SystemTools::Is43Aspect(1400, 1000));
  EXPECT_FALSE(SystemTools::Is43Aspect(1920, 1080));
  // A zero height answers false instead of failing.
  EXPECT_FALSE(SystemTools::Is43Aspect(1, 0));
}

TEST_F(SystemToolsTest, LowMemoryReachesTheActivityOnlyAfterInit) {
  auto handler = DependencyInjector::Resolve<LowMemoryHandler>();
  // A warning before Init is dropped, not queued: after Init and a second warning the activity has
  // seen one call, not two.
  handler->HandleLowMemoryWarning();
  EXPECT_TRUE(activity->calls.empty());
  handler->Init();
  handler->HandleLowMemoryWarning();
  EXPECT_EQ(activity->calls, std::vector<std::string>{"low memory"});
}

namespace {
// Records what the haptics manager asks of the device and reports success each time, so a test can
// count the requests that got through.
class CountingHaptics : public platform::Haptics {
 public:
  int vibrations = 0;
  std::vector<platform::HapticKind> ticks;
  bool Vibrate() override {
    ++vibrations;
    return true;
  }
  bool Feedback(platform::HapticKind kind) override {
    ticks.push_back(kind);
    return true;
  }
};
}  // namespace

TEST_F(SystemToolsTest, HapticsOnlyWhileTheOptionIsOn) {
  auto counting = std::make_unique<CountingHaptics>();
  // The raw pointer is taken before ownership moves into the installed slot; it is valid for as
  // long as this object stays installed.
  auto* device = counting.get();
  auto previous = platform::Installed<platform::Haptics>::Install(std::move(counting));
  auto haptics = DependencyInjector::Resolve<HapticsManager>();
  EXPECT_TRUE(Cast<AndroidHapticsManager>(haptics));

  // The option has not been switched on yet, so nothing may reach the device.
  haptics->Vibrate();
  haptics->HapticFeedbackSuccess();
  EXPECT_EQ(device->vibrations, 0);
  EXPECT_TRUE(device->ticks.empty());

  // The same manager instance reacts to the change, so the option is looked up at each call and
  // not fixed when the manager is made.
  Options::SetIsHapticsEnabled(true);
  haptics->Vibrate();
  haptics->VibratePeriodically();  // within 0.2 s of the last one
  haptics->HapticFeedbackImpactAccel(false);
  haptics->HapticFeedbackImpactAccel(true);
  haptics->HapticFeedbackSuccess();
  EXPECT_EQ(device->vibrations, 1);
  // Three feedback calls leave two ticks, so not every request is passed on to the device.
  EXPECT_EQ(device->ticks, (std::vector<platform::HapticKind>{platform::HapticKind::Medium,
                                                              platform::HapticKind::Confirm}));
  // The installed haptics are shared by the process. Putting the earlier ones back ends the use of
  // the counting object, so device must not be read after this.
  platform::Installed<platform::Haptics>::Install(std::move(previous));
}

TEST_F(SystemToolsTest, RecordsRoundTripThroughFiles) {
  testing_support::TempFolder folder;
  auto tools = DependencyInjector::Resolve<SystemTools>();
  auto record = New<wire::Achievement>();
  record->SetProgress(42);
  std::string path = (folder / "achievement.bin").string();
  // A file that does not exist yet gives an empty pointer, not an exception.
  EXPECT_FALSE(tools->LoadThriftFromFile<wire::Achievement>(path));
  tools->SaveThriftToFile(path, *record);
  auto back = tools->LoadThriftFromFile<wire::Achievement>(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Progress(), 42);
  tools->SaveThriftToTxtFile((folder / "achievement.txt").string(), *record);
  // The text form is searched for the number instead of being compared whole, so its layout can
  // change without breaking this test.
  EXPECT_NE(platform::ReadWholeFile(folder / "achievement.txt")->find("42"), std::string::npos);
  EXPECT_FALSE(tools->LoadThriftFromResources<wire::Achievement>("no/such/resource"));
}

TEST_F(SystemToolsTest, ExpansionPathAndGameCentreAnswer) {
  auto downloader = DependencyInjector::Resolve<GoogleExpansionFileDownloader>();
  // The name is built from the version code 210 and the package name that the fake activity
  // reports.
  EXPECT_EQ(downloader->GetMainOBBPath("/obb"), "/obb/main.210.com.example.game.obb");
  // Static because the handler is made from a plain function pointer, and a lambda with captures
  // cannot become one. The counters in the tests below are static for the same reason, and are
  // reset by hand so that repeating a test in one process starts from zero.
  static std::string error;
  iOSFunctions::GenerateGameCenterId(
      {}, Callback<std::string>::Handler(+[](std::string e) { error = e; }));
  EXPECT_EQ(error, "iOS Functions are not supported");
}

#include "platform/deployment.h"
#include "ui/device_services.h"

TEST_F(SystemToolsTest, HelpDeskOpensTheDeploymentsPageAndCountsMessages) {
  auto help = DependencyInjector::Resolve<GrooveManager>();
  help->ShowFAQ(true);
  EXPECT_TRUE(activity->calls.empty());  // no deployment, no page
  platform::SetCurrentDeployment(
      platform::Deployment::Parse("help_url: https://help.example/faq", "t"));
  help->ShowFAQ(false);
  help->ShowFAQ(true);
  // Both values of the argument open the same page, and each opening asks again to keep the app
  // loaded.
  EXPECT_EQ(activity->calls,
            (std::vector<std::string>{"unload refused", "open https://help.example/faq",
                                      "unload refused", "open https://help.example/faq"}));
  // The deployment is process-wide, so it is taken away again for the tests that follow.
  platform::SetCurrentDeployment(std::nullopt);

  static std::vector<int> counts;
  counts.clear();
  help->OnMessagesCountUpdate += +[](int n) { counts.push_back(n); };
  help->DispatchMessagesUpdate("7");
  // Text that is not a number is still dispatched, with a count of 0.
  help->DispatchMessagesUpdate("seven");
  EXPECT_EQ(counts, (std::vector<int>{7, 0}));
}

TEST_F(SystemToolsTest, TrackingPromptIsUnsupportedAndAnswersAtOnce) {
  auto tracking = DependencyInjector::Resolve<AppTrackingTransparencyManager>();
  EXPECT_FALSE(tracking->IsSupported());
  static int answered;
  answered = 0;
  // Callers wait on this callback to go on, so it has to run even where the prompt is unsupported.
  // No frame is stepped here: both answers come inside the calls.
  tracking->RequestPermission(Callback<>::Handler(+[] { ++answered; }));
  tracking->OpenIngameRequestPopup(AppTrackingTransparencyManager::PopupSource::Race,
                                   Callback<>::Handler(+[] { ++answered; }));
  EXPECT_EQ(answered, 2);
}

#include "engine/runtime/runtime.h"

TEST_F(SystemToolsTest, OneMemoryCleanAtATimeCallsEveryWaiterOnce) {
  Runtime runtime;
  auto cleaner = DependencyInjector::Resolve<MemoryCleaner>();
  static int done;
  done = 0;
  cleaner->CleanMemory(Callback<>::Handler(+[] { ++done; }));
  // Arrives while the first clean is running, so it joins that clean as a second waiter and does
  // not start another.
  cleaner->CleanMemory(Callback<>::Handler(+[] { ++done; }));
  EXPECT_TRUE(cleaner->IsCleaning());
  runtime.Frame(0.01);
  runtime.Frame(0.01);
  runtime.Frame(0.01);
  EXPECT_FALSE(cleaner->IsCleaning());
  EXPECT_EQ(done, 2);
  // One frame more shows that the waiters were let go after being called; otherwise the count
  // would rise above 2.
  runtime.Frame(0.01);
  EXPECT_EQ(done, 2);
}

TEST_F(SystemToolsTest, AReplacedMemoryCleanerNoLongerAnswersMemoryWarnings) {
  Runtime runtime;
  auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  auto old = DependencyInjector::Resolve<MemoryCleaner>();
  DependencyInjector::ReplaceComponent<MemoryCleaner>(New<MemoryCleaner>());
  auto current = DependencyInjector::Resolve<MemoryCleaner>();
  ASSERT_NE(old.get(), current.get());
  // The test still holds the old cleaner, so it is alive when the event fires. Its silence
  // therefore comes from having been unhooked on replacement, not from having been destroyed.
  dispatcher->OnMemoryWarningReceived.Fire();
  EXPECT_FALSE(old->IsCleaning());
  EXPECT_TRUE(current->IsCleaning());
  for (int i = 0; i < 3; ++i) runtime.Frame(0.01);
  EXPECT_FALSE(current->IsCleaning());
}

TEST_F(SystemToolsTest, AMemoryCleanWithNoRoutineToRunItCallsItsWaitersAtOnce) {
  // No runtime: the dispatcher cannot run the clean over frames.
  auto cleaner = DependencyInjector::Resolve<MemoryCleaner>();
  static int done;
  done = 0;
  cleaner->CleanMemory(Callback<>::Handler(+[] { ++done; }));
  EXPECT_FALSE(cleaner->IsCleaning());
  EXPECT_EQ(done, 1);
  // The second call adds exactly one, so the first left neither a stuck cleaning state nor an old
  // waiter behind.
  cleaner->CleanMemory(Callback<>::Handler(+[] { ++done; }));
  EXPECT_EQ(done, 2);
}

TEST_F(SystemToolsTest, AMemoryCleanStoppedMidwayLeavesItsWaitersToTheNextClean) {
  Runtime runtime;
  auto cleaner = DependencyInjector::Resolve<MemoryCleaner>();
  static int done;
  done = 0;
  cleaner->CleanMemory(Callback<>::Handler(+[] { ++done; }));
  ASSERT_TRUE(cleaner->IsCleaning());
  // Stopping the coroutine has to clear the cleaning state as well, or every later request would
  // join a clean that no longer runs.
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->StopAllCoroutines();
  EXPECT_FALSE(cleaner->IsCleaning());
  EXPECT_EQ(done, 0);
  // Started without a callback of its own, so the one call counted below is the waiter left over
  // from the stopped clean.
  cleaner->CleanMemory();
  for (int i = 0; i < 3; ++i) runtime.Frame(0.01);
  EXPECT_EQ(done, 1);
}

// Screens that came and went drew pictures into pages that stay with the session: a clean lets
// those pages go, and the picture still shown is drawn again in the right place.
TEST_F(SystemToolsTest, AMemoryCleanLetsGoOfThePicturePagesOfScreensThatHaveGone) {
  // The fixture brings its own runtime, reached through ui.runtime(), so this test creates none.
  ui::testing::UiFixture ui({1280, 720});
  UiPictureAtlas& atlas = ui.resources().Pictures();
  auto flat = [](uint32_t texel) { return std::vector<uint32_t>(1000 * 500, texel); };
  // Two large pictures a page: a dozen fill six pages.
  for (int i = 0; i < 12; ++i) {
    const std::string key = "gone/" + std::to_string(i);
    atlas.SetRuntimePicture(key, 1000, 500, flat(0xFF0000FF));
    ASSERT_EQ(atlas.Get(UiPictureAtlas::RuntimeName(key), 500).kind, UiPictureEntry::Kind::Image);
  }
  auto o = ui.Element("Shown", nullptr, Anchor::top_left, {0, 0}, {200, 100});
  auto picture = o->AddComponent<UiPicture>();
  auto green = New<Texture2D>(64, 32);
  green->SetPixels32(std::vector<Color32>(64 * 32, Color32{0, 255, 0, 255}));
  green->Apply(false, false);
  picture->SetTexture("kept", green.get());
  ui.Render();
  ASSERT_GE(atlas.Pages().size(), 6u);
  // Drops the twelve names, as screens that closed would; their pages are left for the clean to
  // release.
  for (int i = 0; i < 12; ++i) atlas.ForgetRuntimePicture("gone/" + std::to_string(i));

  auto cleaner = DependencyInjector::Resolve<MemoryCleaner>();
  cleaner->CleanMemory();
  // The frame limit turns a clean that does not finish into a failed assertion instead of an
  // endless loop.
  for (int i = 0; i < 3 && cleaner->IsCleaning(); ++i) ui.runtime().Frame(0.01);
  ASSERT_FALSE(cleaner->IsCleaning());
  // Drawn anew after the clean, because the kept picture may have been on a page that was
  // released.
  ui::Image img = ui.Render(0x000000FF);
  EXPECT_LE(atlas.Pages().size(), MemoryCleaner::kPicturePagesKept);
  // Red is in the top byte of a pixel and green in the next one. The point is the middle of the
  // 200 by 100 element, and the loose limits leave room for filtering.
  EXPECT_GT((img.At(100, 50) >> 16) & 0xFF, 200u);  // still the green picture
  EXPECT_LT(img.At(100, 50) >> 24, 30u);
}

// A car's picture made at run time keeps its pixels only while an element names it: a clean
// after its screen has gone lets them go, while a picture shown, or hidden on a screen that may
// come back, stays and still draws.
TEST_F(SystemToolsTest, AMemoryCleanLetsGoOfTheRunTimePicturesOfScreensThatHaveGone) {
  ui::testing::UiFixture ui({1280, 720});
  UiPictureAtlas& atlas = ui.resources().Pictures();
  auto flat = [](Color32 c) {
    auto texture = New<Texture2D>(64, 32);
    texture->SetPixels32(std::vector<Color32>(64 * 32, c));
    texture->Apply(false, false);
    return texture;
  };
  auto green = flat({0, 255, 0, 255}), red = flat({255, 0, 0, 255});
  auto shown = ui.Element("Shown", nullptr, Anchor::top_left, {0, 0}, {200, 100});
  shown->AddComponent<UiPicture>()->SetTexture("car/shown", green.get());
  auto hidden = ui.Element("Hidden", nullptr, Anchor::top_left, {300, 0}, {200, 100});
  hidden->AddComponent<UiPicture>()->SetTexture("car/hidden", red.get());
  // Switched off only after the texture is set: the inactive element still names its picture,
  // which is what has to keep the pixels.
  hidden->SetActive(false);
  // A list of cars on a screen that then closes.
  std::vector<Ptr<SceneObject>> list;
  for (int i = 0; i < 10; ++i) {
    list.push_back(ui.Element("Car" + std::to_string(i), nullptr, Anchor::top_left,
                              {20.0f * i, 200}, {20, 10}));
    list.back()->AddComponent<UiPicture>()->SetTexture("car/" + std::to_string(i), red.get());
  }
  ui.Render();
  ASSERT_EQ(atlas.RuntimePictureCount(), 12u);
  // The elements are destroyed, the test's own pointers dropped and a frame run before the clean,
  // so that nothing here still names the ten pictures.
  for (auto& o : list) Destroy(o.get());
  list.clear();
  ui.runtime().Frame(0.01);

  auto cleaner = DependencyInjector::Resolve<MemoryCleaner>();
  cleaner->CleanMemory();
  for (int i = 0; i < 3 && cleaner->IsCleaning(); ++i) ui.runtime().Frame(0.01);
  ASSERT_FALSE(cleaner->IsCleaning());
  // Twelve pictures less the ten of the closed list leaves the shown one and the hidden one.
  EXPECT_EQ(atlas.RuntimePictureCount(), 2u);
  EXPECT_TRUE(atlas.HasRuntimePicture("car/shown"));
  EXPECT_TRUE(atlas.HasRuntimePicture("car/hidden"));
  EXPECT_FALSE(atlas.HasRuntimePicture("car/3"));
  ui::Image img = ui.Render(0x000000FF);
  EXPECT_GT((img.At(100, 50) >> 16) & 0xFF, 200u);  // green where it was
  // The hidden one is there to draw when its screen returns.
  EXPECT_EQ(atlas.Get(UiPictureAtlas::RuntimeName("car/hidden"), 100).kind,
            UiPictureEntry::Kind::Image);
}

// After every scene load a phone of interface level 15 or below hides the on-screen keyboard's
// line of typed text; a newer one, or a system that names no level, keeps it.
TEST_F(SystemToolsTest, AfterEachSceneLoadAnOldPhoneHidesTheKeyboardsTypedLine) {
  // A level needs digits right after the "API-" part. Where they are absent the result is no level
  // at all; a 0 in its place would count as an old phone and hide the line.
  struct Case {
    const char* system;
    std::optional<int> level;
  } cases[] = {
      {"Android OS 4.0.4 / API-15 (IMM76D/299849)", 15},
      {"Android OS 2.3.3 / API-9 (GRI40/102588)", 9},
      {"Android OS 4.1.2 / API-16 (JZO54K/485486)", 16},
      {"Linux 6.1.0", std::nullopt},
      {"Android OS / API-", std::nullopt},
      {"Android OS / API-x1", std::nullopt},
  };
  Runtime runtime;
  for (const Case& c : cases) {
    EXPECT_EQ(AndroidSystemTools::ApiLevel(c.system), c.level) << c.system;
    activity->operatingSystem = c.system;
    // The tools of the previous case must go, and stop listening, before the next are made. The
    // runtime is shared by all cases, so a leftover listener from the level 9 case would add calls
    // to the level 16 one.
    DependencyInjector::ClearCache();
    DependencyInjector::Resolve<SystemTools>();
    // Forgets whatever was recorded while the tools were being made, leaving the scene loads alone
    // to be counted.
    activity->calls.clear();
    // Fired twice because the line has to be hidden after each load, not just the first.
    runtime.scene_loaded.Fire(nullptr);
    runtime.scene_loaded.Fire(nullptr);
    const bool old = c.level && *c.level <= 15;
    EXPECT_EQ(activity->calls, old ? std::vector<std::string>(2, "keyboard line hidden")
                                   : std::vector<std::string>{})
        << c.system;
  }
}
