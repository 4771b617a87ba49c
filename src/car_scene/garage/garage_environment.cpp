/*
 * Runs the scenes that show one car on a podium: swaps the car, takes its pictures, finds the
 * active scene's environment and builds the stage's meshes. A Show call records which car is
 * wanted and starts a routine, which replaces the car a frame later, waits two more frames, lets
 * the derived environment render a thumbnail and then fires the callbacks. Requests may overlap:
 * loadNumber_ tells a routine that a newer one has taken over, and overtaken_ hands its callback
 * to the one that finishes. Derived environments alter this path through InstantiateCar and
 * RenderThumbnail.
 */
#include "car_scene/garage/garage_environment.h"

#include "car_scene/garage/environment_garage_scene_check.h"
#include "car_scene/looks/car_picture_renderer.h"
#include "cars/car_asset_manager.h"
#include "core/injector.h"
#include "engine/render/renderer.h"
#include "engine/runtime/optional_reference.h"

#include "services/analytics/data_science_analytics.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "car_scene/garage/garage_camera_controllers.h"
#include "car_scene/garage/garage_camera_mover.h"
#include "car_scene/looks/car_lights.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/drag_race_environment.h"
#include "render/graphics_controller.h"
#include "render/reflection/planar_reflection.h"
#include "render/render_layers.h"
#include "wire/Car.h"
#include "wire/PlayerCar.h"

REFLECT(AbstractGarageEnvironment, Component, FIELD(initialCarAngle), FIELD(podium),
        FIELD(pointOfInterest), FIELD(mainCamera), FIELD(cameraMover), FIELD(viewCarController),
        OPTIONAL(PodiumRotator), FIELD(freeViewCameraController),
        OPTIONAL(carUnderglowLightProbesApplier), FIELD(carLightsSetter), FIELD(freeCameraAtStart));
REFLECT(GarageEnvironment, AbstractGarageEnvironment, FIELD(thumbnailCamera),
        FIELD(garageButtonCamera));
REFLECT(ShopEnvironment, AbstractGarageEnvironment, FIELD(shopThumbnailCamera),
        FIELD(screenshotTemplate));
REFLECT(CustomizationEnvironment, AbstractGarageEnvironment, OPTIONAL(shareCamera));
REFLECT(AugmentedRealityEnvironment, AbstractGarageEnvironment, FIELD(lightProbeGroup));
REFLECT(CarShowRoomEnvironment, AbstractGarageEnvironment);
REFLECT(EnvironmentManager, Object);
SERVICE(EnvironmentManager);
REFLECT(GaragePodium, Component, FIELD(radius), FIELD(height), FIELD(floorColor),
        FIELD(backdropBottom), FIELD(backdropTop));

REFLECT(EnvironmentGarageSceneCheck, GarageSceneCheck);
SERVICE(EnvironmentGarageSceneCheck)

// The planar reflections take more samples in a garage-type scene.
bool EnvironmentGarageSceneCheck::InGarageScene() {
  // Asking for the environment may search the scene; without a manager the answer is simply no.
  auto environments = DependencyInjector::Resolve<EnvironmentManager>();
  return environments && environments->GetAbstractGarageEnvironment() != nullptr;
}

// --- AbstractGarageEnvironment ---

void AbstractGarageEnvironment::Awake() {
  DependencyInjector::InjectObject(*this);
  // The audio source is optional: without one, Start plays nothing and Update returns at once.
  if (SceneObject* self = GameObject()) audio_ = self->GetComponent<AudioSource>();
}

void AbstractGarageEnvironment::Start() {
  if (freeCameraAtStart) EnableFreeCamera(true);
  if (AudioSource* audio = audio_.get()) audio->Play();
}

void AbstractGarageEnvironment::Update() {
  AudioSource* audio = audio_.get();
  if (!audio) return;
  // The scene's own music keeps playing muted while music is off, so nothing restarts.
  const bool music = Options::IsMusicEnabled();
  audio->SetMute(!music);
  // The volume closes the gap to 1 at a rate set by the gap itself, so a source that starts quiet
  // fades in: about 63 percent of the gap is gone after a second. While music is off the volume
  // stays put and the fade resumes later.
  if (music && audio->IsPlaying() && audio->Volume() < 1) {
    audio->SetVolume(audio->Volume() +
                     (1 - audio->Volume()) * static_cast<float>(Time::deltaTime()));
  }
}

::CarLightsSetter* AbstractGarageEnvironment::CarLightsSetter() const {
  return carLightsSetter.get();
}

// Both controllers write to the camera's orbit, so one is switched off whenever the other is
// switched on. Both references must be set in the scene.
void AbstractGarageEnvironment::EnableFreeCamera(bool enable) {
  freeViewCameraController->SetActive(enable);
  viewCarController->SetEnabled(!enable);
}

void AbstractGarageEnvironment::ApplyUnderglowLightprobes(std::optional<glm::vec4> color) {
  // The garage shows the player's car only: no opponent's colour.
  if (CarUnderglowLightProbesApplier* applier = carUnderglowLightProbesApplier.get())
    applier->Apply(color, std::nullopt);
}

void AbstractGarageEnvironment::RestoreOriginalLightprobes() {
  if (CarUnderglowLightProbesApplier* applier = carUnderglowLightProbesApplier.get())
    applier->Apply(std::nullopt, std::nullopt);
}

// The request is kept in fields, which the loading routine reads when it wakes, so the newest
// request decides what is built. The stock car and the player's car exclude each other, and a
// custom build belongs to a stock car only. A null car returns before these fields change, and its
// callback is not fired.
void AbstractGarageEnvironment::ShowStockCar(const Ptr<Cars::Car>& car, Callback<> onShown,
                                             const Ptr<wire::CarCustomBuild>& customBuild) {
  if (!car) {
#if STREVO_DEVELOPMENT
    Log::Warning("stock car is null.");
#endif
    Log::Error("ShowStockCar. Stock car is null");
    DependencyInjector::Resolve<DataScienceAnalytics>()->LogError("ShowStockCar. Stock car is null",
                                                                  "");
    return;
  }
  currentStockCar_ = car;
  currentPlayerCar_ = nullptr;
  currentCustomBuild_ = customBuild;
  LoadCar(nullptr, onShown);
}

// The car already standing answers at once, the same car still loading queues the caller, and
// another car starts a load. Cars are compared by pointer, so a second object for the same car
// loads again. In the first two cases `assembly` is not used.
void AbstractGarageEnvironment::ShowPlayerCar(const Ptr<PlayerCar>& car, Callback<> onShown,
                                              const Ptr<CarFactory::CarAssembly>& assembly) {
  currentStockCar_ = nullptr;
  currentCustomBuild_ = nullptr;
  if (car && car == currentPlayerCar_ && currentCar_.get() && !loading_) {
    onShown.Fire();
    return;
  }
  if (car && car == currentPlayerCar_ && loading_) {
    // That car is on its way: the caller hears back when it stands.
    overtaken_.push_back(std::move(onShown));
    return;
  }
  if (!car) {
#if STREVO_DEVELOPMENT
    Log::Warning("player car is null");
#endif
    Log::Error("ShowPlayerCar. Player car is null.");
    DependencyInjector::Resolve<DataScienceAnalytics>()->LogError(
        "ShowPlayerCar. Player car is null.", "");
    return;
  }
  currentPlayerCar_ = car;
  LoadCar(assembly, onShown);
}

void AbstractGarageEnvironment::ShowOfflineCar(const Ptr<PlayerCar>& car, Callback<> onShown) {
  // Offline mode puts its own factory in the car factory's place.
  ShowPlayerCar(car, std::move(onShown), carFactory->Car());
}

// The old car is destroyed at once, not at the end of the frame, so that it never shares the
// podium with its successor.
void AbstractGarageEnvironment::UnloadCurrentCar() {
  if (CarGarage* car = currentCar_.get()) {
    if (SceneObject* o = car->GameObject()) DestroyImmediate(o);
  }
  currentCar_ = nullptr;
}

void AbstractGarageEnvironment::LoadCar(const Ptr<CarFactory::CarAssembly>& assembly,
                                        Callback<> onShown) {
  // Whatever turn the last car was left with is undone, so each new car is first seen from the
  // same side.
  podium->SetLocalRotation(glm::quat(1, 0, 0, 0));
  loading_ = true;
  // Raising loadNumber_ is what retires an earlier routine: it is not stopped, but finds its own
  // number out of date after its next wait. With requests 1 and 2 in one frame, routine 1 wakes,
  // sees 2, queues its callback and ends; routine 2 builds its car and fires both.
  StartRoutine(WaitAndInstantiateCar(assembly, onShown, ++loadNumber_));
}

// Derived environments override this to put another kind of garage component on the car.
Ptr<CarGarage> AbstractGarageEnvironment::InstantiateCar(
    const Ptr<CarFactory::CarAssembly>& assembly) {
  return assembly->Create<CarGarage>();
}

// The parameters are taken by value because the routine outlives the call that starts it;
// references to the caller's arguments would dangle after the first wait.
Routine AbstractGarageEnvironment::WaitAndInstantiateCar(Ptr<CarFactory::CarAssembly> assembly,
                                                         Callback<> onShown, uint32_t number) {
  // Requests made in the same frame collapse here: only the last one goes on to unload and build.
  co_await NextFrame{};
  if (number != loadNumber_) {
    overtaken_.push_back(std::move(onShown));
    co_return;
  }
  UnloadCurrentCar();
  // Without an assembly from the caller the factory is asked now, after the wait, not when the
  // request was made.
  Ptr<CarFactory::CarAssembly> a = assembly ? assembly : carFactory->Car();
  if (currentStockCar_) {
    a->For(currentStockCar_);
  } else if (currentPlayerCar_) {
    a->For(currentPlayerCar_);
  }
  // These come after For, so the build's customization and physics details are laid over those of
  // the chosen car. Either part may be missing and is then left as it was.
  if (currentCustomBuild_) {
    if (currentCustomBuild_->Customization()) {
      a->WithCustomization(currentCustomBuild_->Customization());
    }
    if (currentCustomBuild_->CarDetails()) {
      a->WithPhysicsDetails(currentCustomBuild_->CarDetails());
    }
  }
  Ptr<CarGarage> car = InstantiateCar(a);
  currentCar_ = car.get();
  SceneObject* object = car->GameObject();
  // A kinematic body is not moved by gravity or contacts, so the car stays where it is placed.
  if (Rigidbody* body = car->Body.get()) body->SetIsKinematic(true);
  if (SceneObject* p = podium.get()) {
    // The car keeps its local placement on the podium, standing on its top.
    glm::vec3 local = object->Position();
    // The pose is read before SetParent, since world position and rotation would include the
    // podium's own afterwards.
    glm::quat rotation = object->Rotation();
    object->SetParent(p, false);
    object->SetLocalPosition(local);
    object->SetLocalRotation(rotation);
  }
  // Multiplying on the left turns the car about the world's up axis, after its own rotation. It
  // also applies when there is no podium.
  object->SetRotation(glm::angleAxis(glm::radians(initialCarAngle), glm::vec3(0, 1, 0)) *
                      object->Rotation());
  // The car stays in the scene for two more frames before anyone hears of it. A newer request can
  // arrive in that time, so the number is checked again afterwards.
  co_await NextFrame{};
  co_await NextFrame{};
  if (number != loadNumber_) {
    // A newer request takes this car off again; its caller waits for that one's car.
    overtaken_.push_back(std::move(onShown));
    co_return;
  }
  // Cleared before the callbacks run, so that one asking for this same car again is answered at
  // once instead of being queued with no load left to serve it.
  loading_ = false;
  // The picture comes before the callbacks, because a callback may ask for another car.
  RenderThumbnail();
  // The list is moved out before it is walked: a callback may request a car and add to overtaken_,
  // which would invalidate the loop's iterators. Callers waiting here are told of the car that now
  // stands, even if they had asked for another one.
  std::vector<Callback<>> waiting = std::move(overtaken_);
  overtaken_.clear();
  for (const Callback<>& caller : waiting) caller.Fire();
  onShown.Fire();
}

// --- GarageEnvironment ---

namespace {

// While it lives, a picture camera sees the shown car alone (with its own shadow), on a
// layer nothing else in the game uses: the picture keeps its transparent ground instead of the
// garage's walls and podium. The scene's lights still light the car.
class CarAlone {
 public:
  // The highest bit of the 32-bit culling mask, hence the unsigned shift further down.
  static constexpr int kPictureLayer = 31;
  // Walks the car's whole tree with an explicit stack and notes each object's layer, as parts may
  // sit on different ones. Without a car the mask is left unchanged.
  CarAlone(SceneObject* car, Camera& camera) : camera_(camera), mask_(camera.cullingMask) {
    if (!car) return;
    std::vector<SceneObject*> pending{car};
    while (!pending.empty()) {
      SceneObject* o = pending.back();
      pending.pop_back();
      layers_.emplace_back(o, o->Layer());
      o->SetLayer(kPictureLayer);
      for (const Ptr<SceneObject>& child : o->Children())
        if (child.get()) pending.push_back(child.get());
    }
    camera_.cullingMask = 1u << kPictureLayer;
  }
  // Puts back the camera's mask and each layer, skipping objects that have been destroyed in the
  // meantime.
  ~CarAlone() {
    camera_.cullingMask = mask_;
    for (auto& [object, layer] : layers_)
      if (object) object->SetLayer(layer);
  }
  // A copy would put the layers and the mask back a second time, at whatever moment it ended.
  CarAlone(const CarAlone&) = delete;
  CarAlone& operator=(const CarAlone&) = delete;

 private:
  Camera& camera_;
  std::uint32_t mask_;
  std::vector<std::pair<Ref<SceneObject>, int>> layers_;
};

SceneObject* ShownCar(const AbstractGarageEnvironment& environment) {
  CarGarage* car = environment.CurrentCar();
  return car ? car->GameObject() : nullptr;
}

}  // namespace

// The flag must be worked out before the base call, which overwrites currentPlayerCar_. A new car
// makes its picture due; asking again for one that already stands does not.
void GarageEnvironment::ShowPlayerCar(const Ptr<PlayerCar>& car, Callback<> onShown,
                                      const Ptr<CarFactory::CarAssembly>& assembly) {
  // A repeated request for the car still on its way keeps its picture due.
  shouldRenderThumbnail_ = car != currentPlayerCar_ || (loading_ && shouldRenderThumbnail_);
  AbstractGarageEnvironment::ShowPlayerCar(car, onShown, assembly);
}

void GarageEnvironment::Awake() {
  AbstractGarageEnvironment::Awake();
  // Disabled cameras do not draw by themselves; they are handed to the picture renderer when a
  // picture is wanted.
  for (Camera* c : {thumbnailCamera.get(), garageButtonCamera.get()})
    if (c) c->SetEnabled(false);
}

// Called by the loading routine once the car stands. Each early return means there is no picture
// to take: no camera or car, not due, no drawing context, already on disk, or no dimensions to
// frame the car by.
void GarageEnvironment::RenderThumbnail() {
  Camera* camera = thumbnailCamera.get();
  if (!camera || !currentPlayerCar_ || !shouldRenderThumbnail_) return;
  // A headless run without a drawing context keeps the built-in pictures.
  if (Renderer::CurrentMode() == Renderer::Mode::None) return;
  auto assets = DependencyInjector::Resolve<CarAssetManager>();
  std::string name = std::to_string(currentPlayerCar_->Id());
  if (assets->IsCarThumbnailsExists(name)) return;
  // The player's own details come first and the stock car's fill in when they are missing; length
  // and height are needed for the framing.
  Ptr<wire::CarDetails> details = currentPlayerCar_->Thrift()->Details();
  const Ptr<Cars::Car>& stock = currentPlayerCar_->StockCar();
  if (!details && stock) details = stock->Thrift()->Details();
  if (!details) return;
  // A customized car is pictured as it is, under its own id; an atelier car as the atelier's.
  if (!currentPlayerCar_->Thrift()->Customization() && stock &&
      stock->Thrift()->HasTuningAtelier()) {
    name = CarAssetManager::AdditionalAssetName(*stock);
    if (assets->IsCarThumbnailsExists(name)) return;
  }
  // This must be a named variable: it keeps the car isolated until the function returns, whereas a
  // temporary would undo the layers before the picture is drawn.
  CarAlone alone(ShownCar(*this), *camera);
  DependencyInjector::Resolve<CarPictureRenderer>()->RenderAndSaveThumbnail(
      name, static_cast<float>(details->Length()), static_cast<float>(details->Height()), *camera);
}

// Files a picture of the shown car for the garage button. The podium and the layers are changed
// only for the time of the drawing, after the checks have passed, so a call that draws nothing
// leaves the scene untouched.
void GarageEnvironment::RenderGarageButtonBackground() {
  Camera* camera = garageButtonCamera.get();
  if (!camera || !currentPlayerCar_ || Renderer::CurrentMode() == Renderer::Mode::None) return;
  // Once per profile and car: a picture already drawn is kept, and the podium is left alone.
  const Ptr<Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  if (!profile || !profile->PlayerCars) return;
  // The picture is filed under the profile's current car: another car shown is not pictured.
  const Ptr<PlayerCar> current = profile->PlayerCars->CurrentCar();
  if (!current || current->Id() != currentPlayerCar_->Id()) return;
  // With an error code the check does not throw; a path that cannot be examined counts as absent,
  // and the picture is drawn.
  std::error_code error;
  if (std::filesystem::exists(
          CarAssetManager::ThumbnailFilePath(
              CarAssetManager::AppPortretsPath(),
              CarAssetManager::GarageButtonFileName(profile->Id(), currentPlayerCar_->Id()), false),
          error))
    return;
  // The picture shows the car as it first stands; the player's own turn of it comes back after.
  GarageCarView* view = viewCarController.get();
  // The view's podium is preferred, as it is the one the view turns. If the view has none, nothing
  // is turned or put back.
  SceneObject* p = view ? view->Podium() : podium.get();
  const glm::quat turned = p ? p->LocalRotation() : glm::quat(1, 0, 0, 0);
  if (p) p->SetLocalRotation(glm::quat(1, 0, 0, 0));
  {
    CarAlone alone(ShownCar(*this), *camera);
    // The drawing has to be finished when this call returns, since the layers, the mask and the
    // podium's turn are restored right after it.
    DependencyInjector::Resolve<CarPictureRenderer>()->RenderAndSaveGarageButtonBackground(*camera);
  }
  if (p) p->SetLocalRotation(turned);
}

// --- ShopEnvironment ---

void ShopEnvironment::Awake() {
  AbstractGarageEnvironment::Awake();
  shopThumbnailCamera->SetEnabled(false);
}

// Gives null when no template is named or it cannot be loaded, so callers have to check the
// result.
Ptr<SceneObject> ShopEnvironment::SpawnScreenshot() {
  if (screenshotTemplate.empty()) return nullptr;
  Ptr<Template> shot = Resources::LoadTemplate(screenshotTemplate);
  return shot ? shot->Instantiate() : nullptr;
}

void ShopEnvironment::RenderThumbnail() {
  Camera* camera = shopThumbnailCamera.get();
  if (!camera || !currentStockCar_ || Renderer::CurrentMode() == Renderer::Mode::None) return;
  // An atelier car is filed under the atelier's name and a custom build under its own id. A plain
  // stock car keeps an empty name and gets no picture.
  std::string name;
  if (currentStockCar_->Thrift()->HasTuningAtelier()) {
    name = CarAssetManager::AdditionalAssetName(*currentStockCar_);
  } else if (currentCustomBuild_) {
    name = currentCustomBuild_->Id();
  }
  if (name.empty()) return;
  auto assets = DependencyInjector::Resolve<CarAssetManager>();
  if (assets->IsCarThumbnailsExists(name)) return;
  const Ptr<wire::CarDetails>& details = currentStockCar_->Thrift()->Details();
  if (!details) return;
  CarAlone alone(ShownCar(*this), *camera);
  DependencyInjector::Resolve<CarPictureRenderer>()->RenderAndSaveThumbnail(
      name, static_cast<float>(details->Length()), static_cast<float>(details->Height()), *camera);
}

// --- CustomizationEnvironment ---

CarGarageCustomization* CustomizationEnvironment::CurrentCarCustomization() const {
  // Null when no car stands or when the one standing has no customization component.
  return dynamic_cast<CarGarageCustomization*>(currentCar_.get());
}

// The base's loading routine calls this, which is what makes the cast in CurrentCarCustomization
// succeed for cars loaded here.
Ptr<CarGarage> CustomizationEnvironment::InstantiateCar(
    const Ptr<CarFactory::CarAssembly>& assembly) {
  return assembly->Create<CarGarageCustomization>();
}

// --- EnvironmentManager ---

namespace {

// Returns the first match, going through the scene's roots in order, or null when there is no
// runtime, scene or match.
template <class T>
T* FindInScene() {
  Runtime* runtime = Runtime::Current();
  Scene* scene = runtime ? runtime->ActiveScene() : nullptr;
  if (!scene) return nullptr;
  for (const Ptr<SceneObject>& root : scene->Roots()) {
    if (!root.get()) continue;
    if (T* t = root->GetComponentInChildren<T>(true)) return t;
  }
  return nullptr;
}

}  // namespace

// The result is cached and searched for again only while the reference is empty. In a scene
// without a garage each call therefore walks the scene anew.
AbstractGarageEnvironment* EnvironmentManager::GetAbstractGarageEnvironment() {
  if (!garage_.get()) garage_ = FindInScene<AbstractGarageEnvironment>();
  return garage_.get();
}

// --- GaragePodium ---

namespace {

// A solid of revolution about y from a profile of (radius, height) points, outside first.
Ptr<Mesh> Lathe(const std::vector<glm::vec2>& profile, int steps) {
  // Each pair of profile points gets its own two rings of vertices, so normals are not shared
  // between bands and the edges stay sharp. Neighbouring points must differ, as a band of zero
  // length has no direction to normalize.
  std::vector<glm::vec3> positions, normals;
  std::vector<uint32_t> indices;
  for (size_t j = 0; j + 1 < profile.size(); ++j) {
    glm::vec2 a = profile[j], b = profile[j + 1];
    glm::vec2 d = glm::normalize(b - a);
    // The direction turned by a right angle: a band going straight up, (0, 1), gives (1, 0), away
    // from the axis; one going inwards, (-1, 0), gives (0, 1), upwards. A profile listed the other
    // way round would be lit from the wrong side.
    glm::vec2 n2(d.y, -d.x);  // outwards for a profile that runs up and inwards
    // The column at the full turn repeats the first one, so the last quad finds its p + 2 and p +
    // 3 without wrapping.
    for (int i = 0; i <= steps; ++i) {
      float t = 6.2831853f * static_cast<float>(i) / static_cast<float>(steps);
      glm::vec3 radial(std::cos(t), 0, std::sin(t));
      positions.push_back(radial * a.x + glm::vec3(0, a.y, 0));
      positions.push_back(radial * b.x + glm::vec3(0, b.y, 0));
      glm::vec3 n = glm::normalize(radial * n2.x + glm::vec3(0, n2.y, 0));
      normals.push_back(n);
      normals.push_back(n);
    }
    // The index of this band's first vertex. With 96 steps a band adds 194 vertices, so the second
    // band ends at 388 and starts at 194.
    uint32_t base = static_cast<uint32_t>(positions.size()) - 2 * static_cast<uint32_t>(steps + 1);
    for (int i = 0; i < steps; ++i) {
      uint32_t p = base + 2 * static_cast<uint32_t>(i);
      // p and p + 1 are the lower and upper profile points of one column, p + 2 and p + 3 those of
      // the next; two triangles fill the quad between them.
      indices.insert(indices.end(), {p, p + 1, p + 2, p + 1, p + 3, p + 2});
    }
  }
  auto mesh = New<Mesh>();
  mesh->SetVertices(positions);
  mesh->SetNormals(normals);
  mesh->SetTriangles(std::span<const uint32_t>(indices));
  return mesh;
}

Ptr<Material> Surface(const char* name, glm::vec3 albedo, glm::vec4 finish) {
  auto m = New<Material>(Shader::Find("Strevo/CarSurface"));
  m->name = name;
  m->SetColor("_Color", glm::vec4(albedo, 1));
  m->SetVector("_Finish", finish);
  return m;
}

// The backdrop round the stage: a wall that is lightest at the floor and darkens upwards,
// with both windings so that it shows from inside and out.
Ptr<Mesh> Backdrop(float radius, float height, glm::vec3 bottom, glm::vec3 top, int steps) {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec4> colors;
  std::vector<uint32_t> indices;
  const int rows = 8;
  for (int j = 0; j <= rows; ++j) {
    // The colour mix uses the square root of this height share: the first row above the floor, at
    // 0.125, is already 0.35 of the way to the top colour, and the middle row 0.71.
    const float t = static_cast<float>(j) / rows;
    // Most of the change happens low on the wall, like light falling off above a lit floor.
    const glm::vec3 c = glm::mix(bottom, top, std::sqrt(t));
    for (int i = 0; i <= steps; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(steps);
      positions.emplace_back(std::cos(a) * radius, t * height, std::sin(a) * radius);
      colors.emplace_back(c, 1);
    }
  }
  const uint32_t row = static_cast<uint32_t>(steps + 1);
  for (uint32_t j = 0; j < static_cast<uint32_t>(rows); ++j) {
    for (uint32_t i = 0; i < static_cast<uint32_t>(steps); ++i) {
      // q lies directly above p in the next row. The first six indices make the quad's two
      // triangles, and the last six repeat them in reverse order for the other side.
      const uint32_t p = j * row + i, q = p + row;
      indices.insert(indices.end(), {p, q, p + 1, p + 1, q, q + 1, p, p + 1, q, p + 1, q + 1, q});
    }
  }
  auto mesh = New<Mesh>();
  mesh->SetVertices(positions);
  mesh->SetColors(colors);
  mesh->SetTriangles(std::span<const uint32_t>(indices));
  return mesh;
}

}  // namespace

// Builds the stage at run time. The top and the ring are children of the podium and turn with it,
// while the floor and the wall hang on the podium's parent and stay still when it spins.
void GaragePodium::Awake() {
  constexpr float kBackdropRadius = 16;
  SceneObject* self = GameObject();
  float r = radius, h = height;
  auto top = SceneObject::Create("podium_top", self);
  // The profile climbs the side, cuts the edge with a 2 cm bevel and runs in to the middle, the
  // order in which Lathe's normals point outwards.
  auto topRenderer = top->AddComponent<MeshRenderer>();
  // The top is the podium's own height 0, where the car stands.
  topRenderer->mesh = Lathe({{r, -h}, {r, -0.02f}, {r - 0.02f, 0}, {0.001f, 0}}, 96);
  topRenderer->SetMaterials({Surface("Podium", glm::vec3(0.02f), {0.15f, 0.45f, 0.35f, 0})});
  auto ring = SceneObject::Create("podium_ring", self);
  auto ringRenderer = ring->AddComponent<MeshRenderer>();
  // A thin lit line round the podium's edge, just below its top.
  ringRenderer->mesh = Lathe(
      {{r + 0.012f, -0.045f}, {r + 0.012f, -0.03f}, {r + 0.004f, -0.03f}, {r + 0.004f, -0.045f}},
      96);
  ringRenderer->SetMaterials(
      {Surface("PodiumRing", glm::vec3(0.35f, 0.6f, 1.0f), {0, 0.2f, 1, 0.9f})});
  auto floor = SceneObject::Create("floor", self->Parent());
  auto floorRenderer = floor->AddComponent<MeshRenderer>();
  // The podium's origin is its top, so the floor lies one podium height below it.
  floor->SetPosition(self->Position() - glm::vec3(0, h, 0));
  // A flat profile that runs inwards has its normals pointing up. The radius is the wall's, so the
  // two meet without a gap.
  floorRenderer->mesh = Lathe({{kBackdropRadius, 0}, {0.001f, 0}}, 64);
  floorRenderer->SetMaterials({Surface("GarageFloor", floorColor, {0, 0.75f, 0.2f, 0})});
  auto wall = SceneObject::Create("backdrop", self->Parent());
  wall->SetPosition(floor->Position());
  auto wallRenderer = wall->AddComponent<MeshRenderer>();
  wallRenderer->mesh = Backdrop(kBackdropRadius, 7, backdropBottom, backdropTop, 96);
  // The wall mesh carries colours but no normals, so it needs a shader that does no lighting.
  auto wallMaterial = New<Material>(Shader::Find("Strevo/Unlit"));
  wallMaterial->name = "GarageBackdrop";
  wallRenderer->SetMaterials({wallMaterial});
  AddFloorReflection(top.get(), floor.get());
}

void GaragePodium::AddFloorReflection(SceneObject* top, SceneObject* floor) {
  // The podium's top mirrors the car, and the floor round it more faintly, from Medium up (the
  // reflection switches itself off at Low). The plane is the podium's top; the surfaces at it
  // and below are never drawn into the mirror.
  SceneObject* self = GameObject();
  top->SetLayer(RenderLayers::kGarageEnvironmentWater);
  floor->SetLayer(RenderLayers::kGarageEnvironmentWater);
  // Made a sibling of the podium, so the mirror does not turn with it.
  auto mirror = SceneObject::Create("floor_reflection", self->Parent());
  // Kept inactive until its mesh, material and camera are set, so that the reflection does not
  // start up half configured.
  mirror->SetActive(false);
  mirror->SetPosition(self->Position());
  // The lift keeps the mirror 3 mm above the surfaces it covers; in the same plane the two would
  // flicker against each other.
  const float r = radius, h = height, lift = 0.003f;
  auto renderer = mirror->AddComponent<MeshRenderer>();
  // Two bands: one on the podium's top, one on the floor a podium height lower, with the lit rim
  // left uncovered between them. The last value of each point falls from 1 in the middle to 0 at 7
  // m beyond the edge, so the floor's band has no visible border.
  renderer->mesh = PlanarReflectionSurface::Rings(
      {{{0, lift, 1}, {r * 0.6f, lift, 0.9f}, {r - 0.03f, lift, 0.6f}},
       {{r + 0.05f, lift - h, 0.4f}, {r + 2.5f, lift - h, 0.18f}, {r + 7, lift - h, 0}}},
      96);
  auto material = New<Material>(Shader::Find("Strevo/FloorReflection"));
  material->name = "GarageFloorReflection";
  renderer->material = material;
  auto reflection = mirror->AddComponent<PlanarReflection>();
  reflection->resolutionFactor = 0.5f;
  reflection->offsetY = 0;
  // Garage cameras carry no main-camera tag: the environment names the one to mirror.
  if (auto* env =
          self->Parent() ? self->Parent()->GetComponent<AbstractGarageEnvironment>() : nullptr)
    reflection->reflectedCamera = env->mainCamera;
  mirror->SetActive(true);
}

RaceEnvironment* EnvironmentManager::GetRaceEnvironment() {
  // Cached in the same way as the garage environment, so a scene without a race is searched on
  // each call.
  if (!race_.get()) race_ = FindInScene<RaceEnvironment>();
  return race_.get();
}

DragRaceEnvironment* EnvironmentManager::GetDragRaceEnvironment() {
  return GetRaceEnvironment<DragRaceEnvironment>();
}
