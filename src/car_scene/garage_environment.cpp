/*
 * Puts one car at a time on a garage stage, builds the podium meshes and orbits a camera round a
 * target. A show request records which car is wanted and LoadCar resets the podium; the routine it
 * starts reads that record a frame later, replaces the old car, takes the thumbnail and fires the
 * callback. The current car fields link request and routine, so they must be set before LoadCar.
 * Derived environments alter single steps by overriding InstantiateCar or RenderThumbnail. The
 * camera mover keeps wanted and shown values apart and eases the shown ones towards the wanted.
 */
#include "car_scene/garage_environment.h"

#include "car_scene/car_picture_renderer.h"
#include "cars/car_asset_manager.h"
#include "engine/render/renderer.h"

#include "services/data_science_analytics.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "core/log.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "player/player_cars.h"
#include "race/drag_race_environment.h"
#include "wire/Car.h"
#include "wire/PlayerCar.h"

REFLECT(AbstractGarageEnvironment, Component, FIELD(initialCarAngle), FIELD(podium),
        FIELD(pointOfInterest), FIELD(mainCamera), FIELD(cameraMover));
REFLECT(GarageEnvironment, AbstractGarageEnvironment);
REFLECT(ShopEnvironment, AbstractGarageEnvironment);
REFLECT(CustomizationEnvironment, AbstractGarageEnvironment);
REFLECT(AugmentedRealityEnvironment, AbstractGarageEnvironment, FIELD(lightProbeGroup));
REFLECT(CarShowRoomEnvironment, AbstractGarageEnvironment);
REFLECT(EnvironmentManager, Object);
SERVICE(EnvironmentManager);
REFLECT(GaragePodium, Component, FIELD(radius), FIELD(height));
REFLECT(GarageCameraMover, Component, FIELD(target), FIELD(distance), FIELD(minDistance),
        FIELD(maxDistance), FIELD(azimuth), FIELD(polar), FIELD(minPolar), FIELD(maxPolar),
        FIELD(sensitivity), FIELD(padSpeed), FIELD(damping));

// --- AbstractGarageEnvironment ---

void AbstractGarageEnvironment::Awake() {
  DependencyInjector::InjectObject(*this);
}

// A null car is logged, leaves the shown car in place and does not fire onShown. Clearing the
// player car here makes a later request for that same player car build it again instead of taking
// the shortcut in ShowPlayerCar.
void AbstractGarageEnvironment::ShowStockCar(const Ptr<Cars::Car>& car, Callback<> onShown,
                                             const Ptr<wire::CarCustomBuild>& customBuild) {
  if (!car) {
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

void AbstractGarageEnvironment::ShowPlayerCar(const Ptr<PlayerCar>& car, Callback<> onShown,
                                              const Ptr<CarFactory::CarAssembly>& assembly) {
  currentStockCar_ = nullptr;
  currentCustomBuild_ = nullptr;
  // A car already standing needs no rebuild: the callback fires inside this call, not frames
  // later, and the given assembly goes unused. The comparison is by pointer, so another object for
  // the same car is loaded anew.
  if (car && car == currentPlayerCar_ && currentCar_.get()) {
    onShown.Fire();
    return;
  }
  if (!car) {
    Log::Error("ShowPlayerCar. Player car is null.");
    DependencyInjector::Resolve<DataScienceAnalytics>()->LogError(
        "ShowPlayerCar. Player car is null.", "");
    return;
  }
  currentPlayerCar_ = car;
  LoadCar(assembly, onShown);
}

void AbstractGarageEnvironment::UnloadCurrentCar() {
  if (CarGarage* car = currentCar_.get()) {
    if (SceneObject* o = car->GameObject()) DestroyImmediate(o);
  }
  currentCar_ = nullptr;
}

void AbstractGarageEnvironment::LoadCar(const Ptr<CarFactory::CarAssembly>& assembly,
                                        Callback<> onShown) {
  // The glm constructor takes w first, so this is the identity; a turn left over from the last car
  // does not add to the next one's initial angle.
  if (SceneObject* p = podium.get()) p->SetLocalRotation(glm::quat(1, 0, 0, 0));
  StartRoutine(WaitAndInstantiateCar(assembly, onShown));
}

Ptr<CarGarage> AbstractGarageEnvironment::InstantiateCar(
    const Ptr<CarFactory::CarAssembly>& assembly) {
  return assembly->Create<CarGarage>();
}

Routine AbstractGarageEnvironment::WaitAndInstantiateCar(Ptr<CarFactory::CarAssembly> assembly,
                                                         Callback<> onShown) {
  co_await NextFrame{};
  UnloadCurrentCar();
  Ptr<CarFactory::CarAssembly> a = assembly ? assembly : carFactory->Car();
  // At most one of the two is set, since each show method clears the other's field. A custom build
  // accompanies a stock car only and is laid over it below, either part of it being optional.
  if (currentStockCar_) {
    a->For(currentStockCar_);
  } else if (currentPlayerCar_) {
    a->For(currentPlayerCar_);
  }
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
  // Gravity and contacts do not move a kinematic body, so the car stays where the podium carries
  // it.
  if (Rigidbody* body = car->Body.get()) body->SetIsKinematic(true);
  if (SceneObject* p = podium.get()) {
    // The car keeps its local placement on the podium, standing on its top.
    glm::vec3 local = object->Position();
    glm::quat rotation = object->Rotation();
    // The placement was read before the parent changes and is set again as a local one: a car
    // built at height 0.3 ends up 0.3 above the podium's origin, wherever the podium stands.
    object->SetParent(p, false);
    object->SetLocalPosition(local);
    object->SetLocalRotation(rotation);
  }
  // Multiplied from the left, the turn is about the vertical axis and comes on top of the rotation
  // the car already has.
  object->SetRotation(glm::angleAxis(glm::radians(initialCarAngle), glm::vec3(0, 1, 0)) *
                      object->Rotation());
  co_await NextFrame{};
  co_await NextFrame{};
  RenderThumbnail();
  onShown.Fire();
}

// --- GarageEnvironment ---

void GarageEnvironment::ShowPlayerCar(const Ptr<PlayerCar>& car, Callback<> onShown,
                                      const Ptr<CarFactory::CarAssembly>& assembly) {
  // Compared before the base call, which overwrites currentPlayerCar_; RenderThumbnail reads the
  // flag frames later.
  shouldRenderThumbnail_ = car != currentPlayerCar_;
  AbstractGarageEnvironment::ShowPlayerCar(car, onShown, assembly);
}

void GarageEnvironment::RenderThumbnail() {
  if (!shouldRenderThumbnail_ || !currentPlayerCar_) return;
  Camera* camera = mainCamera.get();
  // A headless run without a drawing context keeps the built-in pictures.
  if (!camera || Renderer::CurrentMode() == Renderer::Mode::None) return;
  auto pictures = DependencyInjector::Resolve<CarPictureRenderer>();
  // The button background is drawn for each newly requested car, while the thumbnail below is made
  // only when none exists under the car's id.
  pictures->RenderAndSaveGarageButtonBackground(*camera);
  const std::string name = std::to_string(currentPlayerCar_->Id());
  if (DependencyInjector::Resolve<CarAssetManager>()->IsCarThumbnailsExists(name)) return;
  Ptr<wire::CarDetails> details = currentPlayerCar_->Thrift()->Details();
  // The player car's own details take precedence over the catalogue's; with neither there is no
  // length or height to pass on, and no thumbnail is made.
  if (!details && currentPlayerCar_->StockCar())
    details = currentPlayerCar_->StockCar()->Thrift()->Details();
  if (!details) return;
  pictures->RenderAndSaveThumbnail(name, static_cast<float>(details->Length()),
                                   static_cast<float>(details->Height()), *camera);
}

// --- CustomizationEnvironment ---

CarGarageCustomization* CustomizationEnvironment::CurrentCarCustomization() const {
  return dynamic_cast<CarGarageCustomization*>(currentCar_.get());
}

Ptr<CarGarage> CustomizationEnvironment::InstantiateCar(
    const Ptr<CarFactory::CarAssembly>& assembly) {
  return assembly->Create<CarGarageCustomization>();
}

// --- EnvironmentManager ---

namespace {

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

AbstractGarageEnvironment* EnvironmentManager::GetAbstractGarageEnvironment() {
  // A failed search leaves the reference null, so the next call searches again and can find an
  // environment added since.
  if (!garage_.get()) garage_ = FindInScene<AbstractGarageEnvironment>();
  return garage_.get();
}

// --- GaragePodium ---

namespace {

// A solid of revolution about y from a profile of (radius, height) points, outside first.
Ptr<Mesh> Lathe(const std::vector<glm::vec2>& profile, int steps) {
  std::vector<glm::vec3> positions, normals;
  std::vector<uint32_t> indices;
  // Neighbouring points form a band with vertices of its own, so normals are not shared and the
  // edges between bands stay sharp. The two points must differ, or normalize divides by zero.
  for (size_t j = 0; j + 1 < profile.size(); ++j) {
    glm::vec2 a = profile[j], b = profile[j + 1];
    glm::vec2 d = glm::normalize(b - a);
    // A side running up has d (0, 1) and gets (1, 0), pointing outwards; a top running inwards has
    // d (-1, 0) and gets (0, 1), pointing up.
    glm::vec2 n2(d.y, -d.x);  // outwards for a profile that runs up and inwards
    for (int i = 0; i <= steps; ++i) {
      float t = 6.2831853f * static_cast<float>(i) / static_cast<float>(steps);
      glm::vec3 radial(std::cos(t), 0, std::sin(t));
      positions.push_back(radial * a.x + glm::vec3(0, a.y, 0));
      positions.push_back(radial * b.x + glm::vec3(0, b.y, 0));
      glm::vec3 n = glm::normalize(radial * n2.x + glm::vec3(0, n2.y, 0));
      normals.push_back(n);
      normals.push_back(n);
    }
    // The loop above makes steps + 1 columns, the last lying on the first to close the ring. With
    // 96 steps a band adds 2 * 97 = 194 vertices, so the second band's base is 194.
    uint32_t base = static_cast<uint32_t>(positions.size()) - 2 * static_cast<uint32_t>(steps + 1);
    for (int i = 0; i < steps; ++i) {
      uint32_t p = base + 2 * static_cast<uint32_t>(i);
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

}  // namespace

void GaragePodium::Awake() {
  SceneObject* self = GameObject();
  float r = radius, h = height;
  // The profile climbs the side, cuts a 0.02 bevel and stops at radius 0.001 rather than 0, so the
  // innermost triangles keep some area.
  auto top = SceneObject::Create("podium_top", self);
  auto topRenderer = top->AddComponent<MeshRenderer>();
  // The top is the podium's own height 0, where the car stands.
  topRenderer->mesh = Lathe({{r, -h}, {r, -0.02f}, {r - 0.02f, 0}, {0.001f, 0}}, 96);
  topRenderer->SetMaterials({Surface("Podium", glm::vec3(0.02f), {0.15f, 0.45f, 0.35f, 0})});
  auto ring = SceneObject::Create("podium_ring", self);
  auto ringRenderer = ring->AddComponent<MeshRenderer>();
  // The band lies 0.005 to 0.015 outside the podium's side, clear of its surface. With height 0.12
  // it runs from -0.10 up to -0.03; the height must exceed 0.05 for it to have any upright extent.
  ringRenderer->mesh = Lathe({{r + 0.015f, 0.02f - h},
                              {r + 0.015f, -0.03f},
                              {r + 0.005f, -0.03f},
                              {r + 0.005f, 0.02f - h}},
                             96);
  ringRenderer->SetMaterials(
      {Surface("PodiumRing", glm::vec3(0.35f, 0.6f, 1.0f), {0, 0.2f, 1, 2.5f})});
  // The floor is a sibling of the podium, not a child, so it does not turn with the car; it lies h
  // below the podium's top.
  auto floor = SceneObject::Create("floor", self->Parent());
  auto floorRenderer = floor->AddComponent<MeshRenderer>();
  floor->SetPosition(self->Position() - glm::vec3(0, h, 0));
  floorRenderer->mesh = Lathe({{40, 0}, {0.001f, 0}}, 64);
  floorRenderer->SetMaterials(
      {Surface("GarageFloor", glm::vec3(0.012f, 0.013f, 0.016f), {0, 0.6f, 0.12f, 0})});
}

// --- GarageCameraMover ---

void GarageCameraMover::Start() {
  // Starting the shown values at the wanted ones keeps the camera from gliding in on the first
  // frame.
  shownAzimuth_ = azimuth;
  shownPolar_ = polar;
  shownDistance_ = distance;
  Apply();
}

void GarageCameraMover::Orbit(float deltaAzimuth, float deltaPolar) {
  // Azimuth wraps, so 350 plus 20 gives 10; fmod keeps the sign, so 10 minus 20 stays -10. Polar
  // stops at its limits instead.
  azimuth = std::fmod(azimuth + deltaAzimuth, 360.0f);
  polar = std::clamp(polar + deltaPolar, minPolar, maxPolar);
}

void GarageCameraMover::Zoom(float delta) {
  distance = std::clamp(distance + delta, minDistance, maxDistance);
}

void GarageCameraMover::LateUpdate() {
  float dt = static_cast<float>(Time::unscaledDeltaTime());
  if (Input* input = Input::Current()) {
    glm::vec2 pointer = input->MousePosition();
    if (input->GetMouseButtonDown(0)) {
      dragging_ = true;
      // The press sets the reference point, so the first frame of a drag has no movement and the
      // view does not jump.
      lastPointer_ = pointer;
    } else if (!input->GetMouseButton(0)) {
      dragging_ = false;
    }
    if (dragging_) {
      glm::vec2 d = pointer - lastPointer_;
      Orbit(d.x * sensitivity, -d.y * sensitivity);
      lastPointer_ = pointer;
    }
    // An axis value acts as a speed and needs dt, unlike the drag above, which is already a
    // distance per frame.
    Orbit(input->GetAxis("RotationAzimuth") * padSpeed * dt,
          input->GetAxis("RotationPolar") * padSpeed * 0.5f * dt);
    Zoom(-input->GetAxis("Zoom") * 0.5f);
  }
  // Exponential easing does not depend on the frame rate: with damping 5, one step of 0.2 s covers
  // about 0.63 of the gap, and two steps of 0.1 s cover the same.
  float k = 1 - std::exp(-damping * dt);
  // Takes the shorter way round: from a shown 350 to a wanted 10 the difference is 20, not -340.
  float da = std::remainder(azimuth - shownAzimuth_, 360.0f);
  shownAzimuth_ += da * k;
  shownPolar_ += (polar - shownPolar_) * k;
  shownDistance_ += (distance - shownDistance_) * k;
  Apply();
}

void GarageCameraMover::Apply() {
  SceneObject* self = GameObject();
  if (!self) return;
  glm::vec3 centre = target.get() ? target->Position() : glm::vec3(0, 0.6f, 0);
  float a = glm::radians(shownAzimuth_), p = glm::radians(shownPolar_);
  glm::vec3 eye = centre + shownDistance_ * glm::vec3(std::sin(a) * std::cos(p), std::sin(p),
                                                      std::cos(a) * std::cos(p));
  self->SetPosition(eye);
  // The view direction must be neither vertical nor of zero length, so the polar limits have to
  // stay short of 90 degrees and the distance above 0.
  self->SetRotation(glm::quatLookAtLH(glm::normalize(centre - eye), glm::vec3(0, 1, 0)));
}

DragRaceEnvironment* EnvironmentManager::GetDragRaceEnvironment() {
  return DragRaceEnvironment::Find();
}
