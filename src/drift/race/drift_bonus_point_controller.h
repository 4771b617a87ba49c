#pragma once

// A bonus point on a drift track: a floating ring that gives a fixed score or a score
// multiplier when the car drives through it while scoring is on. It keeps the point's id, kind
// and value for the tracker, shows the value turned towards the camera, colours itself by kind,
// and plays its claim and sound once collected, then goes.
//
//   point->Init(*record, camera, sound);   // placed on the record's bounds
//   tracker->AddBonusPoint(point->Bonus()); point->Collect();
//
// On an instance of the "DriftBonusPoint" template, placed at local position zero with world
// scale one; the race's bonus-point root owns it. Main thread.

#include <glm/vec4.hpp>

#include <string>
#include <vector>

#include "drift/tracking/drift_race_tracker.h"
#include "engine/runtime/component.h"
#include "wire/DriftRaceBonusPointType.h"
#include "wire/DriftRacePointId.h"
#include "wire/fint.h"

class DriftBonusPointSound;
class MeshRenderer;
class ParticleSystem;
class Planimator;
class SceneObject;
namespace wire {
class BoxQ;
class DriftRaceBonusPoint;
}  // namespace wire

class DriftBonusPointController : public Component {
  REFLECTED;

 public:
  // What takes the kind's colour: the marker's own meshes, made at creation, and any particle
  // systems under it.
  std::vector<Ref<MeshRenderer>> renderers;
  std::vector<Ref<ParticleSystem>> particles;
  // Set in the template.
  Ref<SceneObject> colliderRoot, textTransform, scoreRoot, scoreMultiplierRoot;
  glm::vec4 scoreColor{1.0f, 0.78f, 0.2f, 1.0f};
  glm::vec4 scoreMultiplierColor{0.3f, 0.85f, 1.0f, 1.0f};
  // Plays the claim ("DriftBonus-Claim"), at whose end the marker goes.
  Ref<Planimator> planimator;

  void Awake() override;
  void Update() override;

  // The camera may be null (headless); the sound is shared by every point of the race.
  void Init(const wire::DriftRaceBonusPoint& point, SceneObject* camera,
            DriftBonusPointSound* sound);
  // Once the tracker took the point: its value drops to nothing and it cannot fire again.
  void Collect();

  wire::DriftRacePointId Id() const { return id_; }
  wire::DriftRaceBonusPointType BonusType() const { return type_; }
  int BonusScore() const { return bonusScore_; }
  Fint BonusScoreMultiplier() const { return bonusScoreMultiplier_; }
  DriftBonus Bonus() const;

  void SetText(const std::string& text);
  const std::string& Text() const { return text_; }
  void SetColor(const glm::vec4& color);
  const glm::vec4& Color() const { return color_; }
  // The kind's colour at this opacity (0 to 1): the claim fades the marker out through it.
  float MarkerOpacity() const { return opacity_; }
  void SetMarkerOpacity(float opacity);
  bool Collected() const { return collected_; }

 private:
  void InitPoint(const wire::DriftRaceBonusPoint& point);
  void InitView();
  void InitTransform(const wire::BoxQ* bounds);
  void OnClaimed();

  wire::DriftRacePointId id_{};
  wire::DriftRaceBonusPointType type_{};
  int bonusScore_ = 0;
  Fint bonusScoreMultiplier_;
  std::string text_;
  glm::vec4 color_{1.0f};
  glm::vec4 kindColor_{1.0f};
  float opacity_ = 1;
  Ref<SceneObject> camera_;
  Ref<DriftBonusPointSound> sound_;
  Ref<MeshRenderer> textRenderer_;
  bool collected_ = false;
};
