#pragma once
// Rain on a wet track: wet asphalt, a paler sky and picture, a rain cloud that rides with the
// player's car, drops on the screen and wheel splashes at full detail, wind from the car's
// movement, no rain inside tunnels, and the cloud left behind at the finish. `Clear` undoes it
// all. The root of the track's rain template carries the controller; the race graphics
// controller makes and starts it.

#include <glm/vec3.hpp>

#include <map>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"

class Material;
class MeshRenderer;
class ParticleSystem;
class PostProcessor;
class SceneObject;
class WindZone;

// A trigger volume at a tunnel's mouth: tells whoever listens that a car went in or out.
class TunnelTriger : public Component, public CollisionReceiver {
  REFLECTED;

 public:
  enum class TriggerType { Enter = 0, Exit = 1 };
  TriggerType triggerType = TriggerType::Enter;
  Event<TriggerType> OnEnter;

  void OnTriggerEnter(Collider& other) override;
};
REFLECT_ENUM(TunnelTriger::TriggerType, Enter, Exit);

// Splashes thrown by the wheels, as strong as the car is fast.
class WheelSplashesController : public Component {
  REFLECTED;

 public:
  // The splash particle systems, by path below this object.
  std::vector<std::string> particleSystems;
  float multiplierCoef = 100;
  float maxRate = 200;

  void Init(SceneObject* carContainer);
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void SetActive(bool on);
  std::vector<ParticleSystem*> Systems() const;
  Ref<SceneObject> carContainer_;
  glm::vec3 prevParentPosition_{0};
};

class RainController : public Component {
  REFLECTED;

 public:
  // The rain's objects, by path below this object.
  std::vector<std::string> particlesGO;
  float speedMultiplier = 5;
  // The track's tunnel triggers, by path from the scene's root.
  std::vector<std::string> tunnelTrigers;
  // The track's asphalt materials, by resource path.
  std::vector<std::string> asphaltMaterials;
  float asphaltReflectionFactor = 1;
  float asphaltBloomFactor = 1;
  float asphaltDetailOpacity = 1;
  float asphaltSpecularAmplifier = 2;
  Ptr<Material> skyMaterialDay;
  Ptr<Material> skyMaterialNight;
  float globalSaturation = 1;
  float skySaturation = 1;
  // Templates by resource path: the cloud that follows the car (full and low detail) and the
  // drops on the screen.
  std::string carRainPrefab;
  std::string carRainLowPrefab;
  std::string screenParticlesPrefab;
  Ref<WheelSplashesController> wheelSplashesController;
  // The wind that the car's movement drives, when the template has one.
  Ref<WindZone> windZone;
  // A cloud placed in the template itself; it gives way to the one made for the car.
  Ref<SceneObject> rainCloud;

  void Awake() override;
  void Init(SceneObject* carContainer, PostProcessor* postProcessor, MeshRenderer* screenQuad);
  void OnFinish(const glm::vec3& finishPoint);
  void Clear();
  void OnTunnelTrigger(TunnelTriger::TriggerType type);
  Material* CurrentSkyMaterial() const;
  void EnableObjects(bool on);
  // The wind the car's movement makes this frame (its main strength).
  float WindMain() const { return windMain_; }

  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void FullSetup(SceneObject* container, MeshRenderer* screenQuad);
  void LowSetup(SceneObject* container);
  SceneObject* MakeCloud(const std::string& path, SceneObject* container);

  std::vector<Ref<SceneObject>> objects_;
  std::vector<Ref<TunnelTriger>> tunnels_;
  std::vector<Ptr<Material>> asphalt_;
  Ref<SceneObject> carContainer_;
  Ref<PostProcessor> postProcessor_;
  Ref<ParticleSystem> screenParticles_;
  glm::vec3 prevContainerPosition_{0};
  float defaultSkySaturation_ = 1;
  float defaultGlobalSaturation_ = 1;
  float windMain_ = 0;
  bool initialized_ = false;
  bool cleared_ = false;
  std::map<Material*, float> reflection_, bloom_, detail_, specular_;
};
