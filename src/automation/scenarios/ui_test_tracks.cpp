/*
 * Loads garage and race scenes one at a time and walks their object trees for things a built scene
 * must not contain. The set-up remembers the current quality preset and switches to the checked
 * one, and the tear-down restores it. Each scenario only names a scene or track; the helpers turn
 * that into a scene name and an expected root count, and TestScene does the loading and the tree
 * walks. Drift tracks go on to collider and renderer checks, which run between TrackAssert::Start
 * and TrackAssert::End.
 */
#include "automation/scenarios/ui_test_tracks.h"

#include <stdexcept>

#include "automation/drift_track_checks.h"
#include "automation/test_registry.h"
#include "automation/track_assert.h"
#include "car_scene/looks/car_geometry.h"
#include "core/extensions/object_extensions.h"
#include "core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality_preset.h"
#include "engine/render/texture.h"
#include "engine/runtime/format.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "render/quality_settings.h"
#include "ui/scene_extensions.h"
#include "ui/screens/ui_manager.h"

REFLECT(UITestTracks, UITest);
UI_TEST_FIXTURE(UITestTracks)
UI_SET_UP(UITestTracks, Init)
UI_TEAR_DOWN(UITestTracks, Clear)
UI_TEST(UITestTracks, Garage)
UI_TEST(UITestTracks, Customization)
UI_TEST(UITestTracks, Shop)
// AugmentedReality is not registered: that scene is a phone camera's, and the desktop has none.
UI_TEST(UITestTracks, RaceAmsterdamDay)
UI_TEST(UITestTracks, RaceAmsterdamNight)
UI_TEST(UITestTracks, RaceSaltLakeDay)
UI_TEST(UITestTracks, RaceSaltLakeNight)
UI_TEST(UITestTracks, RaceDragStripDay)
UI_TEST(UITestTracks, RaceDragStripNight)
UI_TEST(UITestTracks, RaceDockDay)
UI_TEST(UITestTracks, RaceDockNight)
UI_TEST(UITestTracks, RaceDriftTrack01Day)
UI_TEST(UITestTracks, RaceDriftTrack01Night)
UI_TEST(UITestTracks, RaceDriftTrack02Day)
UI_TEST(UITestTracks, RaceDriftTrack02Night)
UI_TEST(UITestTracks, RaceDriftNorthLapDay)
UI_TEST(UITestTracks, RaceDriftNorthLapNight)

namespace {
constexpr int kCheckedQualityLevel = 3;

// The game runs built scenes only: nothing is left out as the editor's.
constexpr bool kInEditor = false;

// Finds the current preset by its name. A name that matches no preset falls back to the number of
// the current quality level, so Clear has an index to restore in either case.
int CurrentPresetIndex() {
  const std::string& name = EngineQuality::Current().name;
  for (int i = 0; i < kQualityPresetCount; ++i)
    if (QualityPresetAt(i).name == name) return i;
  return static_cast<int>(CurrentQualityLevel());
}

std::string SceneNameOf(const SceneObject* object) {
  Scene* scene = object ? object->GetScene() : nullptr;
  return scene ? scene->Name() : std::string();
}
}  // namespace

Routine UITestTracks::Init() {
  // Has to be read before the preset is changed: afterwards the lookup would find the checked
  // preset, and the one in force before the scenario would be lost.
  qualityLevelIndex = CurrentPresetIndex();
  ApplyQualityPreset(kCheckedQualityLevel);
  co_return;
}

Routine UITestTracks::Clear() {
  ApplyQualityPreset(qualityLevelIndex);
  TrackAssert::Clear();
  co_return;
}

Routine UITestTracks::Garage() {
  co_await TestGarageTrack(SceneName::Garage);
}
Routine UITestTracks::Customization() {
  co_await TestGarageTrack(SceneName::Customization);
}
Routine UITestTracks::Shop() {
  co_await TestGarageTrack(SceneName::Shop);
}
Routine UITestTracks::AugmentedReality() {
  co_await TestScene(std::string(EnumName(SceneName::AugmentedReality)));
}
Routine UITestTracks::RaceAmsterdamDay() {
  co_await TestDragRaceTrack(wire::RaceTrack::AmsterdamDay);
}
Routine UITestTracks::RaceAmsterdamNight() {
  co_await TestDragRaceTrack(wire::RaceTrack::AmsterdamNight);
}
Routine UITestTracks::RaceSaltLakeDay() {
  co_await TestDragRaceTrack(wire::RaceTrack::SaltLakeV2Day);
}
Routine UITestTracks::RaceSaltLakeNight() {
  co_await TestDragRaceTrack(wire::RaceTrack::SaltLakeV2Night);
}
Routine UITestTracks::RaceDragStripDay() {
  co_await TestDragRaceTrack(wire::RaceTrack::DragStripV2Day);
}
Routine UITestTracks::RaceDragStripNight() {
  co_await TestDragRaceTrack(wire::RaceTrack::DragStripV2Night);
}
Routine UITestTracks::RaceDockDay() {
  co_await TestDriftRaceTrack(wire::RaceTrack::DockDay);
}
Routine UITestTracks::RaceDockNight() {
  co_await TestDriftRaceTrack(wire::RaceTrack::DockNight);
}
Routine UITestTracks::RaceDriftTrack01Day() {
  co_await TestDriftRaceTrack(wire::RaceTrack::DriftTrack01Day);
}
Routine UITestTracks::RaceDriftTrack01Night() {
  co_await TestDriftRaceTrack(wire::RaceTrack::DriftTrack01Night);
}
Routine UITestTracks::RaceDriftTrack02Day() {
  co_await TestDriftRaceTrack(wire::RaceTrack::DriftTrack02Day);
}
Routine UITestTracks::RaceDriftTrack02Night() {
  co_await TestDriftRaceTrack(wire::RaceTrack::DriftTrack02Night);
}
Routine UITestTracks::RaceDriftNorthLapDay() {
  co_await TestDriftRaceTrack(wire::RaceTrack::DriftNorthLapDay);
}
Routine UITestTracks::RaceDriftNorthLapNight() {
  co_await TestDriftRaceTrack(wire::RaceTrack::DriftNorthLapNight);
}

// The garage, customization and shop scenes are expected to have two root objects; the drag and
// drift helpers expect one.
Routine UITestTracks::TestGarageTrack(SceneName scene) {
  co_await TestScene(std::string(EnumName(scene)), 2);
}

Routine UITestTracks::TestDragRaceTrack(wire::RaceTrack track) {
  co_await TestScene(SceneExtensions::GetRaceSceneName(track), 1);
}

Routine UITestTracks::TestDriftRaceTrack(wire::RaceTrack track) {
  co_await TestDriftScene(SceneExtensions::GetRaceSceneName(track));
}

Routine UITestTracks::TestScene(std::string sceneName) {
  Runtime* runtime = Runtime::Current();
  Ptr<SceneLoad> load = runtime->LoadSceneAsync(sceneName);
  // A null load ends the wait as well, so that the next line can report it as a failure.
  co_await WaitUntil{[load] { return !load || load->IsDone(); }};
  if (!load || load->Failed()) Fail("Scene " + sceneName + " could not be loaded");
  co_await NextFrame{};
  Scene* scene = Runtime::Current()->ActiveScene();
  if (!scene) Fail("No active scene after loading " + sceneName);
  const std::vector<Ptr<SceneObject>> roots = scene->Roots();
  for (const Ptr<SceneObject>& root : roots) {
    NotExistEditorOnlyTag(root.get());
    NotExistReadableTexture(root.get());
  }
}

// The other overload has loaded the scene and walked its roots by the time it returns, so the
// active scene read here is the one to count.
Routine UITestTracks::TestScene(std::string sceneName, int expectedRoots) {
  co_await TestScene(sceneName);
  if (Scene* scene = Runtime::Current()->ActiveScene()) TestRoots(*scene, expectedRoots);
}

void UITestTracks::TestRoots(const Scene& scene, int expectedRoots) {
  int count = 0;
  // With kInEditor false the tag test drops out and every non-null root counts, also one tagged
  // EditorOnly, which NotExistEditorOnlyTag reports on its own.
  for (const Ptr<SceneObject>& root : scene.Roots())
    if (root && !(kInEditor && root->Tag() == "EditorOnly")) ++count;
  if (count == expectedRoots) return;
  // With 1 root expected and 3 found, the message starts "Unexpected number of roots 1 != 3:" and
  // then names the roots one per line, which shows the extra one.
  std::string message = Format("Unexpected number of roots {0} != {1}:\n", expectedRoots, count);
  for (const Ptr<SceneObject>& root : scene.Roots())
    if (root) message += root->Name() + "\n";
  Log::Error(message);
}

// Logs a finding and still goes on into the children, so one run reports each tagged object of the
// tree instead of stopping at the first.
void UITestTracks::NotExistEditorOnlyTag(const SceneObject* object) {
  if (!object) return;
  if (!kInEditor && object->Tag() == "EditorOnly")
    Log::Error(Format("Game object {0} of scene {1} has EditorOnly tag",
                      ObjectExtensions::GetFullName(object), SceneNameOf(object)));
  for (const auto& child : object->Children()) NotExistEditorOnlyTag(child.get());
}

void UITestTracks::NotExistReadableTexture(const SceneObject* object) {
  if (!object) return;
  if (kInEditor && object->Tag() == "EditorOnly") return;
  // Ends the descent as well as the check: nothing below an object with CarGeometry is looked at
  // either.
  if (object->GetComponent<CarGeometry>()) return;
  for (MeshRenderer* renderer : object->GetComponents<MeshRenderer>()) {
    for (const Ptr<Material>& material : renderer->Materials()) {
      if (!material || !material->HasProperty(MAIN_TEXTURE_SHADER_PROPERTY_NAME)) continue;
      // The cast gives null both for an empty texture slot and for a texture that is not a
      // Texture2D; both are passed over.
      auto* texture =
          dynamic_cast<Texture2D*>(material->GetTexture(MAIN_TEXTURE_SHADER_PROPERTY_NAME).get());
      if (texture && IsReadableTexture(*texture))
        Log::Error(Format("Texture {0} is readable in game object {1} of scene {2}", texture->name,
                          ObjectExtensions::GetFullName(object), SceneNameOf(object)));
    }
  }
  for (const auto& child : object->Children()) NotExistReadableTexture(child.get());
}

bool UITestTracks::IsReadableTexture(const Texture2D& texture) {
  // The engine keeps no pixels of a texture that is not readable; reading it gives nothing.
  if (!texture.IsReadable()) return false;
  (void)texture.GetPixel(0, 0);
  return true;
}

Routine UITestTracks::TestDriftScene(std::string sceneName) {
  co_await TestScene(sceneName, 1);
  TrackAssert::Start();
  Scene* scene = Runtime::Current()->ActiveScene();
  // The object of that name wherever it stands in the scene.
  SceneObject* optimized = nullptr;
  // The first match in root order wins, and a root is compared by its own name before its
  // descendants are searched.
  if (scene)
    for (const auto& root : scene->Roots())
      if (!optimized && root)
        optimized =
            root->Name() == OPTIMIZED_RENDERERS_ROOT_NAME
                ? root.get()
                : TransformExtensions::FindRecursive(root.get(), OPTIMIZED_RENDERERS_ROOT_NAME);
  if (!optimized) {
    // Fail does not return, so the checking started above has to be ended before it.
    TrackAssert::End();
    Fail(std::string("No object ") + OPTIMIZED_RENDERERS_ROOT_NAME + " in " + sceneName);
  }
  TrackAssert::NotExistDisabledMeshRenderers(optimized);
  std::vector<Collider*> editorOnly, colliders;
  DriftTrackChecks::GetColliders(*scene, true, editorOnly, colliders);
  // The four Exclude calls work on the same list, and whatever it holds after them is judged as
  // undefined colliders. That last check therefore has to stay behind all four.
  DriftTrackChecks::ValidateSoftObstacles(DriftTrackChecks::ExcludeSoftObstacles(colliders));
  DriftTrackChecks::ValidateBoundaries(DriftTrackChecks::ExcludeBoundaries(colliders));
  DriftTrackChecks::ValidateRoads(DriftTrackChecks::ExcludeRoads(colliders));
  DriftTrackChecks::ValidateHardObstacles(DriftTrackChecks::ExcludeHardObstacles(colliders));
  DriftTrackChecks::ValidateUndefinedColliders(colliders);
  if (TrackAssert::Exception()) TrackAssert::LogException();
  TrackAssert::End();
}
