// The track generator and the six drag scenes built from it: each scene loads with one root
// and the objects the race reaches, the road is flat along +x for a mile and its run-off,
// faces point the way they are seen from, and a seed always gives the same track.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/tracks/generated_track.h"
#include "content/tracks/mesh_builder.h"
#include "content/tracks/track_description.h"
#include "content/tracks/track_generator.h"
#include "engine/camera/timeline.h"
#include "engine/camera/virtual_camera.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "race/drag_race_environment.h"
#include "race/rules/finish_checker_on_tick.h"
#include "support/source_dir.h"

namespace {

const char* const kScenes[] = {"RaceAmsterdamDay",     "RaceAmsterdamNight", "RaceDragStripV2Day",
                               "RaceDragStripV2Night", "RaceSaltLakeV2Day",  "RaceSaltLakeV2Night"};

class DragSceneTest : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    previousRoot_ = Resources::Root();
    Resources::SetRoot(testing_support::AssetsDir());
    Resources::ClearCache();
    runtime.SetVirtualClock(true, 1'000'000);
    Resources::InstallSceneBuilder(runtime);
  }
  void TearDown() override {
    RenderSettings::Current() = {};
    Resources::ClearCache();
    Resources::SetRoot(previousRoot_);
  }
  Runtime runtime;
  std::filesystem::path previousRoot_;
};

TEST_P(DragSceneTest, LoadsWithOneRootAndWhatTheRaceReaches) {
  ASSERT_TRUE(runtime.LoadScene(GetParam()));
  runtime.Frame();
  Scene* scene = runtime.ActiveScene();
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->Roots().size(), 1u);
  SceneObject* root = scene->Roots()[0].get();
  EXPECT_EQ(root->Name(), GetParam());

  DragRaceEnvironment* env = DragRaceEnvironment::Find();
  ASSERT_NE(env, nullptr);
  ASSERT_TRUE(env->startPoint);
  ASSERT_TRUE(env->startPointOpponent);
  ASSERT_TRUE(env->finishChecker);
  EXPECT_FLOAT_EQ(env->StartX(), 0.0f);
  EXPECT_FLOAT_EQ(env->StartXOpponent(), 0.0f);
  EXPECT_GT(std::abs(env->startPoint->Position().z - env->startPointOpponent->Position().z), 3.0f);

  // The gantry moves with the finish object when the race places it.
  SceneObject* finish = env->finishChecker->GameObject();
  ASSERT_NE(finish->Find("Gantry"), nullptr);
  ASSERT_NE(finish->Find("PhotoFinishCamera"), nullptr);
  ASSERT_NE(finish->Find("FinishTrigger/FinishCamera"), nullptr);
  ASSERT_NE(root->Find("StartLights/Tree"), nullptr);

  for (const char* path :
       {"Cameras/MainCamera", "Cameras/QuadCamera", "Cameras/StartCamera", "Cameras/NitroCamera",
        "Cameras/CrashCamera", "Cameras/OpponentPassCamera", "Cameras/ThirdPersonCamera",
        "CarAnchors/PlayerCarCameraAnchor", "CarAnchors/OpponentCarCameraAnchor", "Intro",
        "FinishAnimation", "PhotoFinishAnimation", "RainQuad", "Sun", "Sky", "Ground"})
    EXPECT_NE(root->Find(path), nullptr) << path;
  EXPECT_EQ(Camera::Main(), root->Find("Cameras/MainCamera")->GetComponent<Camera>());

  // The intro has a timeline to play, long enough to be seen.
  auto* intro = root->Find("Intro")->GetComponent<TimelineDirector>();
  ASSERT_NE(intro, nullptr);
  EXPECT_GT(intro->Duration(), 3.0);

  // The road the wheels find: its top at y = 0 from behind the start past a mile.
  SceneObject* road = root->Find("RoadCollider");
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(road->Layer(), Layers::NameToLayer("Road"));
  auto* box = road->GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  float x0 = road->Position().x - box->size.x * 0.5f;
  float x1 = road->Position().x + box->size.x * 0.5f;
  EXPECT_LT(x0, -50.0f);
  EXPECT_GT(x1, 1609.344f + 300.0f);
  EXPECT_FLOAT_EQ(road->Position().y + box->size.y * 0.5f, 0.0f);

  // Scenery is in chunks that the cameras can cull.
  SceneObject* scenery = root->Find("Scenery");
  ASSERT_NE(scenery, nullptr);
  EXPECT_GE(scenery->ChildCount(), 8);
}

// Every camera that stands by the track, the finish cameras through their moves included, keeps
// to the road's shoulder: beyond the road stand the gantry's pillars, trees, railings and walls,
// on the lanes drive the cars (their sides 3.3 m from the middle at most).
TEST_P(DragSceneTest, TracksideCamerasStandInTheClear) {
  ASSERT_TRUE(runtime.LoadScene(GetParam()));
  runtime.Frame();
  SceneObject* root = runtime.ActiveScene()->Roots()[0].get();
  auto* track = root->GetComponentInChildren<GeneratedTrack>(true);
  ASSERT_TRUE(track && track->description);
  const float edge = track->description->roadWidth / 2;
  auto check = [&](SceneObject* camera, const std::string& when) {
    float z = std::abs(camera->Position().z);
    EXPECT_LT(z, edge - 0.3f) << camera->Name() << " " << when;
    EXPECT_GT(z, 3.4f) << camera->Name() << " " << when;
  };
  for (const char* branch : {"Triggers", "Finish"}) {
    for (VirtualCamera* camera : root->Find(branch)->GetComponentsInChildren<VirtualCamera>(true)) {
      if (camera->follow) continue;  // rides with a car
      check(camera->GameObject(), "at rest");
    }
  }
  for (auto [director, camera] : {std::pair{"FinishAnimation", "Finish/FinishTrigger/FinishCamera"},
                                  {"PhotoFinishAnimation", "Finish/PhotoFinishCamera"}}) {
    auto* d = root->Find(director)->GetComponent<TimelineDirector>();
    ASSERT_GT(d->Duration(), 0.0) << director;
    for (double t = 0; t <= d->Duration(); t += d->Duration() / 8) {
      d->SetTime(t);
      d->Evaluate();
      check(root->Find(camera), std::string(director) + " at " + std::to_string(t));
    }
  }
}

// The fly-over before the race stays over the road all the way: beside the lanes it keeps to
// the shoulder (beyond it stand the trees, the distance boards and the walls, and a camera
// inside one fills the screen with a single colour), and it crosses the lanes only behind the
// start line, where no car stands.
TEST_P(DragSceneTest, TheIntroFliesOverTheRoadClearOfTheScenery) {
  ASSERT_TRUE(runtime.LoadScene(GetParam()));
  runtime.Frame();
  SceneObject* root = runtime.ActiveScene()->Roots()[0].get();
  auto* track = root->GetComponentInChildren<GeneratedTrack>(true);
  ASSERT_TRUE(track && track->description);
  const float edge = track->description->roadWidth / 2;
  auto* intro = root->Find("Intro")->GetComponent<TimelineDirector>();
  SceneObject* camera = root->Find("Intro/IntroCamera");
  ASSERT_TRUE(intro && camera);
  ASSERT_GT(intro->Duration(), 0.0);
  for (int i = 0; i <= 48; ++i) {
    double t = intro->Duration() * i / 48;
    intro->SetTime(t);
    intro->Evaluate();
    glm::vec3 p = camera->Position();
    std::string at = "at " + std::to_string(t) + " s: " + std::to_string(p.x) + ", " +
                     std::to_string(p.y) + ", " + std::to_string(p.z);
    EXPECT_LT(std::abs(p.z), edge - 0.3f) << at;
    EXPECT_GT(p.y, 0.3f) << at;
    if (std::abs(p.z) < 3.4f) EXPECT_LT(p.x, -3.0f) << at;
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, DragSceneTest, testing::ValuesIn(kScenes));

TEST(TrackGeneratorTest, FacesWindClockwiseAsSeenFromTheirFront) {
  // A floor seen from above and a box seen from outside.
  MeshBuilder b;
  b.Face({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 1, 1, glm::vec4(1));
  b.Box({0, 5, 0}, {2, 2, 2}, glm::vec4(1), 30, true);
  b.Pole({0, 10, 0}, 0.5f, 2, glm::vec4(1), 6);
  Ptr<Mesh> m = b.Build("test", true);
  const auto& v = m->Vertices();
  const auto& n = m->Normals();
  auto tris = m->Triangles(0);
  ASSERT_EQ(tris.size() % 3, 0u);
  for (size_t i = 0; i < tris.size(); i += 3) {
    glm::vec3 a = v[tris[i]], bb = v[tris[i + 1]], c = v[tris[i + 2]];
    // Left-handed: clockwise as seen from the front means (b - a) x (c - a) points to the viewer.
    glm::vec3 wound = glm::normalize(glm::cross(bb - a, c - a));
    EXPECT_GT(glm::dot(wound, n[tris[i]]), 0.99f) << "triangle " << i / 3;
    // And every face of the closed shapes points away from their centres.
    glm::vec3 centre = (a + bb + c) / 3.0f;
    glm::vec3 middle =
        centre.y > 3 && centre.y < 7 ? glm::vec3(0, 5, 0) : glm::vec3(0, centre.y, 0);
    if (centre.y > 0.5f) EXPECT_GT(glm::dot(n[tris[i]], centre - middle), 0.0f) << i / 3;
  }
  EXPECT_GT(n[tris[0]].y, 0.99f);
}

TEST(TrackGeneratorTest, TheSameSeedGivesTheSameTrackAndTheRoadIsFlat) {
  for (TrackStyle style : {TrackStyle::CanalCity, TrackStyle::DragStrip, TrackStyle::SaltFlat}) {
    for (bool night : {false, true}) {
      TrackDescription d;
      d.style = style;
      d.night = night;
      d.seed = 3;
      GeneratedTrackMeshes a = GenerateTrack(d, true);
      GeneratedTrackMeshes b = GenerateTrack(d, true);
      ASSERT_EQ(a.scenery.size(), b.scenery.size());
      for (size_t i = 0; i < a.scenery.size(); ++i) {
        ASSERT_EQ(a.scenery[i].mesh->Vertices(), b.scenery[i].mesh->Vertices());
        EXPECT_EQ(a.scenery[i].mesh->SubMeshCount(), 3);
      }
      EXPECT_EQ(a.roadFromX, -d.runUp);
      EXPECT_EQ(a.roadToX, d.length + d.runOff);
      // Nothing stands in the lanes between the start and the end of the run-off, above
      // the paint: the cars drive through there.
      for (const auto& chunk : a.scenery)
        for (const glm::vec3& p : chunk.mesh->Vertices())
          if (p.x > 0 && p.x < d.length + d.runOff - 1 && std::abs(p.z) < d.laneOffset + 1.5f)
            ASSERT_TRUE(p.y < 0.05f || p.y > 4.5f) << "x " << p.x << " y " << p.y << " z " << p.z;
      EXPECT_EQ(a.water != nullptr, style == TrackStyle::CanalCity);
      EXPECT_FALSE(a.probes.empty());
    }
  }
}

// The sky moves with the camera, so it is always seen from its axis: each of its triangles must
// face a camera there (at the road or high above it), since a triangle seen from behind or edge
// on is transformed for nothing, and every direction above the ground's haze must meet the
// front of one of them, so that no hole shows the clear colour.
TEST(TrackGeneratorTest, TheSkyShowsOnlyFacesTheCameraSeesAndLeavesNoHole) {
  for (TrackStyle style : {TrackStyle::CanalCity, TrackStyle::DragStrip, TrackStyle::SaltFlat}) {
    for (bool night : {false, true}) {
      TrackDescription d;
      d.style = style;
      d.night = night;
      d.seed = 3;
      Ptr<Mesh> sky = GenerateSky(d, true);
      ASSERT_TRUE(sky);
      const auto& v = sky->Vertices();
      auto tris = sky->Triangles(0);
      const glm::vec3 road(0, 1.5f, 0), high(0, 400, 0);
      int unseen = 0;
      for (size_t i = 0; i < tris.size(); i += 3) {
        glm::vec3 a = v[tris[i]], b = v[tris[i + 1]], c = v[tris[i + 2]];
        glm::vec3 front = glm::cross(b - a, c - a);
        if (glm::length(front) < 1e-3f) continue;
        front = glm::normalize(front);
        glm::vec3 centre = (a + b + c) / 3.0f;
        bool seen = false;
        for (const glm::vec3& eye : {road, high})
          seen = seen || glm::dot(front, glm::normalize(eye - centre)) > 1e-3f;
        unseen += seen ? 0 : 1;
      }
      EXPECT_EQ(unseen, 0) << static_cast<int>(style) << (night ? " night" : " day") << " of "
                           << tris.size() / 3;
      // Rays from the road, all round and from just below the horizon to the top.
      int holes = 0;
      for (int az = 0; az < 36; ++az)
        for (int el = 0; el < 12; ++el) {
          float a = glm::two_pi<float>() * (az + 0.37f) / 36, e = -0.05f + 1.6f * el / 12;
          glm::vec3 ray(std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a));
          bool hit = false;
          for (size_t i = 0; i < tris.size() && !hit; i += 3) {
            glm::vec3 p0 = v[tris[i]], e1 = v[tris[i + 1]] - p0, e2 = v[tris[i + 2]] - p0;
            if (glm::dot(glm::cross(e1, e2), ray) >= 0) continue;  // seen from behind
            glm::vec3 pv = glm::cross(ray, e2);
            float det = glm::dot(e1, pv);
            if (std::abs(det) < 1e-9f) continue;
            glm::vec3 t = road - p0;
            float u = glm::dot(t, pv) / det;
            glm::vec3 q = glm::cross(t, e1);
            float w = glm::dot(ray, q) / det;
            hit = u >= 0 && w >= 0 && u + w <= 1 && glm::dot(e2, q) / det > 0;
          }
          holes += hit ? 0 : 1;
        }
      EXPECT_EQ(holes, 0) << static_cast<int>(style) << (night ? " night" : " day");
    }
  }
}

TEST(TrackGeneratorTest, DifferentSeedsGiveDifferentScenery) {
  TrackDescription d;
  d.style = TrackStyle::CanalCity;
  d.seed = 1;
  GeneratedTrackMeshes a = GenerateTrack(d, true);
  d.seed = 2;
  GeneratedTrackMeshes b = GenerateTrack(d, true);
  EXPECT_NE(a.scenery[3].mesh->Vertices(), b.scenery[3].mesh->Vertices());
}

}  // namespace
