#include "content/tracks/generated_track.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <string>

#include "content/tracks/track_description.h"
#include "content/tracks/track_generator.h"
#include "core/log.h"
#include "engine/camera/clip_player.h"
#include "engine/camera/timeline.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "render/graphics_controller.h"
#include "render/reflection/streaky_lights.h"
#include "render/render_layers.h"

REFLECT(GeneratedTrack, Component, OPTIONAL(description), FIELD(sun), FIELD(fog), FIELD(finish),
        FIELD(startLights), FIELD(intro), FIELD(finishAnimation), FIELD(photoFinishAnimation));

namespace {

Ptr<Material> LoadMaterial(const char* path) {
  Ptr<Material> m = Resources::Load<Material>(path);
  if (!m) Log::Error(std::string("missing material ") + path);
  return m;
}

SceneObject* AddRenderer(SceneObject* parent, const std::string& name, const Ptr<Mesh>& mesh,
                         const Ptr<Material>& lit, const Ptr<Material>& glow, int layer,
                         bool probes, const Ptr<Material>& pool = nullptr) {
  if (!mesh) return nullptr;
  Ptr<SceneObject> o = SceneObject::Create(name, parent);
  o->SetLayer(layer);
  auto r = o->AddComponent<MeshRenderer>();
  r->mesh = mesh;
  r->material = lit;
  if (mesh->SubMeshCount() > 2)
    r->SetMaterials({lit, glow, pool});
  else if (mesh->SubMeshCount() > 1)
    r->SetMaterials({lit, glow});
  r->useLightProbes = probes;
  r->useReflectionProbes = false;
  return o.get();
}

// Light from the sky above and the ground below, as a probe at the road sees it.
SphericalHarmonicsL2 Hemisphere(const TrackDescription& d) {
  SphericalHarmonicsL2 sh;
  sh.AddDirectionalLight({0, 1, 0}, glm::vec3(d.ambientSky) * 1.6f);
  sh.AddDirectionalLight({0, -1, 0}, glm::vec3(d.ambientGround) * 1.6f);
  sh.AddAmbientLight(glm::vec3(d.ambientSky + d.ambientGround) * 0.25f);
  return sh;
}

// A smooth path through points, one per second from 0, for the transform of `path`.
Ptr<AnimationClip> PathClip(const std::string& name, const std::vector<glm::vec3>& points,
                            float secondsPerPoint) {
  auto clip = New<AnimationClip>();
  clip->name = name;
  const char* axes[] = {"localPosition.x", "localPosition.y", "localPosition.z"};
  for (int axis = 0; axis < 3; ++axis) {
    KeyframeClip::Track track;
    track.component = "Transform";
    track.member = axes[axis];
    std::vector<Keyframe> keys;
    int n = static_cast<int>(points.size());
    for (int i = 0; i < n; ++i) {
      // Catmull-Rom slopes; the ends ease in and out.
      float slope = 0;
      if (i > 0 && i + 1 < n)
        slope = (points[i + 1][axis] - points[i - 1][axis]) / (2 * secondsPerPoint);
      float t = static_cast<float>(i) * secondsPerPoint;
      keys.push_back({t, points[i][axis], slope, slope});
    }
    track.curve = AnimationCurve(std::move(keys));
    clip->tracks.push_back(std::move(track));
  }
  return clip;
}

Ptr<Timeline> OneClipTimeline(const std::string& path, Ptr<AnimationClip> clip) {
  auto timeline = New<Timeline>();
  Timeline::Track track;
  track.path = path;
  Timeline::Slot slot;
  slot.clip = std::move(clip);
  track.slots.push_back(slot);
  timeline->tracks.push_back(std::move(track));
  return timeline;
}

}  // namespace

void GeneratedTrack::Awake() {
  Build();
}

void GeneratedTrack::BuildTimelines() {
  // The fly-over: from high ahead of the cars down the player's side of the road, low along
  // the lane and up behind the two cars. It keeps over the road's shoulder: just beyond it
  // stand the trees, the distance boards and the walls, and a camera passing through one of
  // them fills the screen with a single colour.
  const float width = description ? description->roadWidth : TrackDescription().roadWidth;
  if (TimelineDirector* d = intro.get()) {
    const float side = -std::min(5.2f, width / 2 - 0.8f);
    d->timeline = OneClipTimeline("IntroCamera", PathClip("Intro",
                                                          {{45, 7, side},
                                                           {22, 3.5, side},
                                                           {8, 0.7, side},
                                                           {-1, 0.6, -4.6},
                                                           {-8, 1.4, -1.5},
                                                           {-10, 2.6, 3},
                                                           {-7, 1.8, 0}},
                                                          1.1f));
    d->Evaluate();
  }
  // The finish camera rises as the cars cross; the photo-finish camera creeps along the line.
  // Each waits at the start of its move, so that it is in the clear before the move plays.
  auto place = [](TimelineDirector* d, const char* path, const std::vector<glm::vec3>& points) {
    if (SceneObject* camera = d->GameObject() ? d->GameObject()->Find(path) : nullptr)
      camera->SetLocalPosition(points.front());
  };
  if (TimelineDirector* d = finishAnimation.get()) {
    const char* path = "../Finish/FinishTrigger/FinishCamera";
    std::vector<glm::vec3> points = FinishCameraPath(width);
    d->timeline = OneClipTimeline(path, PathClip("Finish", points, 1.5f));
    place(d, path, points);
  }
  if (TimelineDirector* d = photoFinishAnimation.get()) {
    const char* path = "../Finish/PhotoFinishCamera";
    std::vector<glm::vec3> points = PhotoFinishCameraPath(width);
    d->timeline = OneClipTimeline(path, PathClip("PhotoFinish", points, 1.2f));
    place(d, path, points);
  }
}

std::vector<glm::vec3> GeneratedTrack::FinishCameraPath(float roadWidth) {
  const float z = -(roadWidth / 2 - 0.6f);
  return {{6, 1.1f, z}, {7, 2.2f, z}, {8, 3.5f, z}};
}

std::vector<glm::vec3> GeneratedTrack::PhotoFinishCameraPath(float roadWidth) {
  const float z = -(roadWidth / 2 - 0.6f);
  // Just over the near car's roof, so that both noses show.
  return {{0, 1.7f, z}, {0, 1.6f, z + 0.3f}, {0, 1.5f, z + 0.6f}};
}

void GeneratedTrack::Build() {
  if (built_) return;
  built_ = true;
  RenderLayers::DefineAll();
  if (!description) {
    Log::Error("a generated track needs a description");
    return;
  }
  const TrackDescription& d = *description;
  GeneratedTrackMeshes meshes = GenerateTrack(d);
  Ptr<Material> lit = LoadMaterial("materials/track/lit");
  Ptr<Material> glow = LoadMaterial("materials/track/glow");
  Ptr<Material> sky = LoadMaterial("materials/track/sky");
  Ptr<Material> water = LoadMaterial("materials/track/water");
  Ptr<Material> pool = LoadMaterial("materials/track/light_pool");
  SceneObject* root = GameObject();

  sky_ = AddRenderer(root, "Sky", meshes.sky, sky, sky, Layers::kDefault, false);
  AddRenderer(root, "Ground", meshes.ground, lit, glow, Layers::kDefault, true);
  AddRenderer(root, "Water", meshes.water, water, water, Layers::kWater, true);
  Ptr<SceneObject> scenery = SceneObject::Create("Scenery", root);
  for (const auto& chunk : meshes.scenery)
    AddRenderer(scenery.get(), chunk.mesh->name, chunk.mesh, lit, glow, RenderLayers::kScenery,
                true, pool);
  if (SceneObject* f = finish.get())
    AddRenderer(f, "Gantry", meshes.finishGantry, lit, glow, Layers::kDefault, true);
  if (SceneObject* s = startLights.get())
    AddRenderer(s, "Tree", meshes.startLights, lit, glow, Layers::kDefault, true);

  // At night every street light is a source of streaks on a wet road.
  if (d.night && !meshes.lamps.empty()) {
    if (Ptr<StreakyLightAsset> streak =
            Resources::Load<StreakyLightAsset>("tracks/street_light_streak")) {
      Ptr<SceneObject> lights = SceneObject::Create("StreetLights", root);
      for (const glm::vec3& head : meshes.lamps) {
        Ptr<SceneObject> l = SceneObject::Create("Lamp", lights.get());
        l->SetLocalPosition(head);
        l->AddComponent<StreakyLightImpostor>()->asset = streak;
      }
    }
  }

  // The road that the wheels find: one flat box whose top is y = 0.
  Ptr<SceneObject> road = SceneObject::Create("RoadCollider", root);
  road->SetLayer(RenderLayers::kRoad);
  float len = meshes.roadToX - meshes.roadFromX;
  road->SetLocalPosition({meshes.roadFromX + len * 0.5f, -0.5f, 0});
  road->AddComponent<BoxCollider>()->SetSize({len, 1.0f, d.roadWidth + 4});

  // Probes along both lanes hold the light of the sky and the ground.
  Ptr<SceneObject> probes = SceneObject::Create("LightProbes", root);
  auto group = probes->AddComponent<LightProbeGroup>();
  group->SetEnabled(false);
  group->positions = meshes.probes;
  group->probes.assign(meshes.probes.size(), Hemisphere(d));
  group->SetEnabled(true);

  if (Light* light = sun.get()) {
    light->type = LightType::Directional;
    light->color = d.sunColor;
    light->intensity = d.sunIntensity;
    light->GameObject()->SetRotation(glm::quat(glm::radians(d.sunAngles)));
  }
  BuildTimelines();
  RenderSettings::Values& rs = RenderSettings::Current();
  rs.ambientLight = (d.ambientSky + d.ambientGround) * 0.5f;
  if (FogController* f = fog.get()) {
    f->originalSettings = {d.fogColor, d.fogStart, d.fogEnd, 0, 1};
    f->rainSettings = {glm::mix(d.fogColor, glm::vec4(0.45f, 0.47f, 0.5f, 1), 0.5f),
                       d.fogStart * 0.3f, d.fogEnd * 0.4f, 0, 1};
  }
}

void GeneratedTrack::LateUpdate() {
  SceneObject* s = sky_.get();
  Camera* camera = Camera::Main();
  if (!s || !camera || !camera->GameObject()) return;
  glm::vec3 p = camera->GameObject()->Position();
  s->SetPosition({p.x, 0, p.z});
}
