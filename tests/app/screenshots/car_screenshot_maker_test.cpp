// The developer's car pictures: how shots are named, how a car is dressed for them, which cars
// an all-cars run takes, and a run that builds a car and writes its pictures.
#include "app/screenshots/car_screenshot_maker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>

#include "core/extensions/base_types_extensions.h"
#include "customization/customization_manager.h"
#include "engine/render/camera.h"
#include "engine/runtime/scene_object.h"
#include "platform/temp_folder.h"
#include "player/player_cars.h"
#include "player/settings.h"
#include "support/game_assets_world.h"
#include "wire/CarPart.h"
#include "wire/CarPartInfo.h"
#include "wire/Customization.h"
#include "wire/CustomizationAsset.h"
#include "wire/Rims.h"

namespace {

class CarScreenshotMakerTest : public testing_support::GameAssetsSceneTest {
 protected:
  void SetUp() override {
    GameAssetsSceneTest::SetUp();
    stage_ = SceneObject::Create("Stage");
    maker_ = stage_->AddComponent<CarScreenshotMaker>().get();
    DependencyInjector::InjectObject(*maker_);
  }
  void TearDown() override {
    Destroy(stage_.get());
    stage_ = nullptr;
    runtime.Frame();
    GameAssetsSceneTest::TearDown();
  }
  CarScreenshotMaker::CarDesc Desc(const std::string& asset) {
    CarScreenshotMaker::CarDesc d;
    d.testCar.assetName = asset;
    return d;
  }
  Ptr<SceneObject> stage_;
  CarScreenshotMaker* maker_ = nullptr;
};

TEST(ScreenshotNamesTest, TimesAndFilesAreNamedAsTheToolsWriteThem) {
  const char* before = std::getenv("TZ");
  const std::string saved = before ? before : "";
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(ScreenshotMaker::LocalTimeText(1709388309000), "2024-03-02_14.05.09");
  EXPECT_EQ(ScreenshotMaker::LocalTimeText(1709370309000), "2024-03-02_9.05.09");
  if (before)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
  EXPECT_EQ(ScreenshotMaker::ShotFileName("2024-03-02_14.05.09", "bmw_m4_tec5", "Front"),
            "2024-03-02_14.05.09_bmw_m4_tec5_Front");
}

TEST_F(CarScreenshotMakerTest, ABatchIsNamedByItsCarsAndStopsGrowingPastSixtyCharacters) {
  std::vector<CarScreenshotMaker::CarDesc> descs{Desc("a"), Desc("b"), Desc("c")};
  std::vector<CarScreenshotMaker::CarDesc*> batch{&descs[0], &descs[1], &descs[2]};
  EXPECT_EQ(maker_->ShotName(batch), "a+b+c");
  EXPECT_EQ(maker_->ShotName({&descs[1]}), "b");
  const std::string longName(58, 'x');
  std::vector<CarScreenshotMaker::CarDesc> wide{Desc(longName), Desc("yy"), Desc("zz")};
  // 58 + "+" + "yy" is past 59 characters: "zz" is not appended and the "+" stays.
  EXPECT_EQ(maker_->ShotName({&wide[0], &wide[1], &wide[2]}), longName + "+yy+");
}

TEST_F(CarScreenshotMakerTest, TheTestColoursAndTheRimAreWrittenIntoThePlayersCar) {
  CarScreenshotMaker::CarDesc desc = Desc("alfa_gt_v6");
  desc.playerCar = car_;
  car_->SetCustomization(nullptr);
  desc.harlequin = true;
  desc.paintRim = true;
  desc.rimColor = {1, 0, 0, 1};
  desc.rim = New<wire::CustomizationAsset>();
  desc.rim->SetId(7);
  maker_->lowTireProfile = true;
  maker_->CustomizeCar(desc);
  const Ptr<wire::Customization>& c = car_->Customization();
  ASSERT_TRUE(c && c->Parts() && c->Rims());
  std::vector<wire::CarPart> order;
  for (const auto& [part, info] : *c->Parts()) order.push_back(part);
  using wire::CarPart;
  EXPECT_EQ(order, (std::vector<CarPart>{CarPart::DOORS, CarPart::FRONT_BUMPER, CarPart::HOOD,
                                         CarPart::MAIN, CarPart::MIRRORS, CarPart::REAR_BUMPER,
                                         CarPart::SPOILER, CarPart::TOP, CarPart::TRUNK}));
  EXPECT_EQ(c->Parts()->At(CarPart::HOOD)->Color(), BaseTypesExtensions::ColorToInt({0, 0, 1, 1}));
  EXPECT_EQ(c->Parts()->At(CarPart::HOOD)->FinishType(), wire::PaintFinishType::NORMAL);
  EXPECT_EQ(c->Rims()->RimsId(), 7);
  EXPECT_TRUE(c->Rims()->LowProfile());
  EXPECT_EQ(c->Rims()->Color(), BaseTypesExtensions::ColorToInt({1, 0, 0, 1}));
}

TEST_F(CarScreenshotMakerTest, AnAllCarsRunTakesEachCatalogueAssetOnce) {
  std::vector<CarScreenshotMaker::CarDesc> descs = maker_->GetCarsDescFromSettings();
  ASSERT_FALSE(descs.empty());
  std::set<std::string> assets;
  for (const auto& d : descs) {
    EXPECT_TRUE(d.isEnabled);
    EXPECT_TRUE(assets.insert(d.testCar.assetName).second) << d.testCar.assetName;
  }
  for (const Ptr<Cars::Car>& car : settings_->Cars()->All())
    EXPECT_TRUE(assets.count(car->AssetName())) << car->AssetName();
}

// Each car alone on its first rim, shot by one camera: the picture lands in its own folder under
// the working directory, named by the time, the car, its rim and the camera.
TEST_F(CarScreenshotMakerTest, ASingleRunBuildsTheCarShootsItAndTakesItAwayAgain) {
  // A folder of its own: another run of the tests may be shooting at the same time.
  const testing_support::TempFolder own;
  const std::filesystem::path& root = own.path();
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(root);
  Ptr<SceneObject> eye = SceneObject::Create("Side", stage_.get());
  eye->AddComponent<Camera>();
  eye->SetPosition({0, 1.2f, -9.5f});
  maker_->singly = true;
  maker_->cars = {Desc("alfa_gt_v6"), Desc("tank2")};
  maker_->cameras = {ScreenshotMaker::CameraDesc{"Side", 320, 180, {}}};
  // Its run starts with the next frame, as in a scene.
  for (int i = 0; i < 200 && !maker_->Finished(); ++i) runtime.Frame();
  std::filesystem::current_path(cwd);
  ASSERT_TRUE(maker_->Finished());
  runtime.Frame();
  for (const Ptr<SceneObject>& root : runtime.ActiveScene()->Roots())
    EXPECT_TRUE(!root || root->GetComponentsInChildren<CarGarageScreenshot>(true).empty());
  if (maker_->Written().empty()) GTEST_SKIP() << "no GL context";
  // The tank is not built, but its shot is taken and named after it all the same.
  ASSERT_EQ(maker_->Written().size(), 2u);
  EXPECT_NE(maker_->Written().back().find("Screenshots/tank2"), std::string::npos);
  const std::filesystem::path file = maker_->Written().front();
  EXPECT_TRUE(std::filesystem::exists(root / file)) << file;
  EXPECT_EQ(file.parent_path().parent_path(), "Screenshots");
  const std::string folder = file.parent_path().filename().string();
  EXPECT_EQ(folder.rfind("alfa_gt_v6", 0), 0u) << folder;
  EXPECT_NE(file.filename().string().find("_" + folder + "_Side.png"), std::string::npos) << file;
}

}  // namespace
