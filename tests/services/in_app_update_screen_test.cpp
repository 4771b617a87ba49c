/*
 * Opens the update screen through a real InAppUpdateManager and a store that confirms every check,
 * then works it with mouse events and looks at its labels, layout and effect on the game.
 * Announce() stores the remote record and initialises the manager, which makes the screen before
 * returning. The screen stops the time scale and pauses the audio, both shared state, so TearDown
 * destroys a remaining screen and then resets them. A test that closes the screen itself must
 * clear screen_.
 */
#include "services/in_app_update_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/runtime/log_sink.h"
#include "engine/ui/ui_text.h"
#include "services/analytics/analytics_manager.h"
#include "services/platform_services_ready.h"
#include "services/remote_config_manager.h"
#include "ui/ui_test_fixture.h"

namespace {

// Answers both calls at once and always with success, so a test needs no extra frames between a
// check or a press and its result.
class AvailableStore : public platform::AppUpdate {
 public:
  int updates = 0;
  void GetUpdateInfo(std::function<void(Info)> done) override {
    done({true, platform::UpdateAvailability::UpdateAvailable, platform::AppUpdateError::NoError});
  }
  void StartImmediateUpdate(const Info&,
                            std::function<void(platform::AppUpdateError)> done) override {
    ++updates;
    done(platform::AppUpdateError::NoError);
  }
};

class InAppUpdateScreenTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    testing_support::MakePlatformServicesReady();
    audio_ = AudioSystem::Open({.silent = true});
    auto store = std::make_unique<AvailableStore>();
    store_ = store.get();
    previous_ = platform::Installed<platform::AppUpdate>::Install(std::move(store));
  }
  void TearDown() override {
    // Destroyed ahead of the resets below, so that anything the screen changes on its way out is
    // overwritten by them.
    if (screen_) Destroy(screen_->GameObject());
    runtime_.SetTimeScale(1);
    AudioListener::SetPause(false);
    AudioListener::SetVolume(1);
    platform::Installed<platform::AppUpdate>::Install(std::move(previous_));
    UiScreensTest::TearDown();
  }
  // The screen a check with `record` makes.
  InAppUpdateScreen* Announce(const nlohmann::json& record,
                              const char* screenTemplate = "ui/inappupdate/InAppUpdateScreen") {
    // The record goes in as a default value, as JSON text under the manager's key, and must be
    // there before Initialize() reads it.
    DependencyInjector::Resolve<RemoteConfigManager>()->SetDefaultValues(
        nlohmann::json{{InAppUpdateManager::RemoteKey, record.dump()}});
    manager_ = New<InAppUpdateManager>();
    manager_->Settings = New<InAppUpdateSettings>();
    manager_->Settings->AppIcon = "flag-checkered";
    manager_->Settings->UpdateScreenPrefab = screenTemplate;
    manager_->Initialize();
    // The cast of a null pointer is null, so the result is null when no screen was made. The
    // manager is kept in manager_ because the tests use it after this returns.
    screen_ = dynamic_cast<InAppUpdateScreen*>(manager_->Screen.get());
    return screen_;
  }
  UiCanvas* CanvasOf() { return screen_->GetComponent<UiCanvas>(); }
  std::string TextOf(const char* path) {
    return screen_->GameObject()->Find(path)->GetComponent<UiText>()->Text();
  }
  void ClickOn(const char* path) {
    UiCanvas* canvas = CanvasOf();
    // Brings the layout up to date first, since the button's rectangle is read from it on the next
    // line.
    canvas->Rebuild();
    // The rectangle is in canvas units and the mouse in screen pixels. At a scale of 2 a centre of
    // (100, 50) is pressed at (200, 100).
    glm::vec2 at = screen_->GameObject()->Find(path)->GetComponent<UiRect>()->WorldRect().Center() *
                   canvas->Scale();
    Frame({Mouse(SDL_MOUSEMOTION, at), Mouse(SDL_MOUSEBUTTONDOWN, at)});
    // The release comes in a frame of its own, so the press is seen as held before it ends.
    Frame({Mouse(SDL_MOUSEBUTTONUP, at)});
  }
  ui::Image RenderScreen() {
    UiCanvas* canvas = CanvasOf();
    canvas->Rebuild();
    ui::Image img;
    // Sized in screen pixels and filled with a background colour; the draw list is then painted
    // over it.
    img.Resize(canvas->ScreenPixels().x, canvas->ScreenPixels().y, 0x0F1233FF);
    RasteriseDrawList(canvas->DrawList(), resources_->Fonts().Atlas(), resources_->Pictures(), img);
    return img;
  }

  Ptr<AudioSystem> audio_;
  AvailableStore* store_ = nullptr;
  std::unique_ptr<platform::AppUpdate> previous_;
  Ptr<InAppUpdateManager> manager_;
  InAppUpdateScreen* screen_ = nullptr;
};

TEST_F(InAppUpdateScreenTest, PausesTheGameShowsTheVersionAndClosesOnLater) {
  // Starts from a running game, so both the stop at 0 and the return to 1 can be seen.
  runtime_.SetTimeScale(1);
  ASSERT_TRUE(Announce({{"LatestVersion", "999.1.0"}}));
  EXPECT_EQ(screen_->GameObject()->Name(), InAppUpdateScreenBase::ObjectName);
  EXPECT_EQ(runtime_.TimeScale(), 0);
  EXPECT_TRUE(AudioListener::Pause());
  // Wider than tall, which selects the horizontal canvas once the frames below have run.
  CanvasOf()->SetScreen({1280, 720});
  Frames(2);
  EXPECT_EQ(screen_->CurrentOrientation(), InAppUpdateScreen::Orientation::Horizontal);
  EXPECT_EQ(TextOf("Canvas-Horizontal/Panel/Label-Version"), "Version 999.1.0");
  EXPECT_EQ(TextOf("Canvas-Horizontal/Panel/Label-Name"), "Strevo");
  EXPECT_FALSE(
      screen_->GameObject()->Find("Canvas-Horizontal/Panel/Button-UpdateStore")->ActiveSelf());
  // Writes a picture for looking at; no expectation compares it.
  ui::SavePng(RenderScreen(), std::string(STREVO_BINARY_DIR) + "/ui_in_app_update.png");

  ClickOn("Canvas-Horizontal/Panel/Button-Update");
  EXPECT_EQ(store_->updates, 1);
  Frames(20);  // presses closer together are taken as one
  // The press that closes the screen takes its input module with it, and logs nothing.
  std::vector<std::string> errors;
  // Watches only the closing click. The lambda refers to the local errors, so the observer is
  // removed again before that goes out of scope.
  int observer = LogSink::AddObserver([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error || level == LogLevel::Exception) errors.emplace_back(text);
  });
  ClickOn("Canvas-Horizontal/Panel/Button-Later");
  LogSink::RemoveObserver(observer);
  EXPECT_EQ(errors, std::vector<std::string>{});
  EXPECT_FALSE(manager_->Screen) << "closed";
  // The screen object is gone, and TearDown would otherwise reach it through this pointer.
  screen_ = nullptr;
  EXPECT_EQ(runtime_.TimeScale(), 1);
  EXPECT_FALSE(AudioListener::Pause());
}

TEST_F(InAppUpdateScreenTest, AForcedUpdateHasNoWayOutAndATallScreenGetsTheTallLayout) {
  ASSERT_TRUE(Announce({{"LatestVersion", "999.1.0"}, {"ForceUpgrade", true}}));
  // The screen holds both canvases at once and shows one, so the button has to be hidden in each:
  // turning the device must not bring it back.
  for (const char* layout : {"Canvas-Horizontal", "Canvas-Vertical"})
    EXPECT_FALSE(
        screen_->GameObject()->Find(std::string(layout) + "/Panel/Button-Later")->ActiveSelf())
        << layout;
  // Twice as tall as wide, so the vertical canvas takes over and the horizontal one is switched
  // off.
  CanvasOf()->SetScreen({720, 1440});
  Frames(2);
  EXPECT_EQ(screen_->CurrentOrientation(), InAppUpdateScreen::Orientation::Vertical);
  EXPECT_TRUE(screen_->GameObject()->Find("Canvas-Vertical")->ActiveSelf());
  EXPECT_FALSE(screen_->GameObject()->Find("Canvas-Horizontal")->ActiveSelf());
  ui::SavePng(RenderScreen(), std::string(STREVO_BINARY_DIR) + "/ui_in_app_update_tall.png");
}

TEST_F(InAppUpdateScreenTest, AMissingScreenTemplateShowsNothingAndLeavesTheGameRunning) {
  runtime_.SetTimeScale(1);
  // The manager cannot make a screen from this template, so Announce() returns null, although the
  // store has confirmed the update.
  EXPECT_FALSE(Announce({{"LatestVersion", "999.1.0"}}, "ui/inappupdate/NoSuchScreen"));
  ASSERT_TRUE(manager_->Announced) << "the update was still confirmed";
  EXPECT_EQ(manager_->Announced->LatestVersion, "999.1.0");
  // With no screen there would be no button to resume the game, so neither time nor audio may be
  // stopped.
  EXPECT_EQ(runtime_.TimeScale(), 1);
  EXPECT_FALSE(AudioListener::Pause());
}

}  // namespace
