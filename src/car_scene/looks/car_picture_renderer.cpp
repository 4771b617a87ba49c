/*
 * Draws cars into offscreen textures and saves the results as PNG or raw pixel files. The drawing
 * paths meet in `Render`, which draws the camera into a temporary target, copies the pixels into a
 * texture and gives the target back; `Write` then scales and stores that texture. Thumbnails of a
 * model or a player's car are shot on a stage built for the purpose, while the other pictures use
 * the caller's camera. Drawing changes global shader keywords and the materials of renderers in
 * the scene for its duration, so these steps must stay paired around the camera's render call.
 */
#include "car_scene/looks/car_picture_renderer.h"
#include <glm/gtc/quaternion.hpp>
#include "car_scene/car_factory.h"
#include "car_scene/garage/car_garage.h"
#include "car_scene/looks/car_model.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/runtime/resources.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "cars/car_asset_manager.h"
#include "core/log.h"
#include "engine/render/camera.h"
#include "engine/render/gpu.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_component.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/runtime/scene_object.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"

REFLECT(CarPictureRenderer, Object);
SERVICE(CarPictureRenderer)

namespace {
// Blend factors as the car shaders number them.
constexpr int kBlendZero = 0;
constexpr int kBlendOne = 1;
constexpr int kBlendOneMinusSrcAlpha = 10;

constexpr const char* kBloomOnly = "WRITE_BLOOM_ONLY";
constexpr const char* kBloomAndDepth = "WRITE_BLOOM_AND_DEPTH";
constexpr const char* kPictureKeyword = "CAR_PICTURE_RENDER";

// Picks the nearest source pixel; the thumbnails are drawn at their final size, so this only
// runs for the square garage button.
Ptr<Texture2D> Scaled(Texture2D& picture, int width, int height) {
  // At the right size the picture itself comes back, not a copy, so changes to the result would
  // show in the source.
  if (picture.Width() == width && picture.Height() == height) return Ptr<Texture2D>(&picture);
  auto out = New<Texture2D>(width, height, TextureFormat::RGBA8, false);
  std::vector<Color32> source = picture.GetPixels32();
  std::vector<Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    // Integer division rounds down, so the index stays below the source height. Going from 4 rows
    // to 2 picks rows 0 and 2; going from 2 to 4 picks 0, 0, 1, 1. Columns work the same way.
    int sy = y * picture.Height() / height;
    for (int x = 0; x < width; ++x) {
      int sx = x * picture.Width() / width;
      pixels[static_cast<size_t>(y) * width + x] =
          source[static_cast<size_t>(sy) * picture.Width() + sx];
    }
  }
  out->SetPixels32(pixels);
  return out;
}
}  // namespace

// --- ShaderKeywordStack ---

std::map<std::string, bool, std::less<>>& CarPictureRenderer::ShaderKeywordStack::Recorded() {
  // One map for the whole program, holding for each pushed keyword whether it was on before the
  // push.
  static std::map<std::string, bool, std::less<>> recorded;
  return recorded;
}

void CarPictureRenderer::ShaderKeywordStack::PushAndDisableShaderKeyword(
    const std::string& keyword) {
  auto& recorded = Recorded();
  // A second push would record the already disabled state and lose the real one, so it throws
  // before changing anything. A keyword must be popped before it is pushed again.
  if (recorded.contains(keyword))
    throw std::logic_error("shader keyword " + keyword + " is already pushed");
  recorded.emplace(keyword, Shader::IsKeywordEnabled(keyword));
  Shader::DisableKeyword(keyword);
}

// Puts the keyword back as it was before the push and forgets it, which allows the next push.
// Entries are found by name, so pops need not run in reverse order, and popping a keyword that was
// not pushed does nothing.
void CarPictureRenderer::ShaderKeywordStack::PopShaderKeyword(const std::string& keyword) {
  auto& recorded = Recorded();
  auto it = recorded.find(keyword);
  if (it == recorded.end()) return;
  if (it->second)
    Shader::EnableKeyword(keyword);
  else
    Shader::DisableKeyword(keyword);
  recorded.erase(it);
}

// --- CarPictureRenderer ---

CarPictureRenderer::CarPictureRenderer() = default;
CarPictureRenderer::~CarPictureRenderer() = default;

std::string CarPictureRenderer::ThumbnailFilePath(const std::string& folder,
                                                  const std::string& fileName, bool png) {
  return CarAssetManager::ThumbnailFilePath(folder, fileName, png);
}

// Returns true when the folder is there at the end, whether it was found or made, with missing
// parent folders made too. The error-code overloads report failure without throwing, and
// `create_directories` overwrites whatever `is_directory` left in `error`.
bool CarPictureRenderer::PreparePathIfNotExists(const std::string& folder) {
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) return true;
  std::filesystem::create_directories(folder, error);
  if (error) {
    Log::Error("cannot create " + folder + ": " + error.message());
    return false;
  }
  return true;
}

// Sets the alpha blend factors on transparent materials and ground shadows of the mesh renderers
// in existence, not just those of the car being drawn. The materials are changed in place, so
// whoever shares them sees the change until the next call.
void CarPictureRenderer::UpdateTransparentMaterialsBlending(int source, int destination) {
  for (RenderComponent* component : RenderComponent::All()) {
    auto* renderer = dynamic_cast<MeshRenderer*>(component);
    if (!renderer || !renderer->material) continue;
    Material& material = *renderer->material;
    const bool shadow =
        material.GetShader() && material.GetShader()->Name() == "Qor/Cars/GroundShadow";
    if (!material.IsKeywordEnabled("_TRANSPARENT") && !shadow) continue;
    material.SetInt("_SrcAlphaBlend", source);
    material.SetInt("_DstAlphaBlend", destination);
  }
}

// Returns a temporary target that the caller must give back with `ReleaseTemporary`, as `Render`
// does. A size of zero or less, or no graphics context, gives null before any keyword, material or
// camera has been touched, so there is nothing to undo.
Ptr<RenderTexture> CarPictureRenderer::RenderToTemporary(int width, int height, Camera& camera,
                                                         int depthBits, bool postEffectsOff) {
  if (width <= 0 || height <= 0 || !Renderer::PrepareContext()) return nullptr;
  if (postEffectsOff) {
    // Both pushes need their pops after the render: a keyword left behind would make the next
    // picture throw. For the same reason a picture must not be drawn from within another one when
    // post effects are off.
    ShaderKeywordStack::PushAndDisableShaderKeyword(kBloomOnly);
    ShaderKeywordStack::PushAndDisableShaderKeyword(kBloomAndDepth);
  }
  Shader::EnableKeyword(kPictureKeyword);
  RenderTextureDescriptor descriptor;
  descriptor.width = width;
  descriptor.height = height;
  descriptor.depthBits = depthBits;
  descriptor.samples = 2;
  Ptr<RenderTexture> target = RenderTexture::GetTemporary(descriptor);
  // With one and one-minus-source-alpha, transparent surfaces build up coverage in the picture:
  // alpha 0.5 over an empty 0 leaves 0.5, and over 0.5 it leaves 0.75. After the render the
  // factors become zero and one, which keep the target's alpha as it is; these are fixed values,
  // not what each material held before.
  UpdateTransparentMaterialsBlending(kBlendOne, kBlendOneMinusSrcAlpha);
  // The camera belongs to the caller, so its own target is put back after the render.
  Ptr<RenderTexture> previous = camera.targetTexture;
  camera.targetTexture = target;
  camera.Render();
  camera.targetTexture = previous;
  UpdateTransparentMaterialsBlending(kBlendZero, kBlendOne);
  if (postEffectsOff) {
    ShaderKeywordStack::PopShaderKeyword(kBloomOnly);
    ShaderKeywordStack::PopShaderKeyword(kBloomAndDepth);
  }
  Shader::DisableKeyword(kPictureKeyword);
  return target;
}

Ptr<Texture2D> CarPictureRenderer::ToTexture2D(RenderTexture& renderTexture) {
  auto picture =
      New<Texture2D>(renderTexture.Width(), renderTexture.Height(), TextureFormat::RGBA8, false);
  // `ReadPixels` reads from the active render target, so the target has to be made active first.
  // Afterwards none is active, whatever was before.
  RenderTexture::SetActive(&renderTexture);
  picture->ReadPixels({0, 0, renderTexture.Width(), renderTexture.Height()}, 0, 0);
  RenderTexture::SetActive(nullptr);
  picture->Apply(false, false);
  return picture;
}

Ptr<Texture2D> CarPictureRenderer::Render(int width, int height, Camera& camera,
                                          bool postEffectsOff, int depthBits) {
  Ptr<RenderTexture> target = RenderToTemporary(width, height, camera, depthBits, postEffectsOff);
  if (!target) return nullptr;
  Ptr<Texture2D> picture = ToTexture2D(*target);
  // The pixels now live in the picture's own texture, so the temporary target can go back.
  RenderTexture::ReleaseTemporary(target);
  return picture;
}

Ptr<Texture2D> CarPictureRenderer::RenderModelThumbnail(const Ptr<Cars::Car>& stockCar,
                                                        const std::string& fileName) {
  if (!stockCar || stockCar->AssetName().empty()) return nullptr;
  const std::string& name = stockCar->AssetName();
  // A missing model or graphics context is found before the factory builds a car that could not be
  // drawn.
  if (!Resources::Load<CarModel>("Cars/" + name + "/" + name) || !Renderer::PrepareContext())
    return nullptr;
  Ptr<CarGarage> built =
      DependencyInjector::Resolve<CarFactory>()->Car()->For(stockCar)->Create<CarGarage>();
  return RenderOnStage(built, stockCar, fileName);
}

// Differs from `RenderModelThumbnail` in what the factory builds: the player's own car. The stock
// car behind it still gives the model's name and, on the stage, the dimensions.
Ptr<Texture2D> CarPictureRenderer::RenderPlayerCarThumbnail(const Ptr<PlayerCar>& playerCar,
                                                            const std::string& fileName) {
  const Ptr<Cars::Car> stockCar = playerCar ? playerCar->StockCar() : nullptr;
  if (!stockCar || stockCar->AssetName().empty()) return nullptr;
  const std::string& name = stockCar->AssetName();
  if (!Resources::Load<CarModel>("Cars/" + name + "/" + name) || !Renderer::PrepareContext())
    return nullptr;
  Ptr<CarGarage> built =
      DependencyInjector::Resolve<CarFactory>()->Car()->For(playerCar)->Create<CarGarage>();
  return RenderOnStage(built, stockCar, fileName);
}

// Takes over the built car: it becomes a child of the stage and is destroyed with it, so callers
// must not use it afterwards. Null means nothing was drawn; a picture comes back even if its file
// could not be written.
Ptr<Texture2D> CarPictureRenderer::RenderOnStage(const Ptr<CarGarage>& built,
                                                 const Ptr<Cars::Car>& stockCar,
                                                 const std::string& fileName) {
  // A layer nothing else in the game uses, so that the stage's camera sees the car alone.
  constexpr int kStageLayer = 31;
  SceneObject* car = built ? built->GameObject() : nullptr;
  if (!car) return nullptr;
  Ptr<SceneObject> stage = SceneObject::Create("CarThumbnailStage");
  // Far beside anything a scene shows, on the ground's level that the car shaders expect.
  stage->SetPosition({3000, 0, 3000});
  car->SetParent(stage.get(), false);
  car->SetLocalPosition(glm::vec3(0));
  car->SetLocalRotation(glm::angleAxis(glm::radians(-58.0f), glm::vec3(0, 1, 0)));
  auto key = SceneObject::Create("Key", stage.get());
  key->SetRotation(glm::quat(glm::radians(glm::vec3(50, 30, 0))));
  auto keyLight = key->AddComponent<Light>();
  keyLight->intensity = 1.1f;
  keyLight->color = {1, 0.97f, 0.92f, 1};
  // The light is limited to the stage's layer, so it does not light the scene's own objects. The
  // shift reaches the top bit of a 32-bit mask, hence the unsigned 1u.
  keyLight->cullingMask = 1u << kStageLayer;
  auto eye = SceneObject::Create("Camera", stage.get());
  auto camera = eye->AddComponent<Camera>();
  camera->fieldOfView = 20;
  camera->nearClipPlane = 0.1f;
  camera->farClipPlane = 100;
  // Alpha 0 leaves the picture transparent wherever the car does not cover it.
  camera->backgroundColor = {0, 0, 0, 0};
  camera->cullingMask = 1u << kStageLayer;
  // Framed from a little above, as the garage frames a car, at a distance that fits its length
  // (the details' millimetres; a mid-size car without them).
  const Ptr<wire::CarDetails>& details = stockCar->Thrift()->Details();
  // A length of 4800 counts as 4.8 units; missing details or a length of zero or less give 4.5.
  // The height is handled alike, so neither can reach the framing below as zero.
  const float length = details && details->Length() > 0 ? details->Length() / 1000.0f : 4.5f;
  const float height = details && details->Height() > 0 ? details->Height() / 1000.0f : 1.3f;
  const glm::vec3 target = stage->Position() + glm::vec3(0, height * 0.45f, 0);
  // The view runs along +x and about 10 degrees downwards; the three-quarter look comes from the
  // car's own turn of -58 degrees.
  const glm::vec3 direction = glm::normalize(glm::vec3(1, -0.18f, 0));
  // Half the length over the tangent of half the field of view is where the length just fills that
  // field; 0.7 moves the camera closer. For 4.5 units: 2.25 / 0.1763 = 12.8, times 0.7 gives 8.9,
  // about twice the car's length and well within the clip planes.
  const float distance = length * 0.5f / std::tan(glm::radians(camera->fieldOfView) * 0.5f) * 0.7f;
  eye->SetPosition(target - direction * distance);
  eye->SetRotation(glm::quatLookAtLH(direction, glm::vec3(0, 1, 0)));
  // Walks the stage and all its descendants with an explicit stack. It must run after the car,
  // light and camera are attached: an object added later would keep its own layer and be missing
  // from the picture.
  std::vector<SceneObject*> pending{stage.get()};
  while (!pending.empty()) {
    SceneObject* o = pending.back();
    pending.pop_back();
    o->SetLayer(kStageLayer);
    for (const Ptr<SceneObject>& child : o->Children())
      if (child.get()) pending.push_back(child.get());
  }
  // The cast keeps the division from dropping the fraction.
  camera->SetAspect(static_cast<float>(CarAssetManager::MODEL_WIDTH) /
                    CarAssetManager::MODEL_HEIGHT);
  // Drawn at the size it is kept and shown at: a tile's picture needs no more.
  Ptr<Texture2D> picture =
      Render(CarAssetManager::MODEL_WIDTH, CarAssetManager::MODEL_HEIGHT, *camera, true, 16);
  // Comes before the null check, so the stage and its car go away after a failed render as well.
  // The picture does not depend on them.
  DestroyImmediate(stage.get());
  if (!picture) return nullptr;
  const std::string folder = CarAssetManager::AppThumbhailsPath();
  // An empty file name means the picture is wanted in memory alone.
  if (!fileName.empty() && PreparePathIfNotExists(folder)) {
    const std::string path = ThumbnailFilePath(folder, fileName, false);
    Write(*picture, CarAssetManager::MODEL_WIDTH, CarAssetManager::MODEL_HEIGHT, path, false);
    // Named as the cached copy is, so that screens showing either show one picture.
    picture->name = path;
  }
  return picture;
}

CarPictureRenderer::Widening CarPictureRenderer::WideningFor(std::string_view fileName) {
  struct Rule {
    const char* part;
    Widening widening;
  };
  static const Rule kRules[] = {
      {"dodge_chargerrt_1970_v", {1.1f, 1.5f}},
      {"tank1", {1.2f, 1}},
      {"tank2", {1.3f, 1}},
      {"impala_ny", {1, 1.1f}},
      {"mini_jcv", {1.15f, 1}},
      {"clio", {1.15f, 1}},
  };
  // A rule matches anywhere in the file name, and the first match wins, so order matters if two
  // could fit. "clio_red" takes the "clio" rule; a name without a match gets a default `Widening`.
  for (const Rule& rule : kRules)
    if (fileName.find(rule.part) != std::string_view::npos) return rule.widening;
  return {};
}

// Scales the rig's position to the car: a car 1200 high and 4200 long leaves it unchanged. With y
// = 2 and z = 6, a height of 1500 and a length of 4620 give y = 2.5 and z = 6.6. The x coordinate
// is kept.
glm::vec3 CarPictureRenderer::ThumbnailCameraPosition(const glm::vec3& rigPosition, float carLength,
                                                      float carHeight) {
  return {rigPosition.x, rigPosition.y * carHeight / 1200.0f, rigPosition.z * carLength / 4200.0f};
}

// Replaces an existing file. The folder must exist already, which callers see to with
// `PreparePathIfNotExists`.
bool CarPictureRenderer::Write(Texture2D& picture, int width, int height, const std::string& path,
                               bool png) {
  Ptr<Texture2D> scaled = Scaled(picture, width, height);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (png) {
    std::vector<std::uint8_t> bytes = scaled->EncodeToPNG();
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  } else {
    // The raw form is the texture's bytes and nothing more, so a reader must know the size and
    // pixel format beforehand. The span points into `scaled`, which has to outlive the write.
    std::span<const std::uint8_t> bytes = std::as_const(*scaled).RawData();
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  // A failed open ends up here too, since the stream stays in its failed state and the writes do
  // nothing.
  if (!out.good()) {
    Log::Error("cannot write " + path);
    return false;
  }
  return true;
}

bool CarPictureRenderer::RenderAndSaveThumbnail(const std::string& folder,
                                                const std::string& fileName, float carLength,
                                                float carHeight, Camera& camera, bool png) {
  Widening widening = WideningFor(fileName);
  SceneObject* rig = camera.GameObject();
  const glm::vec3 rigPosition = rig->LocalPosition();
  // The widening makes the car count as longer or taller than it is: a length of 4200 with a
  // factor of 1.1 counts as 4620 and moves the camera's z out by a tenth. The rig is the caller's,
  // so each way out below puts its old position back.
  rig->SetLocalPosition(ThumbnailCameraPosition(rigPosition, carLength * widening.length,
                                                carHeight * widening.height));
  if (!PreparePathIfNotExists(folder)) {
    rig->SetLocalPosition(rigPosition);
    return false;
  }
  Ptr<Texture2D> picture = Render(RENDER_WIDTH, RENDER_HEIGHT, camera, true, 16);
  // Restored before the picture is checked, so a failed render does not leave the camera
  // displaced.
  rig->SetLocalPosition(rigPosition);
  if (!picture) return false;
  return Write(*picture, CarAssetManager::WIDTH, CarAssetManager::HEIGHT,
               ThumbnailFilePath(folder, fileName, png), png);
}

bool CarPictureRenderer::RenderAndSaveThumbnail(const std::string& fileName, float carLength,
                                                float carHeight, Camera& camera) {
  bool saved = RenderAndSaveThumbnail(CarAssetManager::AppThumbhailsPath(), fileName, carLength,
                                      carHeight, camera, false);
  // Fires after a failed save as well, so listeners learn that the attempt is over, not that a
  // file exists.
  OnCarRendered.Fire();
  return saved;
}

bool CarPictureRenderer::RenderAndSaveGarageButtonBackground(Camera& camera) {
  const Ptr<Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  if (!profile || !profile->PlayerCars) return false;
  Ptr<PlayerCar> car = profile->PlayerCars->CurrentCar();
  if (!car) return false;
  const std::string folder = CarAssetManager::AppPortretsPath();
  if (!PreparePathIfNotExists(folder)) return false;
  const std::string path = ThumbnailFilePath(
      folder, CarAssetManager::GarageButtonFileName(profile->Id(), car->Id()), false);
  std::error_code error;
  // An existing file counts as success and is not drawn again. The name is built from the
  // profile's and the car's ids, so a new picture for the same pair needs the old file removed
  // first.
  if (std::filesystem::exists(path, error)) return true;
  // Drawn as a square of the screen's height and scaled to the button's size by `Write`. If the
  // screen height is not known yet, it is drawn at the button's size directly.
  int side = RenderTexture::ScreenHeight() > 0 ? RenderTexture::ScreenHeight()
                                               : CarAssetManager::GARAGE_BUTTON_SIZE;
  Ptr<Texture2D> picture = Render(side, side, camera, true, 16);
  if (!picture) return false;
  return Write(*picture, CarAssetManager::GARAGE_BUTTON_SIZE, CarAssetManager::GARAGE_BUTTON_SIZE,
               path, false);
}

bool CarPictureRenderer::RenderAndSavePNG(const std::string& folder, const std::string& fileName,
                                          Camera& camera, int width, int height,
                                          bool postEffectsOff, int depthBits) {
  if (!PreparePathIfNotExists(folder)) return false;
  Ptr<Texture2D> picture = Render(width, height, camera, postEffectsOff, depthBits);
  if (!picture) return false;
  // The picture already has the requested size, so `Write` encodes it without resampling.
  return Write(*picture, width, height, ThumbnailFilePath(folder, fileName, true), true);
}
