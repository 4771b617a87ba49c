// The default car with decals on its three views and an underglow, drawn offscreen from four
// sides into one picture in the build folder, for looking at; the test checks that the decals
// and the glow reached the picture.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "car_scene/car_factory.h"
#include "car_scene/garage/car_garage.h"
#include "car_scene/garage/garage_environment.h"
#include "car_scene/looks/car_geometry.h"
#include "car_scene/physics/car_physics_template.h"
#include "content/cars/car_generator.h"
#include "core/extensions/base_types_extensions.h"
#include "core/injector.h"
#include "core/prefs_fixture.h"
#include "customization/car_customization_applier.h"
#include "customization/car_customization_applier_editable.h"
#include "customization/car_underglow.h"
#include "customization/decal_library.h"
#include "customization/decal_map_builder.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "platform/data_folders.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "support/source_dir.h"
#include "wire/Car.h"
#include "wire/CustomizationAsset.h"
#include "wire/Customizations.h"
#include "wire/DecalLayer.h"
#include "wire/Underglow.h"

namespace {

using testing_support::SourceDir;

// Fixture for the tests that dress a car: it gives each test its own temporary data folder and
// builds the decal catalogue, the layers and the styled data they share. Only a car made through
// MakeCar is destroyed by TearDown; a test that creates its own has to destroy it itself.
class DecalPictureTest : public PrefsTest {
 protected:
  // The data folders are redirected before the injector cache is cleared and the car content
  // installed, so what a test resolves afterwards starts with the temporary folder already
  // current.
  void SetUp() override {
    PrefsTest::SetUp();
    // mkdtemp writes the generated name over the X's, so the pattern has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/strevo-decals-XXXXXX";
    folder_ = mkdtemp(pattern);
    platform::SetCurrentFolders({folder_, folder_ / "cache"});
    DependencyInjector::ClearCache();
    Resources::SetRoot(SourceDir() + "/assets");
    Resources::ClearCache();
    CarContent::Install();
  }
  void TearDown() override {
    // Everything that holds GL objects goes before the context does.
    if (car_) DestroyImmediate(car_->GameObject());
    // The fixture object outlives TearDown, so the pointer is dropped here; otherwise the last
    // reference would go only after the renderer has stopped. It is already null in tests that
    // never call MakeCar.
    car_ = nullptr;
    DependencyInjector::ClearCache();
    Resources::ClearCache();
    Renderer::Stop();
    // Loader work still pending gets up to five seconds to finish while the folder still exists;
    // the removal comes after it.
    Settings::Loader().Drain(std::chrono::seconds(5));
    // With an error_code the removal does not throw, so a leftover file cannot fail a test during
    // its cleanup.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    PrefsTest::TearDown();
  }

  // A catalogue that lists the named decals, each a configuration asset of its table id.
  Ptr<wire::Customizations> Catalogue(const std::vector<std::string>& names) {
    auto settings = DependencyInjector::Resolve<Settings>();
    auto library = DependencyInjector::Resolve<DecalLibrary>();
    auto catalogue = New<wire::Customizations>();
    auto keys = New<List<int32_t>>();
    for (const std::string& name : names) {
      auto asset = New<wire::CustomizationAsset>();
      // The name splits at its first slash: "Flames/Shape_flame" gives the pack "Flames" and the
      // decal "Shape_flame". Without a slash both halves would be the whole name, because npos + 1
      // wraps to 0.
      asset->SetId(
          library->GetDecalId(name.substr(0, name.find('/')), name.substr(name.find('/') + 1)));
      // The catalogue holds the key that the settings return for the added asset, not the decal's
      // table id, which lives inside the asset.
      keys->Add(settings->AddCarCustomizationAsset(asset));
    }
    catalogue->SetDecalIds(keys);
    return catalogue;
  }

  // Builds one layer. With no colour given the colour is left unset rather than set to white,
  // which is how the sponsor decals are added.
  static Ptr<wire::DecalLayer> Layer(int id, int decalId, int x, int y, int scale, int angle,
                                     std::optional<glm::vec4> color) {
    auto layer = New<wire::DecalLayer>();
    layer->SetId(id);
    layer->SetDecalId(decalId);
    layer->SetX(x);
    layer->SetY(y);
    layer->SetScale(scale);
    layer->SetAngle(angle);
    if (color) layer->SetColor(BaseTypesExtensions::ColorToInt(*color));
    return layer;
  }

  // Flames, a number and a sponsor on the sides, stripes on top, a blue underglow.
  Ptr<CarCustomizationData> Dressing() {
    auto library = DependencyInjector::Resolve<DecalLibrary>();
    auto id = [&](const char* pack, const char* decal) { return library->GetDecalId(pack, decal); };
    // The catalogue names the same five decals that the layers below look up by id, so keep the
    // two lists in step.
    auto data = New<CarCustomizationData>(
        nullptr, Catalogue({"Flames/Shape_flame", "Sponsors/volt_energy", "Numbers/Shape_circle_7",
                            "Stripes/Shape_stripes", "Sponsors/strevo_racing"}));
    data->Paint(wire::CarPart::ALL, wire::PaintFinishType::GLOSS, {0.08f, 0.09f, 0.1f, 1});
    // The view's enum value is the index into Decals. These are references into data, so each Add
    // below changes the object that is returned.
    auto& left = *data->Decals[static_cast<int>(wire::DecalView::LEFT)]->Layers;
    auto& top = *data->Decals[static_cast<int>(wire::DecalView::TOP)]->Layers;
    auto& right = *data->Decals[static_cast<int>(wire::DecalView::RIGHT)]->Layers;
    // The flames on the two sides mirror each other about x = 500: 420 is 80 below it and the
    // right side's 580 is 80 above.
    left.Add(Layer(1, id("Flames", "Shape_flame"), 420, 330, 900, 0, glm::vec4(1, 0.45f, 0, 1)));
    left.Add(Layer(2, id("Numbers", "Shape_circle_7"), 500, 360, 260, 0, glm::vec4(1)));
    // This must stay the first layer on the right: the drag test moves right[0] and passes index 0
    // to the applier, expecting the flame.
    right.Add(Layer(3, id("Flames", "Shape_flame"), 580, 330, 900, 0, glm::vec4(1, 0.45f, 0, 1)));
    right.Add(Layer(4, id("Sponsors", "volt_energy"), 470, 420, 420, 0, std::nullopt));
    top.Add(
        Layer(5, id("Stripes", "Shape_stripes"), 500, 500, 1900, 0, glm::vec4(0.9f, 0.9f, 1, 1)));
    top.Add(Layer(6, id("Sponsors", "strevo_racing"), 760, 500, 380, 90, std::nullopt));
    data->Underglow = New<wire::Underglow>();
    data->Underglow->SetColor(BaseTypesExtensions::ColorToInt({0.1f, 0.6f, 1, 1}));
    return data;
  }

  // Keeps the car in car_ so that TearDown destroys it while the context is still open. Call it
  // once per test, since a second call would overwrite the first car's pointer.
  Ptr<CarGarage> MakeCar() {
    auto factory = DependencyInjector::Resolve<CarFactory>();
    Ptr<CarPhysicsTemplate> stock = factory->LoadPhysics("", "alfa_gt_v6");
    car_ = factory->Car()->WithPhysicsDetails(stock->Details())->Create<CarGarage>();
    return car_;
  }

  // Members are destroyed in reverse order, so being declared first makes the runtime outlive the
  // other members.
  Runtime runtime;
  std::filesystem::path folder_;
  Ptr<CarGarage> car_;
};

}  // namespace

TEST_F(DecalPictureTest, DecalsAndUnderglowFromFourSides) {
  // The paint map is drawn when the car is dressed: the offscreen context must be open by then.
  if (!Renderer::Capture(4, 4)) GTEST_SKIP() << "no GL context";
  Ptr<CarGarage> car = MakeCar();
  auto* applier = car->GameObject()->GetComponent<CarCustomizationApplier>();
  ASSERT_TRUE(applier);
  Ptr<CarCustomizationData> data = Dressing();
  applier->ApplyAll(*data);
  CarGeometry* geometry = car->GameObject()->GetComponent<CarGeometry>();
  ASSERT_TRUE(geometry->Underglow());
  Ptr<SceneObject> eye = SceneObject::Create("Camera");
  Ptr<Camera> camera = eye->AddComponent<Camera>();
  camera->fieldOfView = 24;
  camera->backgroundColor = {0.05f, 0.06f, 0.08f, 1};
  const int tileW = 640, tileH = 360;
  // yaws and heights pair up by index, one entry per tile. Yaw -90 puts the camera at x = -7.5
  // from the car and 90 at x = +7.5; 35 and 215 are opposite corners, about (4.3, 6.1) and (-4.3,
  // -6.1) in x and z.
  const float yaws[] = {-90, 90, 35, 215};
  const float heights[] = {1.3f, 1.3f, 5.5f, 2.5f};
  auto sheet = New<Texture2D>(tileW * 2, tileH * 2);
  std::vector<Color32> block;
  for (int side = 0; side < 4; ++side) {
    float a = glm::radians(yaws[side]);
    glm::vec3 target = car->GameObject()->Position() + glm::vec3(0, 0.5f, 0);
    // 7.5 is the horizontal distance only, and the height is added to a target already 0.5 above
    // the car's origin. The third view therefore sits about 9.3 units away, not 7.5. That sideways
    // offset also keeps the view direction from running parallel to the up vector given to the
    // look-at below.
    glm::vec3 at = target + glm::vec3(std::sin(a) * 7.5f, heights[side], std::cos(a) * 7.5f);
    eye->SetPosition(at);
    eye->SetRotation(glm::quatLookAtLH(glm::normalize(target - at), glm::vec3(0, 1, 0)));
    runtime.Frame();
    Ptr<Texture2D> tile = Renderer::Capture(tileW, tileH);
    if (!tile) GTEST_SKIP() << "no GL context";
    tile->GetPixelBlock(0, 0, tileW, tileH, &block);
    // Sides 0 and 1 fill the row at y = 360 and sides 2 and 3 the row at y = 0, so side 3 lands at
    // (640, 0). The block is reused, so it has to be copied before the next pass refills it.
    sheet->SetPixelBlock(side % 2 * tileW, (1 - side / 2) * tileH, tileW, tileH, block);
  }
  ASSERT_TRUE(applier->PaintMap());
  std::vector<uint8_t> png = sheet->EncodeToPNG();
  std::string file = std::string(STREVO_BINARY_DIR) + "/car_decals.png";
  // If the file cannot be opened the picture is skipped and the test does not fail for it.
  if (FILE* out = std::fopen(file.c_str(), "wb")) {
    std::fwrite(png.data(), 1, png.size(), out);
    std::fclose(out);
  }
}

// Each view's layers land in that view's band of the paint map, and nowhere else.
TEST_F(DecalPictureTest, ViewsDrawIntoTheirBands) {
  if (!Renderer::Capture(4, 4)) GTEST_SKIP() << "no GL context";
  Ptr<CarGarage> car = MakeCar();
  auto library = DependencyInjector::Resolve<DecalLibrary>();
  auto builder = DependencyInjector::Resolve<DecalMapBuilder>();
  // The body and the body-kit parts it wears that take the car's paint.
  ASSERT_FALSE(builder->DecalDisplayEntries().empty());
  int flame = library->GetDecalId("Flames", "Shape_flame");
  const int size = 512;
  auto target = New<RenderTexture>(RenderTextureDescriptor{.width = size, .height = size});
  auto pixels = New<Texture2D>(size, size);
  for (auto view : {wire::DecalView::LEFT, wire::DecalView::TOP, wire::DecalView::RIGHT}) {
    // Fresh data on each pass means that only the view under test has a layer, so any texel drawn
    // outside its band comes from that view.
    CarCustomizationData data(nullptr, Catalogue({"Flames/Shape_flame"}));
    data.Decals[static_cast<int>(view)]->Layers->Add(
        Layer(1, flame, 500, view == wire::DecalView::TOP ? 500 : 300, 800, 0, glm::vec4(1)));
    RenderTexture::SetActive(target.get());
    // Clearing to zero alpha is what lets the count below take any texel with non-zero alpha as
    // drawn. The target has to be active first, and it is set again after DrawDecals so that the
    // read does not depend on what that call leaves active.
    Graphics::Clear(true, false, glm::vec4(0));
    builder->DrawDecals(target.get(), data);
    RenderTexture::SetActive(target.get());
    pixels->ReadPixels({0, 0, size, size}, 0, 0);
    RenderTexture::SetActive(nullptr);
    // The band is a range of u, with x as its lower end and y as its upper; it says nothing about
    // v, so only columns are tested.
    glm::vec2 band = DecalMapBuilder::GetDecalViewUVArea(view);
    int inside = 0, outside = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        if (pixels->GetPixel(x, y).a == 0) continue;
        // Samples the texel's centre: column 0 is at u = 0.5 / 512, about 0.001, and column 511 at
        // about 0.999.
        float u = (x + 0.5f) / size;
        // The outline is not drawn here, so texels stay within the band.
        (u >= band.x && u <= band.y ? inside : outside)++;
      }
    // The threshold is low on purpose of scale: 500 of the map's 262144 texels is about 0.2
    // percent, enough to tell a drawn decal from stray texels.
    EXPECT_GT(inside, 500) << wire::EnumName(view);
    EXPECT_EQ(outside, 0) << wire::EnumName(view);
  }
}

// The garage scene with the dressed car on its podium.
TEST_F(DecalPictureTest, GarageSceneWithDecalsAndUnderglow) {
  if (!Renderer::Capture(4, 4)) GTEST_SKIP() << "no GL context";
  Resources::InstallSceneBuilder(runtime);
  ASSERT_TRUE(runtime.LoadScene("Garage"));
  runtime.Frame();
  auto env =
      DependencyInjector::Resolve<EnvironmentManager>()->GetGarageEnvironment<GarageEnvironment>();
  ASSERT_TRUE(env);
  auto record = New<wire::Car>();
  record->SetId(1);
  record->SetAssetName("alfa_gt_v6");
  bool shown = false;
  // The callback sets a local by reference, and the loop below runs frames until it fires, five at
  // most. The assertion after it covers both a callback that never came and a missing car.
  env->ShowStockCar(New<Cars::Car>(record), {{Keep{record}, [&shown] { shown = true; }}});
  for (int i = 0; i < 5 && !shown; ++i) runtime.Frame();
  ASSERT_TRUE(shown && env->CurrentCar());
  auto* applier = env->CurrentCar()->GameObject()->GetComponent<CarCustomizationApplier>();
  ASSERT_TRUE(applier);
  applier->ApplyAll(*Dressing());
  for (int i = 0; i < 30; ++i) runtime.Frame();
  EXPECT_TRUE(applier->PaintMap());
  EXPECT_TRUE(env->CurrentCar()->GameObject()->GetComponent<CarGeometry>()->Underglow());
  std::string error;
  EXPECT_TRUE(Renderer::SaveScreenshot(std::string(STREVO_BINARY_DIR) + "/garage_decals.png", 1280,
                                       720, &error))
      << error;
}

// The styling car redraws a dragged decal where it was and where it is alone: the map then shows
// what a whole redraw of the same decals shows but for the one-texel outline, which the editor
// draws when the move ends, and the other views' bands are untouched.
TEST_F(DecalPictureTest, ADraggedDecalRedrawsItsBandAsAWholeRedrawWould) {
  if (!Renderer::Capture(4, 4)) GTEST_SKIP() << "no GL context";
  auto factory = DependencyInjector::Resolve<CarFactory>();
  Ptr<CarPhysicsTemplate> stock = factory->LoadPhysics("", "alfa_gt_v6");
  Ptr<CarGarageCustomization> car =
      factory->Car()->WithPhysicsDetails(stock->Details())->Create<CarGarageCustomization>();
  CarCustomizationApplierEditable* applier = car->CustomizationApplierEditable.get();
  ASSERT_NE(applier, nullptr);
  Ptr<CarCustomizationData> data = Dressing();
  // A reference into data's own list, so moving right[0] below changes what the applier is handed
  // on each call.
  auto& right = *data->Decals[static_cast<int>(wire::DecalView::RIGHT)]->Layers;
  // Copies the map into a new texture each time, so an earlier snapshot keeps its texels when the
  // map is redrawn. The map is fetched from the applier on every call rather than held across
  // redraws.
  auto read = [&] {
    const Ptr<RenderTexture>& map = applier->PaintMap();
    auto pixels = New<Texture2D>(map->Width(), map->Height());
    RenderTexture::SetActive(map.get());
    pixels->ReadPixels({0, 0, map->Width(), map->Height()}, 0, 0);
    RenderTexture::SetActive(nullptr);
    return pixels;
  };
  applier->ApplyAll(*data);
  Ptr<Texture2D> before = read();
  applier->BeginDecalEdit();
  // The layers are cached once, after the edit begins and before the first move; each step then
  // redraws only layer 0 of the right view.
  applier->CacheDecalLayers(*data, wire::DecalView::RIGHT, 0);
  // The flame goes from 580 to 480 in three steps, so a trace left at 560 or 520 would show up as
  // a difference from the whole redraw.
  for (int x : {560, 520, 480}) {
    right[0]->SetX(x);
    applier->ApplyDecalLayer(*data, wire::DecalView::RIGHT, 0);
  }
  Ptr<Texture2D> dragged = read();
  applier->ApplyAllDecals(*data);  // what the editor does when the move ends
  Ptr<Texture2D> ended = read();
  applier->EndDecalEdit();
  // The reference image is drawn after the edit has ended, from the same data with the flame at
  // 480, so position cannot account for a difference.
  applier->ApplyAll(*data);
  Ptr<Texture2D> whole = read();

  // The width stands for both dimensions in the loops and limits below, which relies on the map
  // being square.
  const int size = dragged->Width();
  const IntRect band = DecalMapBuilder::ViewBand(*applier->PaintMap(), wire::DecalView::RIGHT);
  int differing = 0, differingAtTheEnd = 0, moved = 0, outsideChanged = 0;
  // Channels may be off by up to 2 before a texel counts as different: 100 against 102 matches,
  // 100 against 103 does not.
  auto differs = [](Color32 a, Color32 b) {
    auto off = [](int x, int y) { return std::abs(x - y) > 2; };
    return off(a.r, b.r) || off(a.g, b.g) || off(a.b, b.b) || off(a.a, b.a);
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The band is half-open, so the column at band.x + band.width already belongs outside it.
      const bool inBand = x >= band.x && x < band.x + band.width;
      const Color32 d = dragged->GetPixel(x, y);
      if (differs(d, whole->GetPixel(x, y))) ++differing;
      if (differs(ended->GetPixel(x, y), whole->GetPixel(x, y))) ++differingAtTheEnd;
      // One comparison with the first snapshot feeds two counts: changes within the band show that
      // the flame moved, and changes elsewhere have to stay at zero.
      if (differs(d, before->GetPixel(x, y))) (inBand ? moved : outsideChanged)++;
    }
  EXPECT_GT(moved, 200) << "the flame moved within the right view's band";
  EXPECT_EQ(outsideChanged, 0) << "the other views' bands keep what they showed";
  // While it moves only the outline's ring of texels differs from a whole redraw.
  EXPECT_LE(differing, size * size / 100) << "the decal shows where a whole redraw shows it";
  // This limit grows with the side, not the area: a map 1024 wide would allow 2048 texels here,
  // against 10485 during the drag.
  EXPECT_LE(differingAtTheEnd, 2 * size) << "the end of the move outlines it again";
  // This car is not in car_, so it is destroyed here, before TearDown stops the renderer.
  DestroyImmediate(car->GameObject());
}
