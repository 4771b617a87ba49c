/*
 * Runs the car asset manager against real files, checking how picture paths are built, when a file
 * on disk is accepted, what clearing removes, and what stands in for a car that cannot be found.
 * The path tests need no world. The others share a fixture that supplies a car, the settings and
 * the manager, and they plant raw picture files at the paths the manager itself computes. Each
 * fallback is checked by comparing its result with that of the call it should fall back to.
 */
#include "cars/car_asset_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "car_scene/looks/car_model.h"
#include "car_scene/physics/car_physics_template.h"
#include "content/cars/car_generator.h"
#include "core/injector.h"
#include "customization/car_customization_data.h"
#include "engine/render/texture.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/resources.h"
#include "offline/offline_world_fixture.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "support/game_assets_world.h"
#include "wire/Car.h"
#include "wire/CarCustomBuild.h"
#include "wire/Customization.h"
#include "wire/Customizations.h"

namespace {

// Creates missing parent folders and replaces earlier content, so one path can be rewritten with
// different sizes. A count of 0 leaves an empty file. The stream closes on return, so the manager
// then reads a finished file.
void WriteBytes(const std::string& path, size_t count, uint8_t value) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  std::vector<char> bytes(count, static_cast<char>(value));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Raw pictures are four bytes per pixel with no header, so this exact size is what makes a file
// whole. The cast on the first factor makes the whole product size_t.
constexpr size_t kThumbnailBytes = size_t{CarAssetManager::WIDTH} * CarAssetManager::HEIGHT * 4;

class CarAssetManagerTest : public testing_support::GameAssetsWorldTest {
 protected:
  void SetUp() override {
    GameAssetsWorldTest::SetUp();
    // The base set-up has to run first, since the manager is then resolved from the injector.
    assets_ = DependencyInjector::Resolve<CarAssetManager>();
  }
  // Passing false selects the raw ".bytes" form, the one the thumbnail tests read back.
  std::string ThumbnailOf(const std::string& name) {
    return CarAssetManager::ThumbnailFilePath(CarAssetManager::AppThumbhailsPath(), name, false);
  }
  Ptr<CarAssetManager> assets_;
};

TEST(CarAssetPathsTest, FileNamesLoseSlashesAndPathsDoubleSlashes) {
  struct Case {
    std::string folder, name;
    bool png;
    std::string path;
  };
  // The folder may or may not end in a slash; the result has exactly one before the name. Slashes
  // inside a name are dropped, not turned into folders: "a/b/c" becomes "abc", while "/c//x/" with
  // "/n/" becomes "/c/x/n".
  const std::vector<Case> cases = {
      {"/c/CarThumbnails/", "1234", false, "/c/CarThumbnails/1234.bytes"},
      {"/c/CarThumbnails", "a/b/c", true, "/c/CarThumbnails/abc.png"},
      {"/c//x/", "/n/", false, "/c/x/n.bytes"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CarAssetManager::ThumbnailFilePath(c.folder, c.name, c.png), c.path) << c.name;
  // The two ids are joined with no separator: 7 and 1234 give "71234".
  EXPECT_EQ(CarAssetManager::GarageButtonFileName(7, 1234), "garageButton71234");
}

TEST(CarAssetPathsTest, VariantAssetNamesAreBareForTheStockVariant) {
  EXPECT_EQ(CarAssetManager::VariantAssetName("gt", wire::CustomizationVariant::S), "gt");
  EXPECT_EQ(CarAssetManager::VariantAssetName("gt", wire::CustomizationVariant::B), "gt_b");
  auto record = New<wire::Car>();
  record->SetAssetName("gt");
  auto catalogue = New<wire::Customizations>();
  // The record's only stock paint variant, C, is what adds "_c" to the asset name below.
  catalogue->SetStockPaintVariants(New<List<wire::CustomizationVariant>>(
      std::vector<wire::CustomizationVariant>{wire::CustomizationVariant::C}));
  record->SetCustomizations(catalogue);
  EXPECT_EQ(CarAssetManager::AdditionalAssetName(Cars::Car(record)), "gt_c");
}

TEST_F(CarAssetManagerTest, RenderedThumbnailIsReadOnlyWhenWhole) {
  ASSERT_TRUE(car_);
  const std::string path = ThumbnailOf(std::to_string(car_->Id()));
  Ptr<Texture2D> unknown = assets_->GetUnknownThumbnail();
  EXPECT_NE(unknown, Texture2D::Grey()) << "the unknown-car picture ships with the game";

  // No file, an empty, a truncated and an oversized file all fall back to the built-in picture.
  EXPECT_EQ(assets_->GetCarThumbnail(car_), assets_->GetCarThumbnail(car_->StockCar()));
  // The sizes include one byte too few and one pixel too many, so a mere minimum or maximum check
  // would not pass: the length must match exactly.
  for (size_t size : {size_t{0}, kThumbnailBytes - 1, size_t{100}, kThumbnailBytes + 4}) {
    WriteBytes(path, size, 7);
    EXPECT_FALSE(
        CarAssetManager::ReadRawTexture(path, CarAssetManager::WIDTH, CarAssetManager::HEIGHT))
        << size;
    EXPECT_EQ(assets_->GetCarThumbnail(car_), assets_->GetCarThumbnail(car_->StockCar())) << size;
    EXPECT_FALSE(assets_->IsCarThumbnailsExists(std::to_string(car_->Id())))
        << size << ": a damaged picture is drawn anew";
  }

  // The same path has just failed four times, so this also shows that a failed read is not
  // remembered once a whole file arrives.
  WriteBytes(path, kThumbnailBytes, 200);
  Ptr<Texture2D> rendered = assets_->GetCarThumbnail(car_);
  ASSERT_TRUE(rendered);
  EXPECT_EQ(rendered->Width(), CarAssetManager::WIDTH);
  EXPECT_EQ(rendered->Height(), CarAssetManager::HEIGHT);
  // Every byte holds 200, so the choice of pixel and channel does not matter, and row order is not
  // tested here.
  EXPECT_EQ(rendered->GetPixel(5, 5).r, 200);
  EXPECT_TRUE(assets_->IsCarThumbnailsExists(std::to_string(car_->Id())));
}

TEST_F(CarAssetManagerTest, CustomBuildThumbnailFallsBackToItsCar) {
  auto build = New<wire::CarCustomBuild>();
  build->SetId("build/7");
  Ptr<Cars::Car> stock = car_->StockCar();
  // No file exists for the build yet, so the result is the picture of the car passed with it.
  EXPECT_EQ(assets_->GetCarThumbnail(stock, build), assets_->GetCarThumbnail(stock));
  // The id "build/7" loses its slash in the file name, hence "build7".
  WriteBytes(ThumbnailOf("build7"), kThumbnailBytes, 9);
  EXPECT_EQ(assets_->GetCarThumbnail(stock, build)->GetPixel(0, 0).g, 9);
  EXPECT_EQ(assets_->GetCarThumbnail(Ptr<Cars::Car>()), assets_->GetUnknownThumbnail());
  EXPECT_FALSE(assets_->IsCarThumbnailsExists("no_such_car"));
}

TEST_F(CarAssetManagerTest, ClearingAThumbnailAlsoClearsEveryGarageBackground) {
  const std::string portraits = CarAssetManager::AppPortretsPath();
  const std::string mine = CarAssetManager::ThumbnailFilePath(
      portraits, CarAssetManager::GarageButtonFileName(settings_->Profile()->Id(), car_->Id()),
      false);
  // A second button file under a fixed name shows that clearing goes through the folder, not just
  // the current profile and car.
  const std::string other = CarAssetManager::ThumbnailFilePath(portraits, "garageButton15", false);
  const size_t buttonBytes =
      size_t{CarAssetManager::GARAGE_BUTTON_SIZE} * CarAssetManager::GARAGE_BUTTON_SIZE * 4;
  WriteBytes(mine, buttonBytes, 3);
  WriteBytes(other, buttonBytes, 3);
  Ptr<Texture2D> background = assets_->GetGarageButtonBackground();
  ASSERT_TRUE(background);
  EXPECT_EQ(background->Width(), CarAssetManager::GARAGE_BUTTON_SIZE);

  // A car without a thumbnail file still clears the backgrounds.
  assets_->ClearThumbnail(car_->Id());
  EXPECT_FALSE(std::filesystem::exists(mine));
  EXPECT_FALSE(std::filesystem::exists(other));
  // The background was loaded before the clear, so a copy kept in memory must not be returned
  // either.
  EXPECT_FALSE(assets_->GetGarageButtonBackground());

  const std::string thumbnail = ThumbnailOf(std::to_string(car_->Id()));
  const std::string otherThumbnail = ThumbnailOf("99");
  // Four bytes are no valid picture, but clearing removes the file without regard to its content.
  WriteBytes(thumbnail, 4, 1);
  WriteBytes(otherThumbnail, 4, 1);
  assets_->ClearThumbnail(car_->Id());
  EXPECT_FALSE(std::filesystem::exists(thumbnail));
  // Thumbnails are cleared by car id, unlike the backgrounds, which all go together.
  EXPECT_TRUE(std::filesystem::exists(otherThumbnail));
  assets_->ClearGarageBackground();  // an empty or missing folder is fine
}

TEST_F(CarAssetManagerTest, UnknownCarsLoadTheDefaultCar) {
  std::vector<std::string> warnings;
  std::mutex lock;
  int observer = LogSink::AddObserver([&](LogLevel level, std::string_view text) {
    std::lock_guard guard(lock);
    if (level == LogLevel::Warning) warnings.emplace_back(text);
  });
  Ptr<CarModel> fallback = assets_->LoadCarPrefab("no_such_car");
  // The observer captures locals by reference, so it must be removed before they go out of scope.
  // Removing it here also keeps the later loads out of the count of one warning.
  LogSink::RemoveObserver(observer);
  EXPECT_TRUE(fallback);
  EXPECT_EQ(fallback, assets_->LoadCarPrefab(CarAssetManager::kDefaultCar));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Car no_such_car does not exists on client!"), std::string::npos);

  // Static, so the lambda can assign it without a capture.
  static Ptr<CarModel> async;
  Callback<Ptr<CarModel>> done;
  done += [](Ptr<CarModel> m) { async = m; };
  assets_->LoadCarPrefabAsync("no_such_car", done);
  // Checked straight after the call, so the callback must have run before the asynchronous load
  // returned.
  EXPECT_EQ(async, fallback);
  // Releases the model, which the static would otherwise hold until the process ends.
  async = nullptr;

  auto record = New<wire::Car>();
  record->SetAssetName("no_such_car");
  EXPECT_EQ(
      assets_->LoadPhysicsPrefab(Cars::Car(record)),
      Resources::Load<CarPhysicsTemplate>(std::string("Physics/") + CarAssetManager::kDefaultCar));

  std::vector<wire::CustomizationVariant> variants =
      assets_->GetPhysicsVariants(CarAssetManager::kDefaultCar);
  EXPECT_LE(variants.size(), 25u);
  EXPECT_NE(std::find(variants.begin(), variants.end(), wire::CustomizationVariant::S),
            variants.end());
  EXPECT_EQ(std::find(variants.begin(), variants.end(), wire::CustomizationVariant::Z),
            variants.end());
  // Unlike the loaders above, the variant query does not substitute the default car: an unknown
  // name gives an empty list.
  EXPECT_TRUE(assets_->GetPhysicsVariants("no_such_car").empty());
}

}  // namespace
