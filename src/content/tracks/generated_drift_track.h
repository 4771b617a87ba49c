#pragma once
// A drift track scene's generated part: the circuit of its layout with the road, kerbs and
// markings, the concrete barriers, the grounds and their buildings, lamps and trees, the sky,
// and the colliders the race needs, tagged as the drift scene record names them: roads
// ("DriftRoad", on the "Road" layer the wheels cast against), barriers ("DriftHardObstacles")
// and the out-of-bounds volumes ("DriftBoundaries", triggers). Lit from the description like
// the drag tracks.
//
//   name: Track
//   components:
//     GeneratedDriftTrack: {description: tracks/drift/dock_day, sun: Sun, fog: GraphicsController}

#include <vector>

#include <glm/vec3.hpp>

#include "content/tracks/drift_track_plan.h"
#include "content/tracks/track_description.h"
#include "engine/runtime/component.h"

class FogController;
class Light;
class Mesh;
class SceneObject;

// A drag track's description with the circuit it is laid out on.
class DriftTrackDescription : public TrackDescription {
  REFLECTED;

 public:
  DriftLayout layout = DriftLayout::Dock;
};

class GeneratedDriftTrack : public Component {
  REFLECTED;

 public:
  Ptr<DriftTrackDescription> description;
  Ref<Light> sun;
  Ref<FogController> fog;

  void Awake() override;
  void LateUpdate() override;

  const DriftTrackPlan& Plan() const { return plan_; }
  SceneObject* Sky() const { return sky_.get(); }

  // The meshes of a description (lit scenery, its glowing parts, the ground and the sky).
  struct Meshes {
    std::vector<Ptr<Mesh>> scenery;
    Ptr<Mesh> ground, sky;
    std::vector<glm::vec3> lamps, probes;
  };
  static Meshes Generate(const DriftTrackDescription& d, const DriftTrackPlan& plan);

 private:
  void Build();
  void BuildColliders();

  DriftTrackPlan plan_;
  Ref<SceneObject> sky_;
  bool built_ = false;
};
