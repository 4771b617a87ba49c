#pragma once
// A drift track scene's generated part: the circuit of its layout with the road, kerbs and
// markings, the concrete barriers, the grounds and their buildings, lamps and trees, the sky,
// and the colliders the race needs, tagged as the drift scene record names them: roads
// ("DriftRoad", on the "Road" layer the wheels cast against), barriers ("DriftHardObstacles")
// and the out-of-bounds volumes ("DriftBoundaries", triggers), and the crowd of every stand
// (`tracks/drift/people_tribune`), whose box lies across the road in front of it. Every circuit
// has at least one stand. Lit from the description like the drag tracks.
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

  // A stand of spectators: where it stands (m), the way its front faces (degrees round y; its
  // +z points at the road) and how far ahead the road's centre line is (m).
  struct StandPlacement {
    glm::vec3 position{0};
    float yaw = 0;
    float reach = 0;
  };
  // The meshes of a description (lit scenery, its glowing parts, the ground and the sky), and
  // the stands among the scenery.
  struct Meshes {
    std::vector<Ptr<Mesh>> scenery;
    Ptr<Mesh> ground, sky;
    std::vector<glm::vec3> lamps, probes;
    std::vector<StandPlacement> stands;
  };
  static Meshes Generate(const DriftTrackDescription& d, const DriftTrackPlan& plan);

 private:
  void Build();
  void BuildColliders();
  // The crowd (`tracks/drift/people_tribune`) at every stand, cheering the cars that pass.
  void PlaceCrowds(const std::vector<StandPlacement>& stands);

  DriftTrackPlan plan_;
  Ref<SceneObject> sky_;
  bool built_ = false;
};
