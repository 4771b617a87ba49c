/*
 * Turns car movement into camera switches. For the volume triggers, the engine's enter and exit
 * callbacks and the overlap test in Update both lead to Entered and Left, where inside_ drops
 * repeated reports. Entered hands over to OnCarEntered, which FinishTrigger overrides to let a
 * photo finish take precedence. The opponent-pass trigger has no volume and compares the two cars
 * each frame. Both kinds end in the base class's OnActivate and OnDeactivate, which change the
 * camera's priority and isActive_.
 */
#include "race/cameras/camera_rig_trigger.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/camera/virtual_camera.h"
#include "engine/physics/collider.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/vehicle/vehicle.h"
#include "race/cameras/drag_camera_controller.h"
#include "race/drag_race_environment.h"
#include "race/rules/photo_finish_tracker.h"

REFLECT(CameraRigTrigger, Component, OPTIONAL(virtualCamera), FIELD(ignore3rdCamera));
REFLECT(CameraRigColliderTrigger, CameraRigTrigger, FIELD(shouldDisableAfterExit),
        FIELD(activateOnlyAtLastGear));
REFLECT(FinishTrigger, CameraRigColliderTrigger, FIELD(photoFinishTracker));
REFLECT(CameraRigOpponentPassTrigger, CameraRigTrigger, FIELD(distanceDifference),
        FIELD(speedDifference));

// --- CameraRigTrigger ---

VirtualCamera* CameraRigTrigger::Camera() const {
  if (VirtualCamera* c = virtualCamera.get()) return c;
  SceneObject* self = GameObject();
  if (!self) return nullptr;
  if (auto* c = self->GetComponent<VirtualCamera>()) return c;
  return self->GetComponentInChildren<VirtualCamera>(true);
}

void CameraRigTrigger::Awake() {
  // The designed priority has to be read before OnEnable writes 0 to the camera. Read later, it
  // would be 0, and OnActivate could no longer raise the camera above the others.
  if (VirtualCamera* c = Camera()) defaultPriority_ = c->Priority();
}

void CameraRigTrigger::OnEnable() {
  if (VirtualCamera* c = Camera()) {
    c->SetPriority(0);
    if (c->GameObject()) c->GameObject()->SetActive(true);
  }
}

void CameraRigTrigger::OnDisable() {
  if (VirtualCamera* c = Camera()) {
    // A camera on the trigger's own object is left alone here; a separate camera object goes off
    // together with the trigger.
    if (c->GameObject() && c->GameObject() != GameObject()) c->GameObject()->SetActive(false);
    c->SetPriority(defaultPriority_);
  }
}

void CameraRigTrigger::OnActivate() {
  if (VirtualCamera* c = Camera()) {
    c->SetPriority(defaultPriority_);
    c->MoveToTopOfPrioritySubqueue();
  }
  isActive_ = true;
}

void CameraRigTrigger::OnDeactivate() {
  if (VirtualCamera* c = Camera()) c->SetPriority(0);
  isActive_ = false;
}

void CameraRigTrigger::OnThirdCameraControllEnabled() {
  if (isActive_ && !ignore3rdCamera) OnDeactivate();
}

// --- CameraRigColliderTrigger ---

bool CameraRigColliderTrigger::IsCarCollider(const Collider& other) {
  SceneObject* o = other.GameObject();
  return o && o->Tag() == CAR_COLLIDER_TAG;
}

void CameraRigColliderTrigger::OnTriggerEnter(Collider& other) {
  if (IsCarCollider(other)) Entered();
}

void CameraRigColliderTrigger::Entered() {
  // A refused entry leaves inside_ false, so Update tries again each frame while the car still
  // overlaps. With activateOnlyAtLastGear set, a car that drives in with gear 5 of 6 is refused,
  // and the camera comes on once it reaches gear 6 inside the volume.
  if (!IsActiveAndEnabled() || inside_) return;
  auto* own = GameObject()->GetComponent<Collider>();
  if (own && !own->Enabled()) return;
  if (activateOnlyAtLastGear) {
    DragRaceEnvironment* env = DragRaceEnvironment::Find();
    RacingCar* car = env ? env->PlayerCar.get() : nullptr;
    if (!car || car->Physics().Gear() != car->Physics().NumGears()) return;
  }
  inside_ = true;
  OnCarEntered();
}

void CameraRigColliderTrigger::OnCarEntered() {
  OnActivate();
}

void CameraRigColliderTrigger::OnTriggerExit(Collider& other) {
  if (IsCarCollider(other)) Left();
}

void CameraRigColliderTrigger::Left() {
  if (!inside_) return;
  // Cleared whatever shouldDisableAfterExit says, so that the next drive through counts as a new
  // entry; the flag decides only whether the camera is given back.
  inside_ = false;
  if (IsActiveAndEnabled() && shouldDisableAfterExit) OnDeactivate();
}

namespace {

// A box collider's footprint on the ground: the corners of its box, turned, scaled and placed as
// its object is, seen from above (x, z).
bool Footprint(const BoxCollider& box, std::array<glm::vec2, 8>& corners) {
  SceneObject* o = box.GameObject();
  if (!o) return false;
  const glm::mat4& toWorld = o->LocalToWorld();
  for (int i = 0; i < 8; ++i) {
    // The three bits of i choose the side on x, y and z. For i = 5 (binary 101) the sign is (0.5,
    // -0.5, 0.5), so a box of size (4, 2, 10) gives the corner center + (2, -1, 5). All eight
    // corners are needed because in a tilted box the top ones do not lie above the bottom ones.
    glm::vec3 sign((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    glm::vec3 p = glm::vec3(toWorld * glm::vec4(box.center + sign * box.size, 1));
    corners[i] = {p.x, p.z};
  }
  return true;
}

// The box's own right and forward directions seen from above; a side seen end-on falls back to
// the ground's axes.
std::array<glm::vec2, 2> FootprintAxes(const BoxCollider& box) {
  std::array<glm::vec2, 2> axes{glm::vec2(1, 0), glm::vec2(0, 1)};
  const glm::vec3 sides[2] = {box.GameObject()->Right(), box.GameObject()->Forward()};
  for (int i = 0; i < 2; ++i) {
    glm::vec2 flat(sides[i].x, sides[i].z);
    // Normalizing a vector of almost no length would divide by about zero and spoil each later
    // comparison on that axis.
    if (glm::length(flat) > 1e-4f) axes[i] = glm::normalize(flat);
  }
  return axes;
}

// Whether two footprints overlap: no side of either box separates them.
bool FootprintsOverlap(const BoxCollider& a, const BoxCollider& b) {
  std::array<glm::vec2, 8> ca, cb;
  if (!Footprint(a, ca) || !Footprint(b, cb)) return false;
  std::array<glm::vec2, 2> axesA = FootprintAxes(a), axesB = FootprintAxes(b);
  // Each box is projected onto the axis as an interval, and one axis with a gap proves the boxes
  // apart. If a spans 0 to 4 and b spans 5 to 7, hiA 4 is below loB 5 and the answer is false.
  // Intervals that just touch, such as 0 to 4 and 4 to 7, count as overlapping.
  for (const glm::vec2& axis : {axesA[0], axesA[1], axesB[0], axesB[1]}) {
    float loA = 1e30f, hiA = -1e30f, loB = 1e30f, hiB = -1e30f;
    for (const glm::vec2& p : ca) {
      loA = std::min(loA, glm::dot(p, axis));
      hiA = std::max(hiA, glm::dot(p, axis));
    }
    for (const glm::vec2& p : cb) {
      loB = std::min(loB, glm::dot(p, axis));
      hiB = std::max(hiB, glm::dot(p, axis));
    }
    if (hiA < loB || hiB < loA) return false;
  }
  return true;
}

}  // namespace

void CameraRigColliderTrigger::Update() {
  auto* own = GameObject()->GetComponent<BoxCollider>();
  std::optional<bool> overlap = own ? PlayerCarOverlaps(*own) : std::nullopt;
  // No answer is different from no overlap: inside_ then stays as it is, and the engine's enter
  // and exit callbacks alone decide.
  if (!overlap) return;
  if (*overlap && !inside_) Entered();
  if (!*overlap && inside_) Left();
}

std::optional<bool> CameraRigColliderTrigger::PlayerCarOverlaps(const BoxCollider& volume) {
  DragRaceEnvironment* env = DragRaceEnvironment::Find();
  RacingCar* car = env ? env->PlayerCar.get() : nullptr;
  SceneObject* carObject = nullptr;
  if (car) {
    // The car's owner may be a scene object itself or a component on one; a cast that does not fit
    // leaves carObject unchanged.
    if (auto* o = dynamic_cast<SceneObject*>(&car->Owner())) carObject = o;
    if (auto* c = dynamic_cast<Component*>(&car->Owner())) carObject = c->GameObject();
  }
  BoxCollider* carBox = carObject && carObject->Tag() == CAR_COLLIDER_TAG
                            ? carObject->GetComponent<BoxCollider>()
                            : nullptr;
  if (!carBox || !volume.GameObject()) return std::nullopt;
  return FootprintsOverlap(volume, *carBox);
}

void CameraRigColliderTrigger::OnThirdCameraControllEnabled() {
  if (ignore3rdCamera) return;
  if (isActive_) OnDeactivate();
  // Entered returns while the collider is disabled, so this keeps the overlap test in Update from
  // switching the camera on during third-camera control.
  if (auto* collider = GameObject()->GetComponent<Collider>()) collider->SetEnabled(false);
}

void CameraRigColliderTrigger::OnThirdCameraControllDisabled() {
  if (auto* collider = GameObject()->GetComponent<Collider>()) collider->SetEnabled(true);
}

// --- FinishTrigger ---

void FinishTrigger::OnCarEntered() {
  // Entered has set inside_ before this call, so the choice between the two finish cameras is made
  // once per entry.
  PhotoFinishTracker* tracker = photoFinishTracker.get();
  if (tracker && tracker->CheckIfPhotoFinish()) {
    // A close finish is filmed by the photo-finish camera instead.
    tracker->Force = true;
    return;
  }
  OnActivate();
}

// --- CameraRigOpponentPassTrigger ---

void CameraRigOpponentPassTrigger::Enable(DragCameraController* controller, RacingCar* playerCar,
                                          RacingCar* opponentCar) {
  controller_ = controller;
  playerCar_ = playerCar;
  opponentCar_ = opponentCar;
}

void CameraRigOpponentPassTrigger::Update() {
  RacingCar* player = playerCar_.get();
  RacingCar* opponent = opponentCar_.get();
  DragCameraController* controller = controller_.get();
  if (!player || !opponent || !controller || controller->IsInThrdCameraControl()) return;
  // Absolute differences make the test the same whichever car is ahead or faster. With the
  // defaults of 20 m and 10 km/h, cars 15 m apart at 150 and 165 km/h are passing; at 150 and 158
  // km/h they are not.
  float distance = std::abs(opponent->FrontX() - player->FrontX());
  float speeds = std::abs(opponent->Physics().SpeedKmh() - player->Physics().SpeedKmh());
  bool passing = distance < distanceDifference && speeds > speedDifference;
  // When StartCameraPassed refuses, isCameraActive_ stays false, so the pass is tried again next
  // frame for as long as it lasts.
  if (passing && !isCameraActive_ && controller->StartCameraPassed()) {
    isCameraActive_ = true;
    OnActivate();
  } else if (!passing && isCameraActive_) {
    isCameraActive_ = false;
    OnDeactivate();
  }
}
