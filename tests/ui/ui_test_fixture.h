// A UI root on a headless runtime with real input: screens are test classes whose templates
// live in a temporary assets folder beside the game's own UI templates and texts.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/device/application_utils.h"
#include "core/injector.h"
#include "engine/input/input.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_resources.h"
#include "engine/ui/ui_software_raster.h"
#include "platform/data_folders.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "support/sdl_events.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/ticker.h"

namespace ui::testing {

inline InputBindings PadBindings() {
  InputBindings b = InputBindings::Load(SourceDir() + "/assets/input/bindings.yaml");
  return b;
}

class UiScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    // Services an earlier test resolved hold on to that test's runtime and its objects.
    DependencyInjector::ClearCache();
    root_ = fs::temp_directory_path() /
            ("strevo_ui_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "test");
    fs::create_directories(root_ / "scenes");
    fs::create_directory_symlink(SourceDir() + "/assets/ui", root_ / "ui");
    // Copied, not linked: listing a linked folder would name files by their real place.
    fs::copy(SourceDir() + "/assets/texts", root_ / "texts", fs::copy_options::recursive);
    // The index of screen templates lists real folders only: the game's own screens under
    // ui/ join the test's.
    for (const auto& entry : fs::directory_iterator(SourceDir() + "/assets/ui")) {
      const std::string file = entry.path().filename().string();
      if (file.starts_with("Screen-") && file.ends_with(".yaml"))
        fs::copy_file(entry.path(), root_ / "test" / file);
    }
    for (const char* scene : {"Lobby", "Garage", "Shop", "Empty"}) {
      Write(std::string("scenes/") + scene + ".yaml", "children:\n  - name: World\n");
    }
    previousRoot_ = Resources::Root();
    Resources::SetRoot(root_);
    Resources::ClearCache();
    Resources::InstallSceneBuilder(runtime_);
    // A fresh run: a quit that an earlier test's runtime began stops no singleton here.
    ApplicationUtils::Attach(runtime_);
    Localization::Reset();
    Localization::SetGamepadForTests(false);
    Localization::SetLanguage(Language::English);
    resources_ = std::make_unique<UiResources>(
        ReadFile(SourceDir() + "/assets/ui/theme.yaml"), "ui/theme.yaml",
        std::vector<std::string>{"/usr/share/fonts/truetype"});
    // Sprites by path come from the assets, as in the game.
    resources_->Pictures().SetFileReader(&UiResources::ReadAssetPicture);
    runtime_.SetVirtualClock(true);
    input_ = std::make_unique<Input>(PadBindings());
    input_->SetScreenSize(1280, 720);
    CanvasInputModule::SetDefaultInput(input_.get());
    // A fresh root of local state: nothing is read from or written to the player's files;
    // the preferences that screens' services read live in the test's own folder.
    fs::create_directories(root_ / "data/cache");
    platform::SetCurrentFolders({root_ / "data", root_ / "data/cache"});
    DependencyInjector::ReplaceComponent<Settings>(New<Settings>());
  }

  // Copies the game's assets folder `folder` into the test's assets. Copied, not linked:
  // listing a linked folder would name its screens by their real place.
  void CopyGameFolder(const std::string& folder) {
    std::filesystem::copy(SourceDir() + "/assets/" + folder, root_ / folder,
                          std::filesystem::copy_options::recursive);
  }

  void TearDown() override {
    if (ui_) ui_->ClearOnlyForTests();
    ui_ = nullptr;
    runtime_.Frame();
    DependencyInjector::ClearCache();
    CanvasInputModule::SetDefaultInput(nullptr);
    UIManager::SetPreventBlockInput(false);
    Localization::Reset();
    Localization::SetGamepadForTests(std::nullopt);
    // The folder goes next: later tests read the assets from where they were before.
    Resources::SetRoot(previousRoot_);
    Resources::ClearCache();
    // Saves still being written into the data folder finish before it goes.
    Settings::Loader().Drain(std::chrono::seconds(5));
    std::filesystem::remove_all(root_);
  }

  void Write(const std::string& path, const std::string& text) {
    std::ofstream(root_ / path) << text;
  }

  // Builds the UI root; screen templates must be written before.
  UIManager& Ui() {
    if (!ui_) {
      ui_ = DependencyInjector::Resolve<UIManager>();
      ui_->Init();
      ui_->Canvas()->SetScreen({1280, 720});
    }
    return *ui_;
  }

  // Shows the UI root's banner with `header` over `message`, staying far longer than a test
  // runs unless input closes it; null when the root has no banner.
  Ticker* ShowStayingTicker(const std::string& header, const std::string& message) {
    Ticker* ticker = Ui().GetTicker();
    if (!ticker) return nullptr;
    ticker->idleDuration = 600;
    ticker->Show(TickerConfigBuilder().AddHeader(header).AddMessage(message).Config());
    return ticker;
  }

  // One frame with these events.
  void Frame(std::initializer_list<SDL_Event> events = {}) {
    input_->BeginFrame();
    for (const SDL_Event& e : events) input_->HandleEvent(e);
    input_->Update(1 / 60.0f);
    runtime_.Frame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Runs frames until `done` (at most ten seconds of virtual time).
  bool Until(const std::function<bool()>& done) {
    for (int i = 0; i < 600; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  // The screen of type T once it is shown and the input is on, or null when it never was.
  template <class T>
  T* WaitShown() {
    T* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<T>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    }));
    return screen;
  }

  static SDL_Event Key(SDL_Scancode code, SDL_Keycode sym, bool down) {
    return testing_support::KeyEvent(down ? SDL_KEYDOWN : SDL_KEYUP, code, sym);
  }
  void Tap(SDL_Scancode code, SDL_Keycode sym) {
    Frame({Key(code, sym, true)});
    Frame({Key(code, sym, false)});
  }
  void Escape() { Tap(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE); }

  static SDL_Event Mouse(Uint32 type, glm::vec2 at) {
    return testing_support::MouseEvent(type, at);
  }
  static SDL_Event Wheel(int notches) { return testing_support::WheelEvent(notches); }
  static SDL_Event Finger(Uint32 type, glm::vec2 at) {
    return testing_support::FingerEvent(type, at);
  }
  // The middle of an element, in pixels.
  glm::vec2 CentreOf(SceneObject* o) {
    UiCanvas* c = Ui().Canvas();
    c->Rebuild();
    return o->GetComponent<UiRect>()->WorldRect().Center() * c->Scale();
  }
  void Click(SceneObject* o) {
    glm::vec2 at = CentreOf(o);
    Frame({Mouse(SDL_MOUSEMOTION, at), Mouse(SDL_MOUSEBUTTONDOWN, at)});
    Frame({Mouse(SDL_MOUSEBUTTONUP, at)});
  }
  void Touch(SceneObject* o) {
    glm::vec2 at = CentreOf(o);
    Frame({Finger(SDL_FINGERDOWN, at)});
    Frame({Finger(SDL_FINGERUP, at)});
  }

  Image Render() {
    UiCanvas* c = Ui().Canvas();
    c->Rebuild();
    Image img;
    img.Resize(c->ScreenPixels().x, c->ScreenPixels().y, 0x0F1233FF);
    RasteriseDrawList(c->DrawList(), resources_->Fonts().Atlas(), resources_->Pictures(), img);
    return img;
  }

  std::filesystem::path root_;
  std::filesystem::path previousRoot_;
  Runtime runtime_;
  std::unique_ptr<UiResources> resources_;
  std::unique_ptr<Input> input_;
  Ptr<UIManager> ui_;
};

}  // namespace ui::testing
