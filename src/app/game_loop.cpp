#include "app/game_loop.h"

#include "core/settings/player_prefs.h"
#include "lobby/deep_link_manager.h"
#include "lobby/offline_leaving.h"
#include "platform/preference_store.h"
#include "platform/system_memory.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "app/command_line.h"
#include "app/first_scene_initializer.h"
#include "app/input_session.h"
#include "app/long_frame_watch.h"
#include "app/startup_timing.h"
#include "automation/automation_runner.h"
#include "automation/tests_runner.h"
#include "content/sounds/game_sounds.h"
#include "core/device/application_utils.h"
#include "core/injector.h"
#include "core/log.h"
#include "core/log_manager.h"
#include "core/settings/options.h"
#include "core/settings/player_pref_variables.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/frame_passes.h"
#include "engine/render/renderer.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_canvas_renderer.h"
#include "engine/ui/ui_resources.h"
#include "firstrun/login_manager.h"
#include "offline/offline_mode_manager.h"
#include "platform/data_folders.h"
#include "platform/deployment.h"
#include "platform/instance_lock.h"
#include "platform/services/desktop_activity.h"
#include "platform/window.h"
#include "services/analytics/firebase_analytics_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/scene_initializer.h"

namespace {

// With STREVO_FRAME_REPORT=SECONDS in the environment the loop writes one line to standard
// error every so many seconds of real time: the frames drawn, their mean period, the mean and
// the longest time a frame took before its wait, the resident memory, the allocator's live heap and
// what it holds unused, and the UI's picture pages and run-time pictures. A long windowed session
// is measured with it (bench/long_session.sh).
class FrameReport {
 public:
  FrameReport() {
    const char* every = std::getenv("STREVO_FRAME_REPORT");
    if (every && std::atof(every) > 0) period_ = std::atof(every);
    start_ = sample_ = std::chrono::steady_clock::now();
  }
  void Frame(double workSeconds) {
    if (period_ <= 0) return;
    ++frames_;
    work_ += workSeconds;
    longest_ = std::max(longest_, workSeconds);
    auto now = std::chrono::steady_clock::now();
    double span = std::chrono::duration<double>(now - sample_).count();
    if (span < period_) return;
    std::fprintf(
        stderr,
        "frame-report t=%.0fs frames=%d fps=%.1f work-mean=%.2fms work-max=%.1fms "
        "rss=%.1fMB heap=%.1fMB heap-free=%.1fMB picture-pages=%zu runtime-pictures=%zu/%.1fMB\n",
        std::chrono::duration<double>(now - start_).count(), frames_, frames_ / span,
        1000 * work_ / frames_, 1000 * longest_, platform::ResidentMemoryBytes() / 1048576.0,
        platform::HeapInUseBytes() / 1048576.0, platform::ReservedFreeMemoryBytes() / 1048576.0,
        PicturePages(), RuntimePictures(), RuntimePictureMegabytes());
    std::fflush(stderr);
    frames_ = 0;
    work_ = longest_ = 0;
    sample_ = now;
  }

 private:
  // The UI's picture pages, 4 MB each in memory and as much again in the driver.
  static size_t PicturePages() {
    UiResources* ui = UiResources::Current();
    return ui ? ui->Pictures().Pages().size() : 0;
  }
  // Pictures made at run time (car pictures, rims, decals) whose pixels are kept.
  static size_t RuntimePictures() {
    UiResources* ui = UiResources::Current();
    return ui ? ui->Pictures().RuntimePictureCount() : 0;
  }
  static double RuntimePictureMegabytes() {
    UiResources* ui = UiResources::Current();
    return ui ? ui->Pictures().RuntimePictureBytes() / 1048576.0 : 0;
  }
  double period_ = 0;
  std::chrono::steady_clock::time_point start_, sample_;
  int frames_ = 0;
  double work_ = 0, longest_ = 0;
};

int Fail(const std::string& message) {
  std::fprintf(stderr, "strevo: %s\n", message.c_str());
  return 1;
}

// A failure the player must see even when the game was started from a desktop icon: the box
// gets the reason and the remedy on lines of their own.
int FailInBox(const CommandLine& cl, const std::string& reason, const std::string& remedy) {
  if (!cl.headless) platform::ShowErrorBox("Strevo cannot start", reason + "\n\n" + remedy);
  return Fail(reason + " " + remedy);
}

}  // namespace

int RunGame(const CommandLine& cl) {
  if (cl.deployment) {
    try {
      platform::SetCurrentDeployment(platform::Deployment::Load(*cl.deployment));
    } catch (const std::exception& e) {
      return Fail(e.what());
    }
  }
  std::optional<std::filesystem::path> data_dir;
  if (cl.data_dir) data_dir = *cl.data_dir;
  // Every scenario clears the stored options: a run keeps its own folder, apart from the
  // player's saves.
  if (cl.test && !data_dir) {
    try {
      data_dir = platform::DataFolders::Locate(std::nullopt).data / "scenarios";
    } catch (const std::exception& e) {
      return Fail(e.what());
    }
  }
  std::unique_ptr<platform::InstanceLock> lock;
  try {
    auto folders = platform::DataFolders::Locate(data_dir);
    folders.Create();
    // A second copy writing the same preferences and saves would corrupt them.
    lock = platform::InstanceLock::TryAcquire(folders.data);
    if (!lock) {
      return FailInBox(cl, "Another copy of the game is using " + folders.data.string() + ".",
                       "Close it first, or start this one with --data-dir and another folder.");
    }
    platform::SetCurrentFolders(std::move(folders));
    // The desktop's link is kept as a phone keeps one, until the player is logged in.
    if (cl.deep_link) {
      PlayerPrefs::Store().SetString(DeepLinkManager::kPreferenceKey, *cl.deep_link);
      PlayerPrefs::Save();
    }
  } catch (const std::exception& e) {
    return FailInBox(cl, std::string("The game cannot write its files (") + e.what() + ").",
                     "Make the folder writable, or start with --data-dir and a folder the game "
                     "may write.");
  }
  std::map<std::string, std::string> extras;
  if (cl.test) extras["test"] = *cl.test;
  platform::Installed<platform::Activity>::Install(
      std::make_unique<platform::DesktopActivity>(std::move(extras)));
  LogManager::StartForRelease();
  // The menus' music takes a few tenths of a second to make: it is made while the window
  // opens and the first scene loads, instead of holding up the first frame. A headless run
  // plays no sound and never makes it.
  if (!cl.headless) GameSounds::PrepareMusic("Lobby");
  if (cl.scene && !Resources::Exists("scenes/" + *cl.scene + ".yaml")) {
    return Fail("there is no scene called '" + *cl.scene + "'");
  }
  if (cl.test && AutomationRunner::CountMatching(*cl.test, cl.runner) == 0) {
    return Fail("no scenario matches '" + *cl.test + "'");
  }

  std::optional<InputBindings> bindings;
  try {
    auto text = Resources::LoadText("input/bindings.yaml");
    if (!text) return Fail("the input bindings (input/bindings.yaml) are missing");
    bindings = InputBindings::Parse(*text, "input/bindings.yaml");
  } catch (const InputBindingsError& e) {
    return Fail(e.what());
  }
  // A replay plays in the recording's size, from the recording's instant.
  std::unique_ptr<InputSession> session;
  if (cl.replay) {
    std::string error;
    session = InputSession::Replay(*cl.replay, error);
    if (!session) return Fail(error);
  }
  const int width = session ? session->Recording().width : cl.width;
  const int height = session ? session->Recording().height : cl.height;
  Input input(std::move(*bindings));
  input.SetScreenSize(width, height);
  // The screens read this input: pointer, keys and pad.
  CanvasInputModule::SetDefaultInput(&input);

  Runtime runtime;
  ApplicationUtils::Attach(runtime);
  if (session) {
    runtime.SetVirtualClock(true, session->Recording().start_unix_ms);
    input.SetMousePresent(session->Recording().mouse);
  } else if (cl.record) {
    // A recording runs on the virtual clock too, so that its replay sees the same times.
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    runtime.SetVirtualClock(true, now);
    session = InputSession::Record(*cl.record, now, cl.width, cl.height);
  } else {
    runtime.SetVirtualClock(cl.headless, cl.clock_start.value_or(0));
  }
  // Headless runs make no sound; without a sound device the game runs silently.
  auto audio = AudioSystem::Open({.silent = cl.headless});
  audio->Attach(runtime);
  auto physics = PhysicsWorld::Open();
  physics->Attach(runtime);
  Resources::InstallSceneBuilder(runtime);
  // Preference writes are flushed once at the end of a frame from here on.
  PlayerPrefsSaveScheduler::Initialize();

  int64_t frames = 0;
  std::unique_ptr<platform::Window> window;
  if (!cl.headless) {
    platform::WindowSettings settings;
    settings.width = width;
    settings.height = height;
    std::string error;
    window = platform::Window::Open(settings, &error);
    if (!window) return Fail(error);
    window->SetPauseHandler([&runtime, &input](bool paused) {
      if (paused) input.ReleaseAll();  // no key stays held while the game is away
      runtime.SetPaused(paused);
    });
    // Another window taking the focus leaves the game running; the keys it took are let go,
    // and the preferences written so far are on disk.
    window->SetFocusHandler([&input](bool focused) {
      if (!focused) input.ReleaseAll();
      PlayerPrefsSaveScheduler::OnFocusChanged(focused);
    });
    window->SetEventHandler([&input, &session, &frames](const SDL_Event& event) {
      if (session) {
        session->Seen(frames, event);
        // A replay takes its keys and pointer from the recording only.
        if (session->Replaying() && InputRecording::Keeps(event)) return;
      }
      input.HandleEvent(event);
    });
    window->SetLowMemoryHandler([&runtime] { runtime.low_memory.Fire(); });
    window->SetResizeHandler([&input, &window](int width, int height) {
      input.SetScreenSize(width, height, window->PixelScale());
    });
    input.SetScreenSize(window->DrawableWidth(), window->DrawableHeight(), window->PixelScale());
    input.OpenDevices();
  } else {
    platform::InstallQuitSignals();
    platform::Screen::SetHeadlessSize(width, height);
  }
  // Headless runs draw nothing until a picture is asked for.
  Renderer::Start(window.get(), window != nullptr);
  Renderer::Attach(runtime);
  // The canvases draw over the cameras, with the theme's fonts and pictures.
  std::unique_ptr<UiResources> ui = UiResources::FromAssets();
  // Glyphs made by an earlier run come from the cache folder instead of the rasteriser.
  if (ui) ui->Fonts().Atlas().UseCache(platform::CurrentFolders().cache / "glyphs.bin");
  if (ui && window && !cl.screenshot && !cl.screenshots) {
    // A window's frames go on while glyphs and vector pictures are made on threads of their
    // own; the characters every first screen shows are asked for now, and are made while the
    // start's loading screen shows. A run that takes pictures of its screens has them whole.
    ui->Fonts().Atlas().MakeFieldsInBackground(true);
    ui->Pictures().DrawInBackground(true);
    ui->Fonts().Prepare(
        U" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
        U"abcdefghijklmnopqrstuvwxyz{|}~");
  }
  UiCanvasRenderer::Attach();
  // Tests and recorded sessions keep the tutorials out of their way; a player meets them.
  if (cl.tutorials_played) OfflineModeManager::NewPlayersHavePlayedTheTutorials = true;
  if (cl.tutorials_played) LoginManager::NewPlayersSkipTheFirstRace = true;
  if (cl.club_member) OfflineModeManager::NewPlayersAreClubMembers = true;
  Ref<TestsRunner> tests;
  std::optional<std::filesystem::path> screenshots;
  if (cl.screenshots) screenshots = *cl.screenshots;
  if (cl.test) {
    tests = AutomationRunner::Start(*cl.test, cl.runner, screenshots);
  } else {
    if (!cl.deployment) {
      // Without a server the game plays in offline mode, in the lobby's own test car.
      DependencyInjector::Resolve<OfflineModeManager>()->EnableOfflineMode(
          OfflineModeManager::PlayedWorldCars(), wire::CustomizationVariant::S);
    }
    if (!cl.deployment) SceneInitializer::OfflineModeEntered = true;
    if (cl.scene) {
      runtime.LoadScene(*cl.scene);
    } else if (cl.deployment) {
      // With a server the start-up runs in the first scene: privacy, registration or login,
      // and the login chooses the scene after it.
      FirstSceneInitializer::InitializeModule();
      runtime.LoadScene("First");
    } else {
      runtime.LoadScene("Lobby");
    }
  }
  // The platform services' dependency check, which the remote configuration and the analytics
  // ids wait for. The first scene's start-up asks for it too; offline and in tests the game
  // starts elsewhere. Without the analytics SDK it ends at once.
  FirebaseInitializer::Instance().InitializeAsync();

  using Clock = std::chrono::steady_clock;
  FrameReport report;
  auto last = Clock::now();
  const auto loop_start = last;
  long_frame_watch::Start();
  while (!runtime.QuitRequested()) {
    long_frame_watch::FrameBegin();
    input.BeginFrame();
    if (window) {
      window->PollEvents();
      // Offline the first close asks first, as the lobby's leave question does.
      if (window->QuitRequested()) {
        if (!platform::QuitSignalled() && OfflineLeaving::AskBeforeClosing())
          window->KeepOpen();
        else
          runtime.Quit();
      }
    } else if (platform::QuitSignalled()) {
      runtime.Quit();
    }
    if (session) session->Feed(frames, input);
    auto now = Clock::now();
    double elapsed = std::chrono::duration<double>(now - last).count();
    input.Update(float(runtime.VirtualClock() ? Runtime::kVirtualFrameTime : elapsed));
    {
      // With STREVO_PASS_TIMES set, a window's passes are timed inside this one; the rest of
      // it is the game's update.
      std::optional<frame_passes::Scope> pass;
      if (window) pass.emplace("frame");
      runtime.Frame(elapsed);
    }
    last = now;
    if (window) {
      {
        frame_passes::Scope pass("swap");
        window->Present();
      }
      frame_passes::EndFrame();
      report.Frame(std::chrono::duration<double>(Clock::now() - now).count());
      long_frame_watch::FrameEnd(std::chrono::duration<double>(Clock::now() - loop_start).count());
      // A window whose swap does not wait for the display (no vsync, a virtual display) would
      // spin through frames as fast as the processor goes: hold it to 60 frames a second, or
      // 30 when the player limits the frame rate. Headless runs keep their full speed, and so
      // does a measured run (--uncapped, --runner performance), which counts what a frame costs.
      if (!cl.uncapped) {
        auto period = std::chrono::microseconds(Options::FramerateIsLimited() ? 33333 : 16667);
        std::this_thread::sleep_until(now + period);
      }
    }
    StartupTiming::AfterFrame();
    ++frames;
    if (cl.frames && frames >= *cl.frames) break;
    if (session && session->Over(frames)) break;
    if (cl.test && (!tests || tests->Finished())) break;
  }
  long_frame_watch::Stop();
  // A run that ends by its frame count or its scenarios quits like one the player ended: the
  // quit-time save runs.
  runtime.Quit();
  PlayerPrefs::Flush(std::chrono::seconds(5));
  int status = 0;
  if (cl.test) status = tests ? AutomationRunner::ExitStatus(*tests) : 1;
  if (session) status = session->Finish(frames);
  if (cl.screenshot) {
    std::string error;
    if (!Renderer::SaveScreenshot(*cl.screenshot, cl.width, cl.height, &error)) {
      Fail(error);
      status = 1;
    }
  }
  if (ui && !ui->Fonts().Atlas().SaveCache())
    Log::ReleaseInfo("The glyph cache could not be written; the glyphs are made again next time");
  // Every run, windowed or headless, lets its world go as a scenario run does, while the
  // window and the renderer still stand: services holding each other are freed, and a leak
  // check at exit sees only real leaks.
  DependencyInjector::ClearCache();
  Renderer::Stop();
  CanvasInputModule::SetDefaultInput(nullptr);
  Log::ReleaseInfo("Strevo stopped");
  return status;
}
