/*
 * Draws cars into pictures and checks what lands in the thumbnail cache, from shader keywords and
 * camera placement to the names the files are kept under. The fixture tests draw through the
 * renderer and read back through the asset manager, so both must agree on each picture's name.
 * Where drawing yields nothing they skip, and what stands before the skip holds without a GL
 * context too. The tests on names, keywords and geometry use no scene.
 */
#include "car_scene/looks/car_picture_renderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "car_scene/car_factory.h"
#include "car_scene/car_race.h"
#include "cars/car_asset_manager.h"
#include "cars/car_thumbnail_renderer.h"
#include "content/cars/car_generator.h"
#include "core/injector.h"
#include "customization/car_customization_data.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "offline/offline_world_fixture.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "support/game_assets_world.h"
#include "wire/Car.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarPartInfo.h"
#include "wire/Customization.h"
#include "wire/PlayerCar.h"

namespace {

using Stack = CarPictureRenderer::ShaderKeywordStack;

TEST(CarPictureKeywordsTest, PushedKeywordsComeBackAsTheyWere) {
  // The two keywords start in opposite states, so a pop that simply switched everything on, or
  // everything off, would fail one of the checks at the end.
  Shader::EnableKeyword("WRITE_BLOOM_ONLY");
  Shader::DisableKeyword("WRITE_BLOOM_AND_DEPTH");
  Stack::PushAndDisableShaderKeyword("WRITE_BLOOM_ONLY");
  Stack::PushAndDisableShaderKeyword("WRITE_BLOOM_AND_DEPTH");
  EXPECT_FALSE(Shader::IsKeywordEnabled("WRITE_BLOOM_ONLY"));
  // A keyword that is already pushed cannot be pushed again before its pop. A second push would
  // save the disabled state over the one to be restored.
  EXPECT_THROW(Stack::PushAndDisableShaderKeyword("WRITE_BLOOM_ONLY"), std::logic_error);
  // Switched on between push and pop: the pop has to bring back the saved off state, whatever
  // happened to the keyword meanwhile.
  Shader::EnableKeyword("WRITE_BLOOM_AND_DEPTH");
  Stack::PopShaderKeyword("WRITE_BLOOM_ONLY");
  Stack::PopShaderKeyword("WRITE_BLOOM_AND_DEPTH");
  // Popping a keyword that was never pushed must pass quietly, without throwing.
  Stack::PopShaderKeyword("NEVER_PUSHED");
  EXPECT_TRUE(Shader::IsKeywordEnabled("WRITE_BLOOM_ONLY"));
  EXPECT_FALSE(Shader::IsKeywordEnabled("WRITE_BLOOM_AND_DEPTH"));
  // Keyword state is static and outlives the test, so it is switched off again for the tests that
  // follow.
  Shader::DisableKeyword("WRITE_BLOOM_ONLY");
}

TEST(CarPictureGeometryTest, TheRigFitsTheCarAndTheWideModels) {
  const glm::vec3 rig(1, 2.4f, -8.4f);
  EXPECT_EQ(CarPictureRenderer::ThumbnailCameraPosition(rig, 4200, 1200), rig);
  // At half of both sizes the camera's height and distance halve, 2.4 to 1.2 and -8.4 to -4.2,
  // while the sideways 1 stays.
  EXPECT_EQ(CarPictureRenderer::ThumbnailCameraPosition(rig, 2100, 600), glm::vec3(1, 1.2f, -4.2f));
  struct Case {
    const char* name;
    float length, height;
  };
  // Three names ask for extra length, and only the first for extra height as well. The last
  // expects 1 and 1, the values of a model that needs no widening.
  for (const Case& c : {Case{"dodge_chargerrt_1970_v2", 1.1f, 1.5f}, Case{"tank2", 1.3f, 1},
                        Case{"renault_clio_x", 1.15f, 1}, Case{"alfa_gt_v6", 1, 1}}) {
    CarPictureRenderer::Widening w = CarPictureRenderer::WideningFor(c.name);
    EXPECT_FLOAT_EQ(w.length, c.length) << c.name;
    EXPECT_FLOAT_EQ(w.height, c.height) << c.name;
  }
}

using CarPictureRendererTest = testing_support::GameAssetsSceneTest;

// The default car rendered into the thumbnail cache and read back by the asset manager; the
// picture is kept as a PNG beside the build for a look.
TEST_F(CarPictureRendererTest, ThumbnailAndGarageButtonAreRenderedOnce) {
  auto factory = DependencyInjector::Resolve<CarFactory>();
  Ptr<CarDragRace> car = factory->Car()->For(car_)->Create<CarDragRace>();
  Ptr<SceneObject> eye = SceneObject::Create("ThumbnailCamera");
  Ptr<Camera> camera = eye->AddComponent<Camera>();
  camera->fieldOfView = 24;
  // Alpha 0 in the clear colour leaves the ground around the car transparent.
  camera->backgroundColor = {0, 0, 0, 0};
  const glm::vec3 target = car->GameObject()->Position() + glm::vec3(0, 0.6f, 0);
  const glm::vec3 rig = target + glm::vec3(-7.5f, 1.8f, 6.0f);
  eye->SetPosition(rig);
  // The view direction runs from the rig to a point 0.6 above the car's origin, (7.5, -1.8, -6)
  // before scaling. It must have unit length to give a valid rotation.
  eye->SetRotation(glm::quatLookAtLH(glm::normalize(target - rig), glm::vec3(0, 1, 0)));
  runtime.Frame();

  auto pictures = DependencyInjector::Resolve<CarPictureRenderer>();
  auto assets = DependencyInjector::Resolve<CarAssetManager>();
  // Static, because the handler below captures nothing; reset by hand, because a static keeps its
  // count if the test is repeated in one process.
  static int rendered;
  rendered = 0;
  pictures->OnCarRendered += [] { ++rendered; };
  const std::string name = std::to_string(car_->Id());
  bool saved = pictures->RenderAndSaveThumbnail(name, 4200, 1200, *camera);
  // Checked ahead of the skip: the event is raised once even when no picture could be saved.
  EXPECT_EQ(rendered, 1);
  // GTEST_SKIP returns from the test, so everything below can count on a drawn picture.
  if (!saved) GTEST_SKIP() << "no GL context";
  EXPECT_EQ(eye->Position(), rig) << "the camera goes back where the scene put it";
  EXPECT_TRUE(assets->IsCarThumbnailsExists(name));
  Ptr<Texture2D> thumbnail = assets->GetCarThumbnail(car_);
  ASSERT_EQ(thumbnail->Width(), CarAssetManager::WIDTH);
  // One pixel from the car and one from the corner. The first must be covered and the two must
  // differ in brightness, so neither an empty picture nor a flat fill passes.
  Color32 middle = thumbnail->GetPixel(512, 220), corner = thumbnail->GetPixel(3, 3);
  EXPECT_GT(middle.a, 0);
  EXPECT_NE(middle.r + middle.g + middle.b, corner.r + corner.g + corner.b);
  pictures->RenderAndSaveThumbnail(std::string(STREVO_BINARY_DIR), "car_thumbnail", 4200, 1200,
                                   *camera, true);

  ASSERT_TRUE(pictures->RenderAndSaveGarageButtonBackground(*camera));
  Ptr<Texture2D> button = assets->GetGarageButtonBackground();
  ASSERT_TRUE(button);
  EXPECT_EQ(button->Width(), CarAssetManager::GARAGE_BUTTON_SIZE);
  // A stale picture is never replaced.
  const std::string path = CarAssetManager::ThumbnailFilePath(
      CarAssetManager::AppPortretsPath(),
      CarAssetManager::GarageButtonFileName(settings_->Profile()->Id(), car_->Id()), false);
  // This overload throws when the file does not exist, so it also proves that the button was saved
  // under exactly this path.
  auto written = std::filesystem::last_write_time(path);
  // The second call still reports success though it leaves the file alone: true means that a
  // picture is there, not that one was just drawn.
  ASSERT_TRUE(pictures->RenderAndSaveGarageButtonBackground(*camera));
  EXPECT_EQ(std::filesystem::last_write_time(path), written);
  Destroy(car->GameObject());
}

// A catalogue car without a built-in picture is drawn from its model, kept in the cache and
// read from there next time; headless runs do not draw one on their own.
TEST_F(CarPictureRendererTest, CatalogueCarsArePicturedFromTheirModels) {
  auto pictures = DependencyInjector::Resolve<CarPictureRenderer>();
  auto assets = DependencyInjector::Resolve<CarAssetManager>();
  ASSERT_TRUE(car_->StockCar());
  const Cars::Car& stock = *car_->StockCar();
  EXPECT_FALSE(assets->GetModelThumbnail(stock));  // headless: nothing drawn on its own
  // A missing car gives an empty result instead of a crash, with or without a GL context.
  EXPECT_FALSE(pictures->RenderModelThumbnail(nullptr, "x"));
  // Stored under the name the asset manager works out for itself. The lookup that found nothing
  // above must find it below, so the earlier miss may not be remembered.
  Ptr<Texture2D> picture =
      pictures->RenderModelThumbnail(car_->StockCar(), CarAssetManager::ModelThumbnailName(stock));
  if (!picture) GTEST_SKIP() << "no GL context";
  // The car fills the middle; the ground around it stays transparent.
  constexpr int w = CarAssetManager::MODEL_WIDTH, h = CarAssetManager::MODEL_HEIGHT;
  // The middle must be almost opaque, above 200 of 255. The two probes after it sit four pixels in
  // from opposite corners and must be fully clear.
  EXPECT_GT(picture->GetPixel(w / 2, h / 2).a, 200);
  EXPECT_EQ(picture->GetPixel(4, 4).a, 0);
  EXPECT_EQ(picture->GetPixel(w - 5, h - 5).a, 0);
  Ptr<Texture2D> cached = assets->GetModelThumbnail(stock);
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->Width(), w);
  // Compares the pointers: the lookup must hand out something other than the shared texture for
  // unknown cars.
  EXPECT_EQ(assets->GetCarThumbnail(car_->StockCar()).get() == assets->GetUnknownThumbnail().get(),
            false);
  std::vector<uint8_t> png = picture->EncodeToPNG();
  const std::string file = std::string(STREVO_BINARY_DIR) + "/car_model_thumbnail.png";
  // The PNG is only for looking at, so a file that cannot be opened does not fail the test.
  if (FILE* out = std::fopen(file.c_str(), "wb")) {
    std::fwrite(png.data(), 1, png.size(), out);
    std::fclose(out);
  }
}

// A styled player car is not its catalogue picture: until the garage pictures it, it is drawn
// in its own paint and kept under its own name, which a new paint clears.
TEST_F(CarPictureRendererTest, AStyledCarIsPicturedInItsOwnPaintUntilItIsRestyled) {
  auto pictures = DependencyInjector::Resolve<CarPictureRenderer>();
  auto assets = DependencyInjector::Resolve<CarAssetManager>();
  EXPECT_FALSE(assets->GetStyledThumbnail(car_)) << "an unstyled car has its catalogue picture";
  // Painted green all over, as the styling paints a car.
  auto parts = New<Map<wire::CarPart, Ptr<wire::CarPartInfo>>>();
  // The overall entry and the single parts all get the paint, so no part listed here can keep its
  // stock colour.
  for (wire::CarPart part : {wire::CarPart::ALL, wire::CarPart::MAIN, wire::CarPart::DOORS,
                             wire::CarPart::HOOD, wire::CarPart::TRUNK, wire::CarPart::TOP,
                             wire::CarPart::FRONT_BUMPER, wire::CarPart::REAR_BUMPER}) {
    auto paint = New<wire::CarPartInfo>();
    // Red 0x10 is 16 and green 0xE0 is 224, so a pixel of the pure paint scores 208 in the green
    // measure below.
    paint->SetColor(0x10E020);
    paint->SetFinishType(wire::PaintFinishType::GLOSS);
    parts->Set(part, paint);
  }
  auto look = New<wire::Customization>();
  look->SetParts(parts);
  car_->Thrift()->SetCustomization(look);
  EXPECT_FALSE(assets->GetStyledThumbnail(car_)) << "headless: nothing drawn on its own";
  // The name is built from the car's id alone, so a repaint does not change it. That is why the
  // old picture has to be cleared before a new look can show.
  Ptr<Texture2D> styled =
      pictures->RenderPlayerCarThumbnail(car_, CarAssetManager::StyledThumbnailName(car_->Id()));
  if (!styled) GTEST_SKIP() << "no GL context";
  Ptr<Texture2D> stock = pictures->RenderModelThumbnail(car_->StockCar(), "");
  // An assertion rather than a skip: the styled picture was drawn, so a GL context is known to
  // exist.
  ASSERT_TRUE(stock);
  std::vector<uint8_t> png = styled->EncodeToPNG();
  const std::string file = std::string(STREVO_BINARY_DIR) + "/car_styled_thumbnail.png";
  if (FILE* out = std::fopen(file.c_str(), "wb")) {
    std::fwrite(png.data(), 1, png.size(), out);
    std::fclose(out);
  }

  // How much greener than red the car's own pixels are.
  auto green = [](const Texture2D& t) {
    double sum = 0;
    int n = 0;
    // Every fourth pixel in both directions is enough for an average and reads one pixel in
    // sixteen.
    for (int y = 0; y < t.Height(); y += 4)
      for (int x = 0; x < t.Width(); x += 4) {
        const Color32 c = t.GetPixel(x, y);
        // Leaves out the transparent ground and thin edges, which would pull the average towards
        // zero.
        if (c.a < 200) continue;
        sum += static_cast<int>(c.g) - static_cast<int>(c.r);
        ++n;
      }
    // Without a single counted pixel the division would be 0/0, so an empty picture scores 0.
    return n ? sum / n : 0.0;
  };
  // Measured against the same car in stock look, since glass and tyres stay in both averages. If
  // stock scores 5, the styled picture needs more than 25.
  EXPECT_GT(green(*styled), green(*stock) + 20) << "the picture wears the car's own paint";
  Ptr<Texture2D> shown = assets->FindCarThumbnail(car_);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->Width(), CarAssetManager::MODEL_WIDTH) << "read back from the cache";
  assets->ClearThumbnail(car_->Id());
  EXPECT_FALSE(assets->GetStyledThumbnail(car_)) << "a new paint is pictured anew";
}

// A car's picture is kept once per car and look: another default look is another picture.
TEST(CarThumbnailNamesTest, ModelPicturesAreNamedByCarAndLook) {
  auto record = New<wire::Car>();
  record->SetAssetName("gt");
  // The car reads through to this record: looks set on the record later must change the name
  // computed from the same car.
  Cars::Car car(record);
  const std::string plain = CarAssetManager::ModelThumbnailName(car);
  EXPECT_EQ(plain, "model_gt");
  auto look = New<wire::Customization>();
  look->SetStockPaintVariant(wire::CustomizationVariant::A);
  record->SetDefaultCustomization(look);
  const std::string painted = CarAssetManager::ModelThumbnailName(car);
  EXPECT_NE(painted, plain);
  // Searching backwards from position 0 can match only at the start, so this tests for the prefix.
  EXPECT_EQ(painted.rfind("model_gt_", 0), 0u);
  auto other = New<wire::Customization>();
  other->SetStockPaintVariant(wire::CustomizationVariant::B);
  record->SetDefaultCustomization(other);
  // The two looks differ in nothing but the stock paint variant, so the variant itself has to
  // enter the name.
  EXPECT_NE(CarAssetManager::ModelThumbnailName(car), painted);
}

TEST(CarThumbnailNamesTest, AtelierCarsByAssetNameAndBuildsById) {
  auto record = New<wire::Car>();
  record->SetAssetName("gt");
  auto build = New<wire::CarCustomBuild>();
  build->SetId("b12");
  Cars::Car stock(record);
  // A stock car without a build has no file name of its own.
  EXPECT_EQ(CarThumbnailRenderer::GetFileName(stock, nullptr), "");
  EXPECT_EQ(CarThumbnailRenderer::GetFileName(stock, build), "b12");
  record->SetTuningAtelier(static_cast<wire::TuningAtelier>(1));
  // Once an atelier is set, the asset name wins even though a build is passed.
  EXPECT_EQ(CarThumbnailRenderer::GetFileName(stock, build), "gt");
}

// A plain stock car is not rendered, but the caller still hears back after two frame ends.
TEST_F(CarPictureRendererTest, StockCarThumbnailRoutineOnlyCallsBack) {
  Ptr<SceneObject> eye = SceneObject::Create("ThumbnailCamera");
  Ptr<Camera> camera = eye->AddComponent<Camera>();
  static int done;
  done = 0;
  Callback<> onDone;
  onDone += [] { ++done; };
  camera->StartRoutine(CarThumbnailRenderer::Render(car_->StockCar(), nullptr, camera, onDone));
  // Starting the routine must not call back at once, nor may the first frame. After three frames
  // the count is exactly 1, so it does not repeat either.
  EXPECT_EQ(done, 0);
  runtime.Frame();
  EXPECT_EQ(done, 0);
  runtime.Frame();
  runtime.Frame();
  EXPECT_EQ(done, 1);
  // The thumbnail folder itself must not appear, which shows that nothing was written for this
  // car.
  EXPECT_FALSE(std::filesystem::exists(CarAssetManager::AppThumbhailsPath()));
}

}  // namespace
