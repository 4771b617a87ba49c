#pragma once

// The scene car of a drift race, the player's and the opponent's. On top of the race car it
// sets the physics up for sliding (traction control, automatic clutch and gearbox, the
// steering help the player chose), gives the player's car a convex body of three boxes and a
// proximity box for measuring how close it runs to hard obstacles, finds the road with real
// ray casts, sounds its impacts, throws sparks, smokes and marks the road while sliding, and
// passes the body's touches on to the race.
//
//   Ptr<CarDriftRace> car = factory->Car()->For(playerCar)->WithPhysicsDetails(drift)
//                               ->Create<CarDriftRace>();
//   car->MoveTo(startPoint);
//   float near = car->CalculateProximityToHardObstacles();   // 0 .. 1
//
// Main thread only.

#include <functional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "car_scene/car_race.h"
#include "engine/physics/collider.h"
#include "wire/DriftRaceCarPoint.h"

class MeshCollider;

class CarDriftRace : public CarRace, public CollisionReceiver {
  REFLECTED;

 public:
  // Colliders whose objects carry this tag count as hard obstacles.
  static constexpr const char* kHardObstaclesTag = "DriftHardObstacles";
  static constexpr int kOverlapBuffer = 64;

  Event<const Collision&> CollisionEnter, CollisionStay, CollisionExit;
  Event<Collider&> TriggerEnter, TriggerStay, TriggerExit;

  glm::quat Rotation() const;
  // The pose of the last physics step, which the object shows interpolated between steps.
  glm::vec3 PhysicsPosition() const;
  glm::quat PhysicsRotation() const;
  glm::vec3 Forward() const;
  float Handbrake() const;
  float TrackPosition() const override { return 0; }
  bool CarStarted() const override { return true; }

  // Puts the car on a start or respawn point, on the road below it when there is one.
  void MoveTo(const wire::DriftRaceCarPoint& point);
  // Settles this car alone at a pose (the replay, when the recorded car turns upright).
  void ForceStabilizeOneCar(const glm::vec3& position, const glm::quat& rotation,
                            bool positionIntegration);
  // 0 (nothing hard within the proximity box) .. 1 (a hard obstacle at the car's bounds).
  float CalculateProximityToHardObstacles();

  static bool IsNanOrInfinity(const glm::vec3& v);
  static bool IsNanOrInfinity(const glm::quat& q);

  MeshCollider* BodyCollider() const;
  BoxCollider* ProximityCollider() const;

  void Awake() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override { CollisionEnter.Fire(collision); }
  void OnCollisionStay(const Collision& collision) override { CollisionStay.Fire(collision); }
  void OnCollisionExit(const Collision& collision) override { CollisionExit.Fire(collision); }
  void OnTriggerEnter(Collider& other) override { TriggerEnter.Fire(other); }
  void OnTriggerStay(Collider& other) override { TriggerStay.Fire(other); }
  void OnTriggerExit(Collider& other) override { TriggerExit.Fire(other); }

 protected:
  void InitRayTracer() override;
  void InitTrigger() override;
  void InitRigidbody() override;
  void InitPhysics(const Ptr<wire::CarDetails>& details,
                   const Ptr<wire::SurfaceDetails>& surfaceDetails) override;
  void StabilizePhysics() override;
  void InitEffects(const Ptr<wire::CarDetails>& details, const Ptr<PlayerCar>& playerCar) override;
  void InitSound(const Ptr<wire::CarDetails>& details) override;
  void InitWheelSmoke(Wheel& wheel, int physicsWheel, bool right) override;
  void InitSkidmark(SceneObject* locator, int physicsWheel) override;

 private:
  void InitBodyCollider();
  float ProximityTo(Collider& obstacle, const glm::vec3& centre, const glm::quat& rotation);
  bool AutoSteering() const;

  uint32_t roadLayerMask_ = 0;
  Ref<MeshCollider> bodyCollider_;
  Ref<BoxCollider> proximityCollider_;
  std::vector<Collider*> proximityOverlaps_;
  glm::vec3 proximityOverlapSize_{0};
  glm::vec3 proximityPenetrationSize_{0};
};
