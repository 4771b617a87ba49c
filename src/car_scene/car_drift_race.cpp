/*
 * Dresses a race car for drifting and measures how near it runs to hard obstacles. Awake and the
 * Init overrides prepare the road mask, the simulated vehicle, the hull, the proximity box and the
 * effects; MoveTo and ForceStabilizeOneCar then place the car and let its suspension settle before
 * physics takes over. InitBodyCollider and InitTrigger leave behind the colliders and sizes that
 * CalculateProximityToHardObstacles reads later, so they must run first. An opponent gets neither
 * collider, and its proximity is therefore 0.
 */
#include "car_scene/car_drift_race.h"

#include <algorithm>

#include "car_scene/auto_steering_choice.h"
#include "car_scene/physics/wheel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "car_scene/audio/car_sound.h"
#include "car_scene/looks/car_vfx.h"
#include "core/injector.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_ray_tracer.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/layers.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/vehicle/simulator.h"
#include "player/settings.h"
#include "render/vfx/car_vfx.h"
#include "render/vfx/drift_smoke.h"
#include "wire/CarDetails.h"
#include "wire/Tuple4Q.h"
#include "wire/fint.h"
#include "wire/network_drift_constants.h"
#include "wire/thrift_extensions.h"

REFLECT(AutoSteeringChoice, Object);
// AutoSteering resolves this type through the injector, which is why it is registered here beside
// the car that reads it.
SERVICE(AutoSteeringChoice)
REFLECT(CarDriftRace, CarRace);

namespace {

// The eight corners of a box around `centre`.
void AddBoxCorners(std::vector<glm::vec3>& out, const glm::vec3& centre, const glm::vec3& size) {
  // Half the size, since each corner lies half an edge from the centre on every axis.
  const glm::vec3 h = size * 0.5f;
  // The three bits of i choose the sides: bit 0 for x, bit 1 for y, bit 2 for z. With i = 5
  // (binary 101) the corner is at +x, -y, +z.
  for (int i = 0; i < 8; ++i) {
    out.push_back(centre + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
  }
}

}  // namespace

void CarDriftRace::Awake() {
  DependencyInjector::InjectObject(*this);
  // Must be set before InitRayTracer, which copies the mask into the tracer the wheels use. MoveTo
  // casts against the same mask, so start points and wheels agree on what is road.
  roadLayerMask_ = Layers::Mask({"Road"});
  CarRace::Awake();
}

glm::quat CarDriftRace::Rotation() const {
  return GameObject()->Rotation();
}

// Falls back to the object's pose while there is no body, so callers need no check of their own.
glm::vec3 CarDriftRace::PhysicsPosition() const {
  Rigidbody* body = Body.get();
  return body ? body->Position() : GameObject()->Position();
}

glm::quat CarDriftRace::PhysicsRotation() const {
  Rigidbody* body = Body.get();
  return body ? body->Rotation() : GameObject()->Rotation();
}

glm::vec3 CarDriftRace::Forward() const {
  return GameObject()->Forward();
}

// Reads 0, a released handbrake, until the simulated vehicle exists.
float CarDriftRace::Handbrake() const {
  return HasCar() ? Car().Handbrake() : 0;
}

MeshCollider* CarDriftRace::BodyCollider() const {
  return bodyCollider_.get();
}

BoxCollider* CarDriftRace::ProximityCollider() const {
  return proximityCollider_.get();
}

// One bad component is enough. Checked before a value goes into a physics query or a result,
// because NaN would otherwise spread through the arithmetic that follows.
bool CarDriftRace::IsNanOrInfinity(const glm::vec3& v) {
  return !std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z);
}

bool CarDriftRace::IsNanOrInfinity(const glm::quat& q) {
  return !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w);
}

// --- Set-up ---

void CarDriftRace::InitRayTracer() {
  // The wheels find the track's road objects, not a flat plane.
  rayTracer_ = std::make_unique<PhysicsRayTracer>(roadLayerMask_);
}

void CarDriftRace::InitRigidbody() {
  CarBase::InitRigidbody();
  // Set after the base set-up so that this mode is the one that stays.
  Body->SetCollisionDetection(CollisionDetectionMode::Discrete);
}

bool CarDriftRace::AutoSteering() const {
  // The player's stored drift controls, made with their defaults when there are none yet.
  if (!DependencyInjector::Has<Settings>()) return false;
  return DependencyInjector::Resolve<AutoSteeringChoice>()->AutoSteeringChosen();
}

// The base call comes first because the steps after it use the vehicle and the body.
void CarDriftRace::InitPhysics(const Ptr<wire::CarDetails>& details,
                               const Ptr<wire::SurfaceDetails>& surfaceDetails) {
  CarBase::InitPhysics(details, surfaceDetails);
  InitBodyCollider();
  ManualAccel = true;
  NoEngineShutdown = true;
  vehicle::Vehicle& car = Car();
  car.SetTractionControl(true);
  car.SetAutomaticClutch(true);
  // Drift mode follows the player's steering choice as it stands now; nothing here updates it if
  // the choice changes later.
  if (vehicle::VehicleSimulator* sim = Simulator()) sim->SetDriftMode(AutoSteering());
  car.SetAutomaticShifting(true);
  // The limits are fractions of the car's own rev limiter: at 8000 rpm they are 7600 and 4000. The
  // wide gap keeps the automatic gearbox from hunting between two gears.
  car.SetShiftRpmLimits(car.RevLimiter() * 0.95f, car.RevLimiter() * 0.5f);
  car.AttachBody(Body.get());
  car.SetEngineShutdownAllowed(false);
}

// Builds the hull for the player's car only, so BodyCollider() is null for an opponent.
void CarDriftRace::InitBodyCollider() {
  if (IsOpponent()) return;
  const CarBounds& bounds = Geometry->Bounds;
  // The extents are half sizes, hence the doubling to get the full box.
  const glm::vec3 c = bounds.centre, s = bounds.extents * 2.0f;
  // A low wide box, a tall long one and a narrow full-height one: the hull of the three is a
  // body with bevelled edges that slides along walls instead of catching on them.
  // The bounds reach down to the tyres' contact with the road; a hull that did too would rest
  // on the road beside the wheels and hold the car. Its floor stays at the wheels' centres.
  Wheel* wheel = Geometry->GetWheel(2);
  // Without a wheel the floor is simply the bottom of the bounds. For bounds from 0 to 1.5 high
  // and a wheel radius of 0.3 it lies at 0.3.
  const float floor = c.y - bounds.extents.y + (wheel ? wheel->Radius() : 0.0f);
  std::vector<glm::vec3> corners;
  // Cuts the box off at the floor while leaving its top in place. A box from 0 to 0.9 with the
  // floor at 0.3 becomes 0.3 to 0.9, so its centre moves to 0.6 and its height to 0.6. The minimum
  // height of 0.05 keeps a box that ends below the floor from turning flat or inside out.
  auto box = [&](glm::vec3 centre, glm::vec3 size) {
    const float top = centre.y + size.y / 2, bottom = std::max(centre.y - size.y / 2, floor);
    centre.y = (top + bottom) / 2;
    size.y = std::max(top - bottom, 0.05f);
    AddBoxCorners(corners, centre, size);
  };
  // Each box reaches the full bounds along one axis: this one in length, the next in width, the
  // last in height. The gaps between them become the bevels.
  box({c.x, c.y - 0.2f * s.y, c.z}, {0.8f * s.x, 0.6f * s.y, s.z});
  box(c, {s.x, 0.6f * s.y, 0.8f * s.z});
  box(c, {0.6f * s.x, s.y, 0.6f * s.z});
  Ptr<MeshCollider> collider = GameObject()->AddComponent<MeshCollider>();
  // Only the corner points are given, with no triangles; the convex setting is what turns them
  // into a solid hull.
  collider->SetConvex(true);
  collider->SetMesh(std::move(corners));
  auto material = New<PhysicsMaterial>(GameObject()->Name());
  material->bounciness = 0.02f;
  material->dynamicFriction = 0.4f;
  material->staticFriction = 0.3f;
  // Friction is multiplied with that of the surface touched: sliding on one of 0.5 gives 0.4 * 0.5
  // = 0.2, so a wall slows the car less than either value alone would suggest.
  material->frictionCombine = PhysicsMaterialCombine::Multiply;
  material->bounceCombine = PhysicsMaterialCombine::Average;
  collider->SetMaterial(material);
  bodyCollider_ = collider.get();
}

void CarDriftRace::StabilizePhysics() {
  // The car settles where it was put: no lift onto a ground plane.
  SettleWithPositionIntegration(false);
}

// Makes the box that reaches beyond the car by a margin of w at the sides and l at the ends, and
// stores the sizes the proximity query needs.
void CarDriftRace::InitTrigger() {
  if (IsOpponent()) return;
  const CarBounds& bounds = Geometry->Bounds;
  const glm::vec3 e = bounds.extents;
  const float w = ThriftExtensions::FromFixedFloat(
      wire::network_driftConstants::DRIFT_PROXIMITY_CAR_EXTENT_WIDTH);
  const float l = ThriftExtensions::FromFixedFloat(
      wire::network_driftConstants::DRIFT_PROXIMITY_CAR_EXTENT_LENGTH);
  // The height gets a margin 5% larger than the greater horizontal one. The shortest way out of an
  // obstacle then tends to point sideways rather than up, which is the direction the measurement
  // is about.
  const glm::vec3 size{2 * e.x + 2 * w, 2 * e.y + 1.05f * std::max(2 * w, 2 * l), 2 * e.z + 2 * l};
  Ptr<BoxCollider> box = GameObject()->AddComponent<BoxCollider>();
  box->SetCenter(bounds.centre);
  box->SetSize(size);
  box->SetIsTrigger(true);
  // Stays disabled except during a measurement, so it raises no trigger events while driving.
  box->SetEnabled(false);
  proximityCollider_ = box.get();
  proximityOverlaps_.assign(kOverlapBuffer, nullptr);
  // Half sizes for the coarse search. The height is the car's own, without the margin, so things
  // well above or below the car are not collected.
  proximityOverlapSize_ = {size.x / 2, e.y, size.z / 2};
  // What remains is the margin on each side of the car: with w = 1 and l = 2 it is (1, 2.1, 2).
  // ProximityTo scales depths by it.
  proximityPenetrationSize_ = (size - 2.0f * e) / 2.0f;
}

void CarDriftRace::InitEffects(const Ptr<wire::CarDetails>& details,
                               const Ptr<PlayerCar>& playerCar) {
  CarRace::InitEffects(details, playerCar);
  // The driver's hands follow the car's own steering.
  if (DriverAnimationController* driver = Driver.get()) driver->Drift = true;
  Ptr<Template> sparks = Resources::LoadTemplate("CarVfx/CollisionSparks");
  // Made under the car's parent rather than the car itself, so the sparks do not move along with
  // the body.
  Ptr<SceneObject> instance = sparks ? sparks->Instantiate(GameObject()->Parent()) : nullptr;
  CarVfx* vfx = GameObject()->GetComponent<CarVfx>();
  if (instance && vfx) vfx->collisionSparks = instance->GetComponent<ParticleSystem>();
}

void CarDriftRace::InitSound(const Ptr<wire::CarDetails>& details) {
  if (CarSound* s = Sound.get(); s && details) s->Init(*details, CarSound::Mode::DriftRace);
}

void CarDriftRace::InitWheelSmoke(Wheel& wheel, int physicsWheel, bool) {
  // The lowest quality level goes without smoke.
  if (Options::QualityLevelIndex() <= 0) return;
  SceneObject* locator = wheel.Locator();
  Ptr<Template> t = locator ? Resources::LoadTemplate("CarVfx/DriftSmoke") : nullptr;
  Ptr<SceneObject> smoke = t ? t->Instantiate(locator) : nullptr;
  DriftSmoke* s = smoke ? smoke->GetComponent<DriftSmoke>() : nullptr;
  if (!s) return;
  // The smoke asks for the vehicle at each use instead of keeping a pointer, and gets null once
  // the car is gone or has no vehicle.
  Ref<CarDriftRace> self(this);
  s->Init({[self]() -> vehicle::Vehicle* {
             CarDriftRace* car = self.get();
             return car && car->HasCar() ? &car->Car() : nullptr;
           },
           physicsWheel});
}

void CarDriftRace::InitSkidmark(SceneObject* locator, int physicsWheel) {
  AddSkidmark(locator, physicsWheel, true);
}

// --- Placement ---

void CarDriftRace::MoveTo(const wire::DriftRaceCarPoint& point) {
  vehicle::Vehicle& car = Car();
  // The car arrives at rest, wheels, springs and engine included: what it carried from before
  // (an intro and countdown of as many steps as the frames gave, or a crash) stays behind.
  car.ResetToStartState();
  if (Rigidbody* body = Body.get()) {
    body->SetVelocity(glm::vec3(0));
    body->SetAngularVelocity(glm::vec3(0));
  }
  car.SetTractionControl(true);
  car.SetAutomaticClutch(true);
  car.SetGear(0);
  // Brake and clutch fully down and no throttle, so the car does not creep while it settles.
  car.SetBrake(1);
  car.SetClutch(1);
  car.SetThrottle(0);
  Rigidbody* body = Body.get();
  // Kinematic and without collisions until the pose is final; otherwise the jump could push the
  // car against whatever it passes or lands in.
  body->SetIsKinematic(true);
  body->SetDetectCollisions(false);
  SceneObject* self = GameObject();
  glm::vec3 position =
      point.Position() ? FintExtensions::ToVector3(*point.Position()) : glm::vec3(0);
  glm::vec3 euler =
      point.EulerAngles() ? FintExtensions::ToVector3(*point.EulerAngles()) : glm::vec3(0);
  self->SetPosition(position);
  // The point gives its angles in degrees, the quaternion takes radians.
  self->SetRotation(glm::quat(glm::radians(euler)));
  if (PhysicsWorld* world = PhysicsWorld::Current()) {
    // Brings the physics scene up to date with moved objects, so the ray meets the road where it
    // is now.
    world->Sync();
    RaycastHit hit;
    if (world->Raycast(position, {0, -1, 0}, hit, 1e30f, roadLayerMask_)) {
      // Only the height changes: a point at (10, 5, -3) over road at 4.2 puts the car at (10, 4.2,
      // -3). The ray goes downwards, so a point below the road finds none and keeps its own
      // height.
      self->SetPosition({position.x, hit.point.y, position.z});
    }
  }
  // The body is given the pose directly, because settling reads the body and not the object.
  body->SetPosition(self->Position());
  body->SetRotation(self->Rotation());
  StabilizePhysics();
  body->SetIsKinematic(false);
  body->SetDetectCollisions(true);
}

// Steps this vehicle by itself, leaving the other cars' simulation where it is. The body is frozen
// throughout and receives only the settled result.
void CarDriftRace::ForceStabilizeOneCar(const glm::vec3& position, const glm::quat& rotation,
                                        bool positionIntegration) {
  Rigidbody* body = Body.get();
  body->SetIsKinematic(true);
  body->SetDetectCollisions(false);
  SceneObject* self = GameObject();
  self->SetPosition(position);
  self->SetRotation(rotation);
  body->SetPosition(position);
  body->SetRotation(rotation);
  vehicle::Vehicle& car = Car();
  car.UpdateWheels();
  car.SetPositionIntegration(positionIntegration);
  // The steps must start from the new pose, so it is copied in before them and the result copied
  // back after.
  car.CopyStateFromBody();
  for (int i = 0; i < NUM_INITIAL_FRAMES; ++i) car.Step();
  // Integration is switched off again whatever the caller asked for; it applies to the settling
  // steps only.
  car.SetPositionIntegration(false);
  car.CopyStateToBody();
  body->SetIsKinematic(false);
  body->SetDetectCollisions(true);
}

void CarDriftRace::Update() {
  Rigidbody* body = Body.get();
  // A sleeping body would not be simulated, and a car standing still must still answer the
  // throttle. A kinematic body is left alone.
  if (body && !body->IsKinematic() && body->IsSleeping()) body->WakeUp();
}

// --- Proximity ---

float CarDriftRace::CalculateProximityToHardObstacles() {
  BoxCollider* box = proximityCollider_.get();
  PhysicsWorld* world = PhysicsWorld::Current();
  if (!box || !world) return 0;
  SceneObject* self = GameObject();
  // The body's pose of the last physics step, not the object's: the object is interpolated
  // between steps for the picture, and the race reads the car in the fixed step.
  const glm::vec3 position = PhysicsPosition();
  const glm::quat rotation = PhysicsRotation();
  // The box's centre is local to the car, so it is scaled, turned and then moved into the world.
  const glm::vec3 centre = position + rotation * (box->center * self->LocalScale());
  if (IsNanOrInfinity(centre) || IsNanOrInfinity(rotation)) {
    Log::WarningFormat(
        "{0}, {1}", Format("({0}, {1}, {2})", centre.x, centre.y, centre.z),
        Format("({0}, {1}, {2}, {3})", rotation.x, rotation.y, rotation.z, rotation.w));
    return 0;
  }
  int count = world->OverlapBox(centre, proximityOverlapSize_, rotation, proximityOverlaps_);
  // The car's own hull lies inside the search box. When it is the only hit there is nothing to
  // measure.
  if (count == 1 && proximityOverlaps_[0] == bodyCollider_.get()) return 0;
  // Enabled just for the penetration tests below; the returns above happen before this, so the box
  // is never left on.
  box->SetEnabled(true);
  float most = 0;
  for (int i = 0; i < count; ++i) {
    Collider* other = proximityOverlaps_[i];
    SceneObject* at = other ? other->GameObject() : nullptr;
    if (!at || at->Tag() != kHardObstaclesTag) continue;
    most = std::max(most, ProximityTo(*other, position, rotation));
  }
  box->SetEnabled(false);
  return most;
}

// Turns the depth by which an obstacle enters the proximity box into a share of the margin in that
// direction.
float CarDriftRace::ProximityTo(Collider& obstacle, const glm::vec3& position,
                                const glm::quat& rotation) {
  PhysicsWorld* world = PhysicsWorld::Current();
  SceneObject* at = obstacle.GameObject();
  glm::vec3 direction{0};
  float distance = 0;
  bool overlap = world->ComputePenetration(*proximityCollider_, position, rotation, obstacle,
                                           at->Position(), at->Rotation(), direction, distance);
  if (IsNanOrInfinity(direction)) {
    Log::WarningFormat("({0}, {1}, {2})", direction.x, direction.y, direction.z);
    return 0;
  }
  if (!overlap) return 0;
  // The margins are given along the car's axes, so the world direction is turned into the car's
  // frame first.
  glm::vec3 local = glm::inverse(rotation) * direction;
  const float length = glm::length(local);
  local = length > 1e-5f ? local / length : glm::vec3(0);
  const glm::vec3& p = proximityPenetrationSize_;
  // The margin along this direction. With margins (1, 2.1, 2), straight sideways gives 1, so a
  // depth of 0.25 yields 0.25. Halfway between axes they blend: (0.6, 0, 0.8) gives the length of
  // (0.6, 0, 1.6), about 1.71.
  const float m = glm::length(glm::abs(local) * p);
  // No usable direction or no margin; returning here avoids a division by nearly zero.
  if (m <= 1e-6f * std::max({p.x, p.y, p.z, 1.0f})) return 0;
  // An obstacle that reaches past the margin into the car's bounds stays at 1.
  return std::clamp(distance / m, 0.0f, 1.0f);
}
