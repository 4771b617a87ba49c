// Sharing a picture of the car: the picture is written to the cache and handed to the share
// sheet; where there is none (the desktop) the caller hears so and the player is told. In the
// garage the share button shows only where a share sheet exists, locks the input while the
// picture is made and handed over, and comes back half a second later.
#include "cars/screenshot_root.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "career/offline_lobby_fixture.h"
#include "cars/garage/car_preview.h"
#include "cars/garage/garage_screen.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/runtime/scene_object.h"
#include "platform/services/share_sheet.h"
#include "render/screenshot_renderer.h"
#include "ui/screens/ui_manager.h"
#include "ui/widgets/chain.h"

namespace {

// A share sheet that opens for every file and remembers them.
class OpeningShareSheet : public platform::ShareSheet {
 public:
  explicit OpeningShareSheet(std::vector<std::string>* files) : files_(files) {}
  bool Available() override { return true; }
  void ShareFile(const std::string& path, std::function<void(bool)> done) override {
    files_->push_back(path);
    done(true);
  }

 private:
  std::vector<std::string>* files_;
};

class SharePictureTest : public career_testing::OfflineLobbyTest {
 protected:
  void TearDown() override {
    platform::Installed<platform::ShareSheet>::Install(nullptr);
    OfflineLobbyTest::TearDown();
  }
  GarageScreen* OpenGarage() {
    Ui().LoadScene(SceneName::Garage, &GarageScreen::StaticType(), {}, false, {});
    GarageScreen* garage = nullptr;
    EXPECT_TRUE(Until([&] {
      garage = Ui().GetScreen<GarageScreen>();
      return garage && garage->Shown() && !garage->Loading() && Ui().IsInputEnabled();
    }));
    return garage;
  }
  static std::uintmax_t SizeOf(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
  }
  struct Answers {
    int shared = 0;
    std::vector<std::string> failures;
  };
  void Share(const ScreenshotRoot::Png& png, Answers& answers) {
    ScreenshotRoot::ShareSreenShot(png, {{ui::ChainAnchor(), [&answers] { ++answers.shared; }}},
                                   {{ui::ChainAnchor(), [&answers](const std::string& why) {
                                       answers.failures.push_back(why);
                                     }}});
  }
};

TEST_F(SharePictureTest, ThePictureIsSavedOverTheLastOneAndTheDesktopSaysItCannotShare) {
  Answers answers;
  Share(ScreenshotRoot::Png(120, 7), answers);
  EXPECT_EQ(answers.shared, 0);
  ASSERT_EQ(answers.failures.size(), 1u);
  EXPECT_EQ(answers.failures[0], "this device has no share sheet");
  EXPECT_EQ(SizeOf(ScreenshotRoot::SharePath()), 120u);
  EXPECT_EQ(std::filesystem::path(ScreenshotRoot::SharePath()).filename(), "Shot.png");
  // A second share replaces the first picture.
  Share(ScreenshotRoot::Png(64, 9), answers);
  EXPECT_EQ(SizeOf(ScreenshotRoot::SharePath()), 64u);
  // No picture: nothing is written or offered.
  Share({}, answers);
  ASSERT_EQ(answers.failures.size(), 3u);
  EXPECT_EQ(answers.failures[2], "no picture was taken");
  EXPECT_EQ(SizeOf(ScreenshotRoot::SharePath()), 64u);

  std::vector<std::string> offered;
  platform::Installed<platform::ShareSheet>::Install(std::make_unique<OpeningShareSheet>(&offered));
  Share(ScreenshotRoot::Png(32, 1), answers);
  EXPECT_EQ(answers.shared, 1);
  EXPECT_EQ(answers.failures.size(), 3u);
  EXPECT_EQ(offered, std::vector<std::string>{ScreenshotRoot::SharePath()});
}

TEST_F(SharePictureTest, TheGarageSharesOnlyWithAShareSheetAndGivesTheInputBackAfterwards) {
  GarageScreen* garage = OpenGarage();
  ASSERT_NE(garage, nullptr);
  CarPreview* preview = garage->carPreview.get();
  ASSERT_NE(preview, nullptr);
  SceneObject* button = preview->shareButtonGO.get();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->ActiveSelf());  // the desktop has no share sheet

  std::vector<std::string> offered;
  platform::Installed<platform::ShareSheet>::Install(std::make_unique<OpeningShareSheet>(&offered));
  // The preview sets itself up again for the next car it shows.
  preview->Init();
  ASSERT_TRUE(button->ActiveInHierarchy());
  // With a GL context, a screen to draw the picture at.
  const bool drawn = Renderer::PrepareContext();
  if (drawn) RenderTexture::SetScreen(0, 640, 360);
  Frames(20);
  Click(button);
  EXPECT_TRUE(preview->ScreenshotInProgress());
  EXPECT_FALSE(button->ActiveSelf());
  EXPECT_FALSE(Ui().IsInputEnabled());
  ASSERT_TRUE(Until([&] { return !preview->ScreenshotInProgress(); }));
  EXPECT_TRUE(Ui().IsInputEnabled());
  EXPECT_TRUE(button->ActiveSelf());
  if (drawn) {
    // Drawn: the picture went to the share sheet.
    EXPECT_EQ(offered, std::vector<std::string>{ScreenshotRoot::SharePath()});
    EXPECT_GT(SizeOf(ScreenshotRoot::SharePath()), 1000u);
    std::error_code error;  // kept beside the build for a look
    std::filesystem::copy_file(ScreenshotRoot::SharePath(),
                               std::string(STREVO_BINARY_DIR) + "/share_garage.png",
                               std::filesystem::copy_options::overwrite_existing, error);
  }

  // While the renderer is busy with another picture, the share ends at once instead of waiting
  // for an answer that never comes.
  auto renderer = DependencyInjector::Resolve<ScreenshotRenderer>();
  renderer->MakeScreenshot(nullptr, nullptr, {}, {});
  ASSERT_TRUE(renderer->InProcess());
  const size_t before = offered.size();
  preview->OnSharePressed();
  ASSERT_TRUE(Until([&] { return !preview->ScreenshotInProgress() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(offered.size(), before);
  if (drawn) Renderer::Stop();
}

}  // namespace
